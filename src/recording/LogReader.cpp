#include "recording/LogReader.h"

#include "base/DateTime.h"
#include "base/Errors.h"
#include "base/FileUtil.h"
#include "base/Conversions.h"
#include "recording/CommentText.h"
#include "recording/FieldSplit.h"
#include "recording/AudioNote.h"

#include <algorithm>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <array>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <fast_float/fast_float.h>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace dz {

namespace {

constexpr char kCtrlZ = 26;
constexpr size_t kMessageLineLimit = 1000;
// A header may name at most MaxChannels channels: date column, time column, names, "User".
constexpr size_t kHeaderItemLimit = MaxChannels + 4;
// The arrays start small and grow with the row estimate; a file of garbage after its header
// therefore allocates nothing for rows it does not have.
constexpr int64_t kInitialCapacityLimit = 4096;
constexpr int32_t kMaxRows = std::numeric_limits<int32_t>::max() - 2;

std::string IoErrorText(const char* what, const std::string& path) {
    return std::string(what) + " \"" + path + "\": " + std::strerror(errno);
}

// Lines of a file or of a buffer: CR LF, LF or CR end a line; Ctrl-Z ends the file. Each byte
// is looked at once (also for files whose lines end with CR only), and the same pass notes
// whether the line holds a ','.
class LineReader {
public:
    explicit LineReader(std::string_view bytes)
        : data_(bytes.data()), end_(bytes.size()), readable_(bytes.size()), eof_(true) {
        if (const void* z = std::memchr(data_, kCtrlZ, end_))
            end_ = static_cast<size_t>(static_cast<const char*>(z) - data_);
    }
    LineReader(int fd, std::string path) : fd_(fd), path_(std::move(path)), storage_(kBlock) {
        data_ = storage_.data();
        readable_ = storage_.size();
    }

    // The bytes of the current line and those after it up to here may be read (they are memory of
    // the buffer, though not necessarily of the line); valid until the next call of Next.
    const char* ReadableEnd() const { return data_ + readable_; }

    // The next line without its end; false when the file has no more lines.
    bool Next(std::string_view& line, bool& hasComma) {
        while (true) {
            size_t eol = Scan();
            if (eol < end_) {
                // A CR as the last byte read may be the first half of CR LF.
                if (data_[eol] == '\r' && eol + 1 == end_ && !eof_) {
                    scanned_ = eol;
                    Fill();
                    continue;
                }
                line = std::string_view(data_ + pos_, eol - pos_);
                hasComma = comma_;
                pos_ = eol + 1;
                if (data_[eol] == '\r' && pos_ < end_ && data_[pos_] == '\n') ++pos_;
                scanned_ = pos_;
                comma_ = false;
                return true;
            }
            if (eof_) {
                if (pos_ >= end_) return false;
                line = std::string_view(data_ + pos_, end_ - pos_);
                hasComma = comma_;
                pos_ = scanned_ = end_;
                comma_ = false;
                return true;
            }
            Fill();
        }
    }

private:
    // The first CR or LF from scanned_ on (end_ when none); commas before it go into comma_.
    size_t Scan() {
        const char* p = data_ + scanned_;
        const char* const e = data_ + end_;
#ifdef __SSE2__
        const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n'), comma = _mm_set1_epi8(',');
        for (; p + 16 <= e; p += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const auto eolMask = static_cast<unsigned>(
                _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf))));
            const auto commaMask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, comma)));
            if (eolMask) {
                const unsigned k = static_cast<unsigned>(__builtin_ctz(eolMask));
                if (commaMask & ((1u << k) - 1)) comma_ = true;
                scanned_ = static_cast<size_t>(p - data_) + k;
                return scanned_;
            }
            if (commaMask) comma_ = true;
        }
