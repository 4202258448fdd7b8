// What the lines of a log mean: the header makes the channels, rows add samples (their remarks
// comments, invalid marks and audio notes), description lines set channel details, the view and
// the title. Bytes, lines, items and numbers come from the files beside this one.
#include "recording/LogReader.h"

#include "base/Conversions.h"
#include "base/Errors.h"
#include "base/FileReading.h"
#include "base/HelperThreads.h"
#include "base/PathNames.h"
#include "base/TextHelpers.h"
#include "recording/AudioNote.h"
#include "recording/CommentText.h"
#include "recording/FieldSplit.h"
#include "recording/FileKinds.h"
#include "recording/LineScanner.h"
#include "recording/LogBlocks.h"
#include "recording/LogFileInput.h"
#include "recording/LogLineReader.h"
#include "recording/RowCapacity.h"

#include <algorithm>
#include <array>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace dz {

namespace {

constexpr size_t kMessageLineLimit = 1000;
// A header may name at most MaxChannels channels: date column, time column, names, "User".
constexpr size_t kHeaderItemLimit = MaxChannels + 4;
// Blocks for the reading on several threads: large enough that handing them over costs nothing,
// small enough that a few of them stay in the processor's caches.
constexpr size_t kBlockBytes = 256 << 10;
int ThreadsFor(const LoadOptions& options) {
    return options.Threads > 0 ? options.Threads : ProcessorCount();
}

// One load of a log into a recording.
class LogLoad {
public:
    LogLoad(TRecording& rec, const std::string& path, const LoadOptions& options, LogFileInput& input)
        : rec_(rec), path_(path), options_(options), input_(input), lines_(input), size_(input.Size()) {}

    LoadOutcome Run();

private:
    void ReadHeader(std::string_view line);
    void Resize(int64_t capacity);
    // Row capacity and progress before a line of `length` bytes is treated.
    void BeforeLine(uint64_t length, bool feedsEstimate) {
        read_ += static_cast<int64_t>(length) + 2;
        if (read_ > size_) size_ = read_;
        if (const int64_t needed =
                NeededRowCapacityAtLine(i_, read_, size_, capacity_, length, feedsEstimate);
            needed != capacity_)
            Resize(needed);
        if (i_ % 5000 == 4999 && i_ != lastProgress_ && options_.Progress) {
            lastProgress_ = i_;
            options_.Progress(static_cast<double>(i_) / static_cast<double>(capacity_));
        }
    }
    // False when the line ends the reading.
    bool TakeLine(std::string_view line);
    bool TreatLine(std::string_view line);
    // The rest of the log block by block, on several threads.
    void TakeBlocks(int threads, int64_t start);
    bool TakeBlock(const LogBlock& b);
    void AppendRows(const LogBlock& b, size_t rows);
    void TreatDescription(std::string_view line);
    void TreatRemark(std::string_view remark, TDateTime t);
    // Runs `treat` for `line` as the one-thread reading treats a line: its errors name the row
    // and the line.
    template <typename Treat> void AsLine(std::string_view line, Treat treat);
    [[noreturn]] void ThrowLineError(std::exception_ptr error, std::string_view line);
    void Finish();
    void Reset();

    TRecording& rec_;
    const std::string& path_;
    const LoadOptions& options_;
    LogFileInput& input_;
    LineScanner lines_;
    std::string folder_;

    int64_t size_;
    int64_t read_ = 0;
    int64_t capacity_ = 1;
    int32_t i_ = 0;
    int32_t n_ = 0;
    int32_t lastProgress_ = -1;

