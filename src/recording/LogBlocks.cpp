#include "recording/LogBlocks.h"

#include "recording/LineScanner.h"
#include "recording/LogLineReader.h"
#include "recording/RowCapacity.h"

#include <algorithm>
#include <cstring>

namespace dz {

namespace {

constexpr size_t kPadding = 64;          // readable bytes after the data of a block read from a file
constexpr size_t kReadAhead = 64 << 10;  // read beyond a block's range, for its last line (at most)
constexpr size_t kOpenEnd = SIZE_MAX;    // the last block takes every line to the log's end

bool HasLineEnd(const char* p, size_t n) {
    bool comma = false;
    return FindLineEnd(p, p + n, p + n, comma) != p + n;
}

// Rows grow the block's arrays: twice the room (at first a guess from the block's size), each
// channel's values moved to their new place.
void GrowRows(LogBlock& b, int32_t channels, size_t blockBytes) {
    const size_t guess = blockBytes / (24 + 4 * static_cast<size_t>(channels));
    const size_t room = std::max<size_t>({b.RowRoom * 2, guess, 16});
    auto values = std::make_unique_for_overwrite<float[]>(static_cast<size_t>(channels) * room);
    auto times = std::make_unique_for_overwrite<TDateTime[]>(room);
    for (size_t c = 0; c < static_cast<size_t>(channels); ++c)
        std::copy_n(b.Values.get() + c * b.RowRoom, b.Rows, values.get() + c * room);
    std::copy_n(b.Times.get(), b.Rows, times.get());
    b.Values = std::move(values);
    b.Times = std::move(times);
    b.RowRoom = room;
}

} // namespace

uint64_t LogBlock::LineLength(size_t index) const {
    const uint32_t length = Lines[index] & kLengthMask;
    if (length != kLengthMask) return length;
    const auto it = std::lower_bound(LongLines.begin(), LongLines.end(), std::make_pair(index, uint64_t{0}));
    return it != LongLines.end() && it->first == index ? it->second : length;
}

// The bytes of a block: `data` is the log's byte at `offset`; the data ends at `end` (the log's end
// when `atEnd`), and memory up to `readable` may be read.
struct LogBlockReading::Window {
    const char* data = nullptr;
    int64_t offset = 0;
    size_t end = 0;
    const char* readable = nullptr;
    bool atEnd = true;
};

LogBlockReading::LogBlockReading(const LogFileInput& input, int64_t start, int32_t channels, TDateTime firstTime,
                                 int threads, size_t blockBytes, bool rowShapes)
    : input_(input), start_(start), channels_(channels), firstTime_(firstTime),
      blockBytes_(std::max<size_t>(blockBytes, 1)), rowShapes_(rowShapes) {
    size_ = input.Size();
    const auto span = static_cast<uint64_t>(std::max<int64_t>(size_ - start_, 0));
    blockCount_ = std::max<size_t>(1, static_cast<size_t>((span + blockBytes_ - 1) / blockBytes_));
    threads = static_cast<int>(std::clamp<size_t>(static_cast<size_t>(std::max(threads, 1)), 1, blockCount_));
    // A block per thread being read, and one more ready to be taken.
    blocks_.resize(std::min(blockCount_, static_cast<size_t>(threads) + 1));
    readers_.resize(static_cast<size_t>(threads));
    work_ = std::make_unique<OrderedWork>(blockCount_, threads, blocks_.size(), [this](size_t k, size_t slot, int thread) {
        LogBlock& b = blocks_[slot];
        auto& reader = readers_[static_cast<size_t>(thread)];
        try {
            if (!reader) {
                reader = std::make_unique<LogLineReader>(channels_, rowShapes_);
                reader->SetFirstTime(firstTime_);
            }
        } catch (...) {
            b.End = LogBlock::Ending::Failure;
            b.Error = std::current_exception();
            return false;
        }
        ReadBlock(k, b, *reader);
        return b.End == LogBlock::Ending::Open;
    });
}

const LogBlock* LogBlockReading::Next() {
    const size_t slot = work_->Next();
    return slot == OrderedWork::npos ? nullptr : &blocks_[slot];
}

// `from` is the first byte needed, `limit` the end of the block's range (both from the log's start).
LogBlockReading::Window LogBlockReading::Bytes(size_t from, size_t limit, LogBlock& b) const {
    if (const char* bytes = input_.Bytes())
        return {bytes, 0, static_cast<size_t>(size_), bytes + size_, true};

    // A file: the block's range and the byte before it, then on to the end of the last line that
    // starts in the range (or a Ctrl-Z, which ends the log).
    const auto size = static_cast<size_t>(std::max<int64_t>(size_, 0));
    const size_t range = limit == kOpenEnd ? (size > from ? size - from : 0) : limit - from;
    const size_t ahead = std::min(kReadAhead, blockBytes_ + 256);
    // (A buffer grown for a long line goes back to the usual size.)
    if (b.Buffer.size() < range + ahead + kPadding || b.Buffer.size() > 4 * (blockBytes_ + ahead + kPadding))
        b.Buffer.Resize(range + ahead + kPadding);
    const auto offset = static_cast<int64_t>(from);
    size_t want = b.Buffer.size() - kPadding;
    size_t have = input_.ReadAt(offset, b.Buffer.data(), want);
    bool atEnd = have < want;
    auto readMore = [&] {
        b.Buffer.Resize(std::max(b.Buffer.size() * 2, have + ahead + kPadding));
        want = b.Buffer.size() - kPadding - have;
        const size_t n = input_.ReadAt(offset + static_cast<int64_t>(have), b.Buffer.data() + have, want);
        have += n;
        atEnd = n < want;
    };
    // The last line of the range ends at the first line end from the range's last byte on. A range
    // in which no line can start (no line end in it, nor in the byte before it) is all inside one
    // long line: the block it holds reads nothing, and reading on to that line's end would read a
    // line of hundreds of megabytes again for every block it spans.
    size_t searched = limit == kOpenEnd ? 0 : range - 1;
    if (limit != kOpenEnd && from != static_cast<size_t>(start_) && std::min(have, range) == range &&
        !HasLineEnd(b.Buffer.data(), range))
        return {b.Buffer.data(), offset, have, b.Buffer.data() + have + kPadding, atEnd};
    while (!atEnd) {
        const char* const data = b.Buffer.data();
        if (limit == kOpenEnd) {
            if (std::memchr(data + searched, kCtrlZ, have - searched)) break;
            searched = have;
        } else if (searched < have) {
            bool comma = false;
            const char* eol = FindLineEnd(data + searched, data + have, data + have, comma);
            // A CR as the last byte read may be the first half of CR LF.
            if (eol < data + have && !(*eol == '\r' && eol + 1 == data + have)) break;
            searched = static_cast<size_t>(eol - data);
        }
        readMore();
    }
    return {b.Buffer.data(), offset, have, b.Buffer.data() + have + kPadding, atEnd};
}

void LogBlockReading::ReadBlock(size_t k, LogBlock& b, LogLineReader& reader) const {
    b.Lines.clear();
    b.LongLines.clear();
    b.Rows = 0;
    b.Events.clear();
    b.Texts.clear();
    b.End = LogBlock::Ending::Open;
    b.EndLine = 0;
    b.Error = nullptr;
    try {
        const size_t o = static_cast<size_t>(start_) + k * blockBytes_;
        const size_t limit = k + 1 == blockCount_ ? kOpenEnd : o + blockBytes_;
        const Window w = Bytes(k == 0 ? o : o - 1, limit, b);
        b.Base = w.data;
        // Positions from here on count from w.data.
        const size_t at = o - static_cast<size_t>(w.offset);
        const size_t stop = limit == kOpenEnd ? w.end : std::min(w.end, limit - static_cast<size_t>(w.offset));
        if (at >= w.end) {
            b.End = w.atEnd ? LogBlock::Ending::InputEnd : LogBlock::Ending::Open;
            return;
        }
        // The first line that starts in the range.
        size_t s = at;
        if (k > 0) {
            const char before = w.data[at - 1];
            if (before == '\r') {
                if (w.data[at] == '\n') ++s;
            } else if (before != '\n') {
                bool comma = false;
                const char* eol = FindLineEnd(w.data + at, w.data + stop, w.readable, comma);
                // No line starts in the range, or a Ctrl-Z in the line of the block before ends the log.
                if (eol >= w.data + stop || *eol == kCtrlZ) return;
                s = static_cast<size_t>(eol - w.data) + 1;
                if (*eol == '\r' && s < w.end && w.data[s] == '\n') ++s;
            }
        }
        ReadLines(b, w, s, stop, reader);
    } catch (...) {
        b.End = LogBlock::Ending::Failure;
        b.Error = std::current_exception();
    }
}

namespace {

// The length of a line, and whether it feeds the row estimate.
uint32_t LineInfo(LogBlock& b, size_t index, std::string_view line) {
    const uint32_t estimate = FeedsRowEstimate(line) ? LogBlock::kEstimateBit : 0;
    if (line.size() < LogBlock::kLengthMask) return estimate | static_cast<uint32_t>(line.size());
    b.LongLines.emplace_back(index, line.size());
    return estimate | LogBlock::kLengthMask;
}

// What the row just read says besides its values: values beyond the float range, its remark.
void NoteRowEvents(LogBlock& b, const LogLineReader& reader, size_t index, std::string_view line) {
    const auto row = static_cast<uint32_t>(b.Rows);
    for (const int32_t c : reader.OutOfRange()) {
        LogBlock::Event event{LogBlock::Event::InvalidValue, row, index};
        event.Channel = c;
        b.Events.push_back(event);
    }
    const std::string_view remark = reader.Remark();
    if (remark.empty() || remark[0] == '#') return;
    const auto lineOffset = static_cast<size_t>(line.data() - b.Base);
    if (remark[0] == 'E') {
        b.Events.push_back({LogBlock::Event::ErrorMark, row, index, 0, 0});
    } else if (remark.data() >= line.data() && remark.data() + remark.size() <= line.data() + line.size()) {
        // A remark of one item is a part of the line: no copy.
        b.Events.push_back({LogBlock::Event::Remark, row, index, lineOffset, line.size(),
                            static_cast<size_t>(remark.data() - b.Base), remark.size(), true});
    } else {
        b.Events.push_back(
            {LogBlock::Event::Remark, row, index, lineOffset, line.size(), b.Texts.size(), remark.size(), false});
        b.Texts.append(remark);
    }
}

} // namespace

void LogBlockReading::ReadLines(LogBlock& b, const Window& w, size_t from, size_t limit,
                                LogLineReader& reader) const {
    const char* const data = w.data;
    const char* const e = data + w.end;
    const char* const stop = data + limit; // lines start before this
    const char* p = data + from;
    while (p < stop) {
        if (*p == kCtrlZ) {
            b.End = LogBlock::Ending::InputEnd;
            return;
        }
        // (At first room for what the block may hold: small logs need small arrays.)
        if (b.Rows == b.RowRoom) GrowRows(b, channels_, std::min(blockBytes_, static_cast<size_t>(e - p)));
        const size_t index = b.Lines.size();
        const char* eol = e;
        LogLineReader::Kind kind;
        try {
            kind = reader.Read(p, e, w.readable, eol, b.Values.get() + b.Rows, b.RowRoom);
        } catch (...) {
            b.Lines.push_back(LineInfo(b, index, std::string_view(p, static_cast<size_t>(eol - p))));
            b.End = LogBlock::Ending::LineError;
            b.EndLine = index;
            b.Error = std::current_exception();
            b.ErrorLineOffset = static_cast<size_t>(p - data);
            b.ErrorLineLength = static_cast<size_t>(eol - p);
            return;
        }
        const std::string_view line(p, static_cast<size_t>(eol - p));
        const uint32_t info = LineInfo(b, index, line);
        if (kind == LogLineReader::Kind::Row) {
            b.Lines.push_back(info | LogBlock::kRowBit);
            b.Times[b.Rows] = reader.Time();
            if (!reader.Remark().empty() || !reader.OutOfRange().empty()) NoteRowEvents(b, reader, index, line);
            ++b.Rows;
        } else {
            b.Lines.push_back(info);
            if (kind == LogLineReader::Kind::End) {
                b.End = LogBlock::Ending::Stop;
                b.EndLine = index;
                return;
            }
            if (kind == LogLineReader::Kind::Description)
                b.Events.push_back({LogBlock::Event::Description, 0, index, static_cast<size_t>(p - data), line.size()});
        }
        if (eol >= e || *eol == kCtrlZ) {
            b.End = eol < e || w.atEnd ? LogBlock::Ending::InputEnd : LogBlock::Ending::Open;
            return;
        }
        p = eol + 1;
        if (*eol == '\r' && p < e && *p == '\n') ++p;
    }
    if (p >= e && w.atEnd) b.End = LogBlock::Ending::InputEnd;
}

} // namespace dz