#endif
        for (; p < e; ++p) {
            if (*p == '\r' || *p == '\n') {
                scanned_ = static_cast<size_t>(p - data_);
                return scanned_;
            }
            if (*p == ',') comma_ = true;
        }
        scanned_ = end_;
        return end_;
    }

    void Fill() {
        // Keep the unfinished line at the front; grow the buffer for a line longer than it.
        if (pos_ > 0) {
            std::memmove(storage_.data(), storage_.data() + pos_, end_ - pos_);
            end_ -= pos_;
            scanned_ -= pos_;
            pos_ = 0;
        }
        if (end_ == storage_.size()) storage_.resize(storage_.size() * 2);
        data_ = storage_.data();
        readable_ = storage_.size();
        ssize_t n;
        do {
            n = ::read(fd_, storage_.data() + end_, storage_.size() - end_);
        } while (n < 0 && errno == EINTR);
        if (n < 0) throw EInOutError(IoErrorText("Cannot read file", path_));
        if (n == 0) {
            eof_ = true;
            return;
        }
        size_t fresh = end_;
        end_ += static_cast<size_t>(n);
        if (const void* z = std::memchr(data_ + fresh, kCtrlZ, end_ - fresh)) {
            end_ = static_cast<size_t>(static_cast<const char*>(z) - data_);
            eof_ = true;
        }
    }

    static constexpr size_t kBlock = 1 << 20;
    int fd_ = -1;
    std::string path_;
    std::vector<char> storage_;
    const char* data_ = nullptr;
    size_t pos_ = 0; // start of the current line
    size_t end_ = 0; // end of the bytes read
    size_t readable_ = 0;
    size_t scanned_ = 0; // the current line holds no line end before this
    bool comma_ = false; // ... and a ',' before it when set
    bool eof_ = false;
};

class FileHandle {
public:
    explicit FileHandle(int fd) : fd_(fd) {}
    ~FileHandle() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// Copy(s, index, count) of the platform: 1-based, cut at the end of s.
std::string_view Copy(std::string_view s, size_t index, size_t count) {
    if (index < 1 || index > s.size()) return {};
    return s.substr(index - 1, count);
}

// A date or time position: the common two or four digits directly, anything else through
// StrToInt, which raises the platform's conversion error.
int32_t ReadPosition(std::string_view s) {
    if (!s.empty() && s.size() <= 4) {
        int32_t v = 0;
        bool digits = true;
        for (char c : s) {
            if (c < '0' || c > '9') {
                digits = false;
                break;
            }
            v = v * 10 + (c - '0');
        }
        if (digits) return v;
    }
    return StrToInt(s);
}

bool ParseFiltered(const char* p, const char* e, double& out) {
    // Only digits, '-' and '.' are left: a well-formed number is an optional leading '-',
    // digits with at most one '.', and at least one digit.
    const char* q = p;
    if (q < e && *q == '-') ++q;
    bool digit = false, point = false;
    for (const char* r = q; r < e; ++r) {
        if (*r >= '0' && *r <= '9') {
            digit = true;
        } else if (*r == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    if (!digit) return false;
    auto res = fast_float::from_chars(p, e, out, fast_float::chars_format::fixed);
    return res.ec == std::errc() && res.ptr == e;
}

// The general reading of a value item: keep '0'-'9', '-' and '.', turn ',' into '.', read.
[[gnu::noinline]] float ParseFilteredValue(std::string_view s) {
    char small[64];
    std::string big;
    char* out = small;
    if (s.size() > sizeof small) {
        big.resize(s.size());
        out = big.data();
    }
    char* w = out;
    for (char c : s) {
        if ((c >= '0' && c <= '9') || c == '-' || c == '.') {
            *w++ = c;
        } else if (c == ',') {
            *w++ = '.';
        }
    }
    double v = 0;
    if (!ParseFiltered(out, w, v) || !std::isfinite(v) || std::fabs(v) > static_cast<double>(FLT_MAX))
        return 0.0f;
    return static_cast<float>(v);
}

// End of an unquoted item: the first blank (code <= 32) or ';' in [q, e). Bytes up to
// `readable` may be looked at.
inline const char* ItemEnd(const char* q, const char* e, const char* readable) {
#ifdef __SSE2__
    const __m128i semi = _mm_set1_epi8(';'), space = _mm_set1_epi8(32);
    while (q + 16 <= readable) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
        const __m128i blank = _mm_cmpeq_epi8(_mm_min_epu8(v, space), v);
        const auto m = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(blank, _mm_cmpeq_epi8(v, semi))));
        if (m) {
            const char* r = q + __builtin_ctz(m);
            return r < e ? r : e;
        }
        if (q + 16 >= e) return e;
        q += 16;
    }
#else
    (void)readable;
#endif
    while (q<e&& static_cast<unsigned char>(*q)> 32 && *q != ';') ++q;
    return q;
}