    // The arrays of every channel. During the load they hold the rows read so far and have
    // room (capacity) for capacity_ rows, so that growing copies only what was read.
    std::vector<SampleArray<float>*> values_;
    std::vector<SampleArray<uint8_t>*> invalid_;
    FieldSplitter splitter_;
    std::unique_ptr<LogLineReader> reader_;
    std::vector<float> rowValues_;
    std::vector<uint32_t> errorMarks_;
    std::vector<std::pair<uint32_t, int32_t>> invalidValues_; // row of the block, channel
    // The first note of every note file read so far: rows that name the file again share its sound.
    std::unordered_map<std::string, const TAudioNote*> notesRead_;
};

LoadOutcome LogLoad::Run() {
    folder_ = ExtractFilePath(path_);
    // The shown flags of the channels loaded before, restored when the channels stay the same.
    std::vector<bool> oldShown;
    for (int32_t k = 0; k < std::min(rec_.ChannelCount(), MaxChannels); ++k)
        oldShown.push_back(rec_.ChannelShown[static_cast<size_t>(k)]);

    std::string_view header;
    if (!lines_.Next(header)) header = {};
    if (header.find(';') == std::string_view::npos) {
        rec_.ViewStart = 0;
        rec_.ViewEnd = 0;
        return LoadOutcome::InvalidFile;
    }

    try {
        rec_.Title.clear();
        rec_.ViewStart = 0;
        rec_.ViewEnd = 0;
        read_ = static_cast<int64_t>(header.size());
        capacity_ = InitialRowCapacity(size_);
        rec_.Comments.clear();
        rec_.AudioNotes.clear();
        try {
            ReadHeader(header);
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception& e) {
            throw ELogReadError(e.what(), -1, header, std::current_exception());
        }
        reader_ = std::make_unique<LogLineReader>(n_, options_.RowShapes);
        rowValues_.resize(static_cast<size_t>(n_) + 1);
        if (options_.Progress) options_.Progress(0.0);

        // Line after line up to the first row; a long rest then block by block on every core.
        const int threads = ThreadsFor(options_);
        const size_t blockBytes = options_.BlockBytes > 0 ? options_.BlockBytes : kBlockBytes;
        std::string_view line;
        while (lines_.Next(line)) {
            if (!TakeLine(line)) break;
            if (options_.Threads != 1) {
                const int64_t next = lines_.NextLineOffset();
                if (reader_->HaveFirstTime() && next >= 0 &&
                    size_ - next >= 2 * static_cast<int64_t>(blockBytes)) {
                    TakeBlocks(threads, next);
                    break;
                }
            }
        }
        Finish();
    } catch (...) {
        Reset();
        throw;
    }

    // Drop the device's reserve channels (Res1 and Res2 in slots 8 and 9), then restore what was shown.
    if (rec_.ChannelCount() >= 10 && rec_.Channels[8]->DisplayName() == "Res1" &&
        rec_.Channels[9]->DisplayName() == "Res2") {
        rec_.DeleteChannel(9);
        rec_.DeleteChannel(8);
    }
    rec_.SelectedChannel = 0;
    if (static_cast<size_t>(rec_.ChannelCount()) == oldShown.size()) {
        for (size_t k = 0; k < oldShown.size(); ++k) {
            rec_.ChannelShown[k] = oldShown[k];
            if (oldShown[k]) rec_.SelectedChannel = static_cast<int32_t>(k);
        }
    } else {
        rec_.ChannelShown[0] = true;
    }
    // Index 0 of an empty channel list would be a dangling selection.
    if (rec_.ChannelCount() == 0) rec_.SelectedChannel = -1;
    rec_.FileName = path_;
    rec_.Modified = false;
    return LoadOutcome::Loaded;
}

void LogLoad::ReadHeader(std::string_view line) {
    const auto& items = splitter_.Split(line, ';', kHeaderItemLimit);
    rec_.PeakMode = 0;
    std::string_view codes = items.empty() ? std::string_view() : items[0];
    if (codes.find('p') != std::string_view::npos) rec_.PeakMode = 1;
    int64_t n = 0;
    bool user = false;
    for (size_t k = 0; k < items.size() && !user; ++k) {
        if (items[k].size() == 4 && UpperCase(items[k]) == "USER") {
            n = static_cast<int64_t>(k) - 2;
            user = true;
        }
    }
    if (!user) {
        // The split stops early on a header with more items than any header may have.
        n = splitter_.Truncated() ? MaxChannels + 1 : static_cast<int64_t>(items.size()) - 3;
    }
    // A header too short to name any channel has none.
    if (n < 0) n = 0;
    rec_.ClearChannels();
    rec_.Times.clear();
    if (n > MaxChannels)
        throw EFileFormatError("Too many channels: a recording holds at most " + std::to_string(MaxChannels));
    n_ = static_cast<int32_t>(n);
    rec_.Channels.reserve(static_cast<size_t>(n_));
    for (int32_t c = 0; c < n_; ++c) {
        char code = static_cast<size_t>(c) < codes.size() ? codes[static_cast<size_t>(c)] : '_';
        auto channel = std::make_unique<TChannel>(std::string(items[static_cast<size_t>(c) + 2]), code);
        channel->Color = rec_.DefaultColors[static_cast<size_t>(c)];
        values_.push_back(&channel->Values);
        invalid_.push_back(&channel->Invalid);
        rec_.Channels.push_back(std::move(channel));
    }
    Resize(capacity_);
}

void LogLoad::Resize(int64_t capacity) {
    capacity_ = std::clamp<int64_t>(capacity, 1, kMaxLogRows + 1);
    const auto cap = static_cast<size_t>(capacity_);
    rec_.Times.reserve(cap);
    for (auto* v : values_) v->reserve(cap);
    for (auto* v : invalid_) v->reserve(cap);
}

template <typename Treat> void LogLoad::AsLine(std::string_view line, Treat treat) {
    try {
        treat();
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        throw ELogReadError(e.what(), i_, line, std::current_exception());
    }
}

void LogLoad::ThrowLineError(std::exception_ptr error, std::string_view line) {
    AsLine(line, [&] { std::rethrow_exception(error); });
    std::rethrow_exception(error); // not an std::exception: as it came
}

bool LogLoad::TakeLine(std::string_view line) {
    if (i_ >= kMaxLogRows) return false;
    BeforeLine(line.size(), FeedsRowEstimate(line));
    bool goOn = false;
    AsLine(line, [&] { goOn = TreatLine(line); });
    return goOn;
}

bool LogLoad::TreatLine(std::string_view line) {
    float* const values = rowValues_.data();
    const char* end = nullptr;
    switch (reader_->Read(line.data(), line.data() + line.size(), lines_.ReadableEnd(), end, values, 1)) {
    case LogLineReader::Kind::End:
        return false;
    case LogLineReader::Kind::Skipped:
        return true;
    case LogLineReader::Kind::Description:
        TreatDescription(line);
        return true;
    case LogLineReader::Kind::Row:
        break;
    }
    rec_.Times.push_back(reader_->Time());
    for (int32_t c = 0; c < n_; ++c) {
        values_[static_cast<size_t>(c)]->push_back(values[c]);
        invalid_[static_cast<size_t>(c)]->push_back(0);
    }
    for (const int32_t c : reader_->OutOfRange()) invalid_[static_cast<size_t>(c)]->back() = 1;
    if (const std::string_view remark = reader_->Remark(); !remark.empty())
        TreatRemark(remark, reader_->Time());
    ++i_;
    return true;
}

void LogLoad::TakeBlocks(int threads, int64_t start) {
    LogBlockReading blocks(input_, start, n_, reader_->FirstTime(), threads,
                           options_.BlockBytes > 0 ? options_.BlockBytes : kBlockBytes, options_.RowShapes);
    // The line reading's buffer is no longer needed.
    input_.Release();
    while (const LogBlock* b = blocks.Next())
        if (!TakeBlock(*b)) break;
}

// A block read on any thread, applied line by line as the one-thread reading would: row capacity
// and progress first, then the line's errors, descriptions and remarks; the rows are appended at
// the end of the block, in one go. This runs for every line of the log on one thread, so the
// common line - a row, no resize, no progress, nothing else - takes the short way.
bool LogLoad::TakeBlock(const LogBlock& b) {
    using Ending = LogBlock::Ending;
    if (b.End == Ending::Failure) std::rethrow_exception(b.Error);
    const int32_t firstRow = i_;
    const size_t lines = b.Lines.size();
    const size_t endLine = b.End == Ending::Stop || b.End == Ending::LineError ? b.EndLine : SIZE_MAX;
    const LogBlock::Event* event = b.Events.data();
    const LogBlock::Event* const lastEvent = event + b.Events.size();
    size_t special = std::min(event != lastEvent ? event->LineIndex : SIZE_MAX, endLine);
    // The next row count at which progress is due (as BeforeLine decides it).
    int32_t progressAt = i_ + (4999 - i_ % 5000);
    if (progressAt == lastProgress_) progressAt += 5000;
    if (!options_.Progress) progressAt = -1;
    errorMarks_.clear();
    invalidValues_.clear();
    bool goOn = b.End == Ending::Open;
    for (size_t j = 0; j < lines; ++j) {
        if (i_ >= kMaxLogRows) {
            goOn = false;
            break;
        }
        const uint32_t info = b.Lines[j];
        uint64_t length = info & LogBlock::kLengthMask;
        if (length == LogBlock::kLengthMask) length = b.LineLength(j);
        read_ += static_cast<int64_t>(length) + 2;
        if (read_ > size_) size_ = read_;
        if (!(i_ > 100 && read_ > 100 && size_ > 0 && i_ < capacity_ - 1 &&
              static_cast<double>(i_) * static_cast<double>(size_) <
                  static_cast<double>(capacity_) * static_cast<double>(read_))) {
            if (const int64_t needed = NeededRowCapacity(i_, read_, size_, capacity_, length,
                                                         (info & LogBlock::kEstimateBit) != 0);
                needed != capacity_)
                Resize(needed);
        }
        if (i_ == progressAt) {
            lastProgress_ = i_;
            progressAt += 5000;
            options_.Progress(static_cast<double>(i_) / static_cast<double>(capacity_));
        }
        if (j == special) {
            if (j == endLine) {
                if (b.End == Ending::LineError)
                    ThrowLineError(b.Error, b.Bytes(b.ErrorLineOffset, b.ErrorLineLength));
                goOn = false;
                break;
            }
            for (; event != lastEvent && event->LineIndex == j; ++event) {
                const std::string_view line = b.Bytes(event->LineOffset, event->LineLength);
                switch (event->What) {
                case LogBlock::Event::Description:
                    AsLine(line, [&] { TreatDescription(line); });
                    break;
                case LogBlock::Event::Remark:
                    AsLine(line, [&] { TreatRemark(b.Text(*event), b.Times[event->Row]); });
                    break;
                case LogBlock::Event::ErrorMark:
                    errorMarks_.push_back(event->Row);
                    break;
                case LogBlock::Event::InvalidValue:
                    invalidValues_.emplace_back(event->Row, event->Channel);
                    break;
                }
            }
            special = std::min(event != lastEvent ? event->LineIndex : SIZE_MAX, endLine);
        }
        i_ += static_cast<int32_t>(info >> 31);
    }
    AppendRows(b, static_cast<size_t>(i_ - firstRow));
    return goOn;
}

void LogLoad::AppendRows(const LogBlock& b, size_t rows) {
    const size_t before = rec_.Times.size();
    rec_.Times.insert(rec_.Times.end(), b.Times.get(), b.Times.get() + rows);
    for (size_t c = 0; c < values_.size(); ++c) {
        const float* from = b.Values.get() + c * b.RowRoom;
        values_[c]->insert(values_[c]->end(), from, from + rows);
        invalid_[c]->resize(before + rows);
        for (const uint32_t r : errorMarks_) (*invalid_[c])[before + r] = 1;
    }
    for (const auto& [r, c] : invalidValues_) (*invalid_[static_cast<size_t>(c)])[before + r] = 1;
}

void LogLoad::TreatRemark(std::string_view remark, TDateTime t) {
    switch (remark[0]) {
    case 'E':
        for (auto* v : invalid_) v->back() = 1;
        return;
    case 'A': {
        std::string_view name = remark.substr(1, 255);
        if (!IsSafeNoteFileName(name)) return; // dropped like a missing file
        std::string file = folder_ + std::string(name);
        const auto read = notesRead_.find(file);
        if (read == notesRead_.end() && !FileExists(file)) return;
        auto note =
            read != notesRead_.end() ? TAudioNote::Share(*read->second, t) : TAudioNote::Create(file, t);
        if (read == notesRead_.end()) notesRead_.emplace(std::move(file), note.get());
        note->Index = i_;
        rec_.AudioNotes.push_back(std::move(note));
        return;
    }
    case '#':
        return;
    default:
        rec_.Comments.push_back(TDisplayedComment{std::string(remark), TRect{}, i_});
        return;
    }
}

void LogLoad::TreatDescription(std::string_view line) {
    std::string_view text = line.substr(2);
    switch (line[1]) {
    case 'C': {
        size_t sp = text.find(' ');
        std::string_view number = sp == std::string_view::npos ? text : text.substr(0, sp);
        int32_t k = StrToInt(number);
        if (k >= 0 && k < n_)
            rec_.Channels[static_cast<size_t>(k)]->ParseInfo(sp == std::string_view::npos ? std::string_view()
                                                                                          : text.substr(sp));
        return;
    }
    case 'R': {
        size_t sp = text.find(' ');
        std::string_view first = sp == std::string_view::npos ? text : text.substr(0, sp);
        std::string_view second = sp == std::string_view::npos ? std::string_view() : text.substr(sp + 1);
        int32_t a = StrToInt(first);
        int32_t b = StrToInt(second);
        if (a >= 0 && a < i_) rec_.ViewStart = a;
        if (b >= 0 && b < i_) rec_.ViewEnd = b;
        return;
    }
    case 'T':
        rec_.Title.assign(text);
        return;
    default:
        return;
    }
}

void LogLoad::Finish() {
    const auto rows = static_cast<size_t>(i_);
    FitRows(rec_.Times, rows);
    for (auto* v : values_) FitRows(*v, rows);
    for (auto* v : invalid_) FitRows(*v, rows);
    values_.clear();
    invalid_.clear();
    if (rec_.ViewStart >= rec_.ViewEnd) {
        rec_.ViewStart = 0;
        rec_.ViewEnd = i_ - 1;
    }
}

void LogLoad::Reset() {
    values_.clear();
    invalid_.clear();
    rec_.ClearChannels();
    rec_.Times.clear();
    rec_.Times.shrink_to_fit();
    rec_.Comments.clear();
    rec_.AudioNotes.clear();
    notesRead_.clear();
    rec_.Title.clear();
    rec_.PeakMode = 0;
    rec_.SelectedChannel = -1;
    rec_.ViewStart = 0;
    rec_.ViewEnd = 0;
    rec_.Modified = false;
}

LoadOutcome Dispatch(const std::string& path) {
    if (IsMultiPointFileName(path)) return LoadOutcome::MultiPointFile;
    if (IsZlgFileName(path)) return LoadOutcome::ZlgFile;
    return LoadOutcome::Loaded;
}

// Running out of memory is told as such, naming the file (the recording is emptied by then).
template <typename Load> LoadOutcome NamingTheFileWhenMemoryRunsOut(const std::string& path, Load load) {
    try {
        return load();
    } catch (const EOutOfMemory&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory(path);
    }
}

} // namespace