// The field rule for a row whose items carry no quotes, without storing anything: the first
// `needed` items into `out`, `rest` where the walk stopped. False when a quoted item comes up
// (the caller then uses the general splitter).
inline bool SplitPlain(std::string_view line, const char* readable, size_t needed, std::string_view* out,
                       size_t& count, size_t& rest) {
    const char* const p = line.data();
    const char* const e = p + line.size();
    const char* q = p;
    count = 0;
    bool first = true;
    while (count < needed) {
        if (!first && q < e && *q == ';') ++q;
        while (q < e && static_cast<unsigned char>(*q) <= 32) ++q;
        if (q >= e) {
            if (!first) out[count++] = {};
            break;
        }
        if (*q == '"') return false;
        const char* start = q;
        q = ItemEnd(q, e, readable);
        out[count++] = std::string_view(start, static_cast<size_t>(q - start));
        first = false;
        while (q < e && static_cast<unsigned char>(*q) <= 32) ++q;
        if (q >= e) break;
    }
    rest = static_cast<size_t>(q - p);
    return true;
}

class ReaderImpl {
public:
    ReaderImpl(TRecording& rec, const std::string& path, const LoadOptions& options, LineReader& lines,
               int64_t fileSize)
        : rec_(rec), path_(path), options_(options), lines_(lines), size_(fileSize) {}

    LoadOutcome Run();

private:
    void ReadHeader(std::string_view line);
    void MakeRoom(std::string_view line);
    void Resize(int64_t capacity);
    // False when the line ends the reading.
    bool TreatLine(std::string_view line, bool hasComma);
    bool TreatRow(std::string_view line);
    void TreatDescription(std::string_view line);
    void TreatRemark(std::string_view remark, TDateTime t);
    TDateTime RowTime(std::string_view date, std::string_view time);
    void Finish();
    void Reset();

    TRecording& rec_;
    const std::string& path_;
    const LoadOptions& options_;
    LineReader& lines_;
    std::string folder_;

    int64_t size_;
    int64_t read_ = 0;
    int64_t capacity_ = 1;
    int32_t i_ = 0;
    int32_t n_ = 0;
    int32_t lastProgress_ = -1;
    bool haveFirst_ = false;
    TDateTime firstTime_ = 0;

    // The arrays of every channel. During the load they hold the rows read so far and have
    // room (capacity) for capacity_ rows, so that growing copies only what was read.
    std::vector<std::vector<float>*> values_;
    std::vector<std::vector<uint8_t>*> invalid_;
    FieldSplitter splitter_;
    std::array<std::string_view, MaxChannels + 2> rowItems_;
    std::string scratch_;
    std::string remark_;
    std::string lastDateText_;
    TDateTime lastDate_ = 0;
    bool haveLastDate_ = false;
};

LoadOutcome ReaderImpl::Run() {
    folder_ = ExtractFilePath(path_);
    // Step 1: the shown flags of the channels loaded before.
    std::vector<bool> oldShown;
    for (int32_t k = 0; k < std::min(rec_.ChannelCount(), MaxChannels); ++k)
        oldShown.push_back(rec_.ChannelShown[static_cast<size_t>(k)]);

    std::string_view header;
    bool comma = false;
    if (!lines_.Next(header, comma)) header = {};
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
        capacity_ = std::max<int64_t>(1, std::min(size_ / 128, kInitialCapacityLimit));
        rec_.Comments.clear();
        rec_.AudioNotes.clear();
        try {
            ReadHeader(header);
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception& e) {
            throw ELogReadError(e.what(), -1, header, std::current_exception());
        }
        if (options_.Progress) options_.Progress(0.0);

        std::string_view line;
        while (lines_.Next(line, comma)) {
            if (i_ >= kMaxRows) break; // sample indices are Int32
            read_ += static_cast<int64_t>(line.size()) + 2;
            if (read_ > size_) size_ = read_;
            MakeRoom(line);
            if (i_ % 5000 == 4999 && i_ != lastProgress_ && options_.Progress) {
                lastProgress_ = i_;
                options_.Progress(static_cast<double>(i_) / static_cast<double>(capacity_));
            }
            bool goOn;
            try {
                goOn = TreatLine(line, comma);
            } catch (const std::bad_alloc&) {
                throw;
            } catch (const std::exception& e) {
                throw ELogReadError(e.what(), i_, line, std::current_exception());
            }
            if (!goOn) break;
        }
        Finish();
    } catch (...) {
        Reset();
        throw;
    }

    // Steps 17 and 18: drop the device's reserve channels, restore what was shown.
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