ELogReadError::ELogReadError(std::string errorText, int32_t rowIndex, std::string_view line,
                             std::exception_ptr cause)
    : std::runtime_error([&] {
          std::string msg = errorText + "\r\n";
          if (rowIndex >= 0) msg += std::to_string(rowIndex) + "\r\n";
          // A message box cannot show a line of megabytes.
          if (line.size() > kMessageLineLimit) {
              msg.append(CutUtf8(line, kMessageLineLimit));
              msg += "...";
          } else {
              msg.append(line);
          }
          return msg;
      }()),
      errorText_(std::move(errorText)), rowIndex_(rowIndex), line_(line), cause_(std::move(cause)) {}

bool IsSafeNoteFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

LoadOutcome LoadLog(TRecording& rec, const std::string& path, const LoadOptions& options) {
    if (LoadOutcome o = Dispatch(path); o != LoadOutcome::Loaded) return o;
    return NamingTheFileWhenMemoryRunsOut(path, [&] {
        LogFileInput input = LogFileInput::OpenFile(path);
        return LogLoad(rec, path, options, input).Run();
    });
}

LoadOutcome LoadLogFromBuffer(TRecording& rec, const std::string& path, std::string_view bytes,
                              const LoadOptions& options) {
    if (LoadOutcome o = Dispatch(path); o != LoadOutcome::Loaded) return o;
    return NamingTheFileWhenMemoryRunsOut(path, [&] {
        LogFileInput input = LogFileInput::FromBytes(bytes);
        return LogLoad(rec, path, options, input).Run();
    });
}

} // namespace dz