void ReaderImpl::ReadHeader(std::string_view line) {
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

// Large arrays are filled once from start to end: huge pages spare the kernel thousands of page
// faults (a third of the load time on a virtual machine).
template <typename T> void ReserveLarge(std::vector<T>& v, size_t count) {
    const size_t before = v.capacity();
    v.reserve(count);
    constexpr uintptr_t kHuge = 2u << 20;
    if (v.capacity() == before || v.capacity() * sizeof(T) < 2 * kHuge) return;
    auto begin = (reinterpret_cast<uintptr_t>(v.data()) + kHuge - 1) & ~(kHuge - 1);
    auto end = (reinterpret_cast<uintptr_t>(v.data() + v.capacity())) & ~(kHuge - 1);
    if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

void ReaderImpl::Resize(int64_t capacity) {
    capacity_ = std::clamp<int64_t>(capacity, 1, kMaxRows + 1);
    const auto cap = static_cast<size_t>(capacity_);
    ReserveLarge(rec_.Times, cap);
    for (auto* v : values_) ReserveLarge(*v, cap);
    for (auto* v : invalid_) ReserveLarge(*v, cap);
}

void ReaderImpl::MakeRoom(std::string_view line) {
    const double i = static_cast<double>(i_);
    const double read = static_cast<double>(read_);
    const double size = static_cast<double>(size_);
    const double cap = static_cast<double>(capacity_);
    double e = 0;
    if (size_ > 0 && i_ > 100 && read_ > 100) {
        // Most lines: the estimate stays below the capacity (checked without dividing).
        if (i_ < capacity_ - 1 && i * size < cap * read) return;
        e = std::nearbyint(i / read * size); // halves to even
    } else if (line.size() > 40 && line[0] != '#') {
        e = static_cast<double>(size_ / (static_cast<int64_t>(line.size()) + 2));
    }
    if (i_ < capacity_ - 1 && e <= cap) return;
    double nc = cap;
    if (read_ != 0 && i_ != 0 && size_ != 0) nc = std::max(nc, std::nearbyint(size / (read / i)));
    // A little more than the estimate: running short near the end would copy every row once more.
    nc = std::max(nc, std::nearbyint(e * 1.02));
    if (i >= nc) nc = std::nearbyint((nc - 1) * 1.5);
    // Always room for this row and the next; and grow by at least an eighth, so that an estimate
    // creeping upwards line by line does not copy the arrays at every line.
    nc = std::max({nc, i + 2, cap + std::floor(cap / 8) + 1});
    Resize(static_cast<int64_t>(std::min(nc, static_cast<double>(kMaxRows + 1))));
}

bool ReaderImpl::TreatLine(std::string_view line, bool hasComma) {
    if (line.size() >= 2 && line[0] == '#') {
        char kind = line[1];
        if (kind != 'C' && kind != 'R' && kind != 'T') return false;
        TreatDescription(line);
        return true;
    }
    if (!hasComma) return true; // not a row; skipped
    if (line[0] < '0' || line[0] > '9') return false;
    return TreatRow(line);
}

TDateTime ReaderImpl::RowTime(std::string_view date, std::string_view time) {
    if (!haveLastDate_ || date != lastDateText_) {
        int32_t day = ReadPosition(Copy(date, 1, 2));
        int32_t month = ReadPosition(Copy(date, 4, 2));
        int32_t year = ReadPosition(Copy(date, 7, 4));
        TDateTime d;
        if (!TryEncodeDate(year, month, day, d)) d = EncodeDate(year, month, day); // raises the error
        lastDateText_.assign(date);
        lastDate_ = d;
        haveLastDate_ = true;
    }
    // The devices' "hh:nn:ss,z...": read the digits directly.
    if (time.size() >= 10) {
        const auto d = [&](size_t k) { return static_cast<unsigned>(time[k] - '0'); };
        if (d(0) < 10 && d(1) < 10 && d(3) < 10 && d(4) < 10 && d(6) < 10 && d(7) < 10 && d(9) < 10) {
            const unsigned h = d(0) * 10 + d(1), n = d(3) * 10 + d(4), sec = d(6) * 10 + d(7);
            if (h < 24 && n < 60 && sec < 60) {
                const int64_t ms =
                    int64_t{h} * 3600000 + int64_t{n} * 60000 + int64_t{sec} * 1000 + d(9) * 100;
                const double t = static_cast<double>(ms) / MSecsPerDay; // as EncodeTime computes it
                return lastDate_ >= 0 ? lastDate_ + t : ComposeDateTime(lastDate_, t);
            }
        }
    }
    int32_t hour = ReadPosition(Copy(time, 1, 2));
    int32_t minute = ReadPosition(Copy(time, 4, 2));
    int32_t second = ReadPosition(Copy(time, 7, 2));
    int32_t tenth = ReadPosition(Copy(time, 10, 1));
    TDateTime t;
    if (!TryEncodeTime(hour, minute, second, tenth * 100, t))
        t = EncodeTime(hour, minute, second, tenth * 100);
    return ComposeDateTime(lastDate_, t);
}

bool ReaderImpl::TreatRow(std::string_view line) {
    const size_t needed = static_cast<size_t>(n_) + 2;
    const std::string_view* items = rowItems_.data();
    size_t count = 0, rest = 0;
    if (!SplitPlain(line, lines_.ReadableEnd(), needed, rowItems_.data(), count, rest)) {
        // Quotes: the general rule.
        const auto& split = splitter_.Split(line, ';', needed);
        items = split.data();
        count = split.size();
        rest = splitter_.RestOffset();
    }
    if (count < needed) return false;
    TDateTime t = RowTime(items[0], items[1]);
    if (!haveFirst_) {
        haveFirst_ = true;
        firstTime_ = t;
    } else if (t < firstTime_ - 0.01 || t > firstTime_ + 1000) {
        return false;
    }
    rec_.Times.push_back(t);
    for (int32_t c = 0; c < n_; ++c) {
        values_[static_cast<size_t>(c)]->push_back(ParseLogValue(items[static_cast<size_t>(c) + 2]));
        invalid_[static_cast<size_t>(c)]->push_back(0);
    }
    // The remark: every further item followed by a blank, then trimmed. Only separators and
    // blanks left (the devices end every row with ';') make no remark.
    size_t k = rest;
    while (k < line.size() && (line[k] == ';' || static_cast<unsigned char>(line[k]) <= 32)) ++k;
    if (k < line.size()) {
        FieldCursor cursor(line, ';', rest, false);
        std::string_view item;
        remark_.clear();
        while (cursor.Next(item, scratch_)) {
            remark_.append(item);
            remark_.push_back(' ');
        }
        size_t b = 0, e = remark_.size();
        while (b < e && static_cast<unsigned char>(remark_[b]) <= 32) ++b;
        while (e > b && static_cast<unsigned char>(remark_[e - 1]) <= 32) --e;
        if (e > b) TreatRemark(std::string_view(remark_).substr(b, e - b), t);
    }
    ++i_;
    return true;
}

void ReaderImpl::TreatRemark(std::string_view remark, TDateTime t) {
    switch (remark[0]) {
    case 'E':
        for (auto* v : invalid_) v->back() = 1;
        return;
    case 'A': {
        std::string_view name = remark.substr(1, 255);
        if (!IsSafeNoteFileName(name)) return; // dropped like a missing file
        std::string file = folder_ + std::string(name);
        if (!FileExists(file)) return;
        auto note = TAudioNote::Create(file, t);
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

void ReaderImpl::TreatDescription(std::string_view line) {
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

void ReaderImpl::Finish() {
    // The arrays hold exactly the rows read; room left over from the estimate is given back
    // unless it is small (giving it back means copying every row once more).
    const auto rows = static_cast<size_t>(i_);
    auto fit = [rows](auto& v) {
        if (v.capacity() - rows > rows / 16) v.shrink_to_fit();
    };
    fit(rec_.Times);
    for (auto* v : values_) fit(*v);
    for (auto* v : invalid_) fit(*v);
    values_.clear();
    invalid_.clear();
    if (rec_.ViewStart >= rec_.ViewEnd) {
        rec_.ViewStart = 0;
        rec_.ViewEnd = i_ - 1;
    }
}

void ReaderImpl::Reset() {
    values_.clear();
    invalid_.clear();
    rec_.ClearChannels();
    rec_.Times.clear();
    rec_.Times.shrink_to_fit();
    rec_.Comments.clear();
    rec_.AudioNotes.clear();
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

bool IsZlgFileName(std::string_view path) {
    return UpperCase(ExtractFileExt(path)) == ".ZLG";
}

bool IsSafeNoteFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

float ParseLogValue(std::string_view s) {
    // The devices write "-12,345": read that directly, exactly as the general path would.
    const char* p = s.data();
    const char* const e = p + s.size();
    const bool negative = p < e && *p == '-';
    if (negative) ++p;
    uint64_t mantissa = 0;
    const char* const intStart = p;
    while (p < e && static_cast<unsigned>(*p - '0') < 10)
        mantissa = mantissa * 10 + static_cast<unsigned>(*p++ - '0');
    const auto intDigits = p - intStart;
    ptrdiff_t decimals = 0;
    if (p < e && (*p == ',' || *p == '.')) {
        const char* const fracStart = ++p;
        while (p < e && static_cast<unsigned>(*p - '0') < 10)
            mantissa = mantissa * 10 + static_cast<unsigned>(*p++ - '0');
        decimals = p - fracStart;
    }
    if (p == e && intDigits + decimals > 0 && intDigits + decimals <= 15) {
        static constexpr double kPow10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        // Both operands are exact, so the quotient is the correctly rounded value.
        double v = static_cast<double>(mantissa);
        if (decimals > 0) v /= kPow10[decimals];
        return static_cast<float>(negative ? -v : v);
    }
    return ParseFilteredValue(s);
}

LoadOutcome LoadLog(TRecording& rec, const std::string& path, const LoadOptions& options) {
    if (LoadOutcome o = Dispatch(path); o != LoadOutcome::Loaded) return o;
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) throw EInOutError(IoErrorText("Cannot open file", path));
    FileHandle handle(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0) throw EInOutError(IoErrorText("Cannot open file", path));
    if (!S_ISREG(st.st_mode)) throw EInOutError("Cannot open file \"" + path + "\": not a regular file");
    LineReader lines(fd, path);
    ReaderImpl reader(rec, path, options, lines, static_cast<int64_t>(st.st_size));
    return reader.Run();
}

LoadOutcome LoadLogFromBuffer(TRecording& rec, const std::string& path, std::string_view bytes,
                              const LoadOptions& options) {
    if (LoadOutcome o = Dispatch(path); o != LoadOutcome::Loaded) return o;
    LineReader lines(bytes);
    ReaderImpl reader(rec, path, options, lines, static_cast<int64_t>(bytes.size()));
    return reader.Run();
}

} // namespace dz
