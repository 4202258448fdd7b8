#include "recording/LogWriter.h"

#include "base/AtomicFile.h"
#include "base/Conversions.h"
#include "base/PathNames.h"
#include "base/TextHelpers.h"

#include "base/HelperThreads.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <exception>
#include <memory>
#include <numeric>

namespace dz {

namespace {

// Rows formatted as one piece by one thread: about a MiB of text, written in one go.
constexpr size_t kRowsPerPiece = 20000;
// Room for one value's text in any form (the general one writes up to 39 digits, a sign and ",000").
constexpr size_t kValueRoom = 64;
// Room for a row without its remark: time, values, separators and line end.
size_t RowRoom(size_t channels) {
    return 23 + 1 + channels * (kValueRoom + 1) + 2;
}

char* PutTwo(char* out, int v) {
    out[0] = static_cast<char>('0' + v / 10 % 10);
    out[1] = static_cast<char>('0' + v % 10);
    return out + 2;
}

// "dd.mm.yyyy hh:nn:ss,zzz"
char* PutTime(char* out, TDateTime t) {
    const DateTimeParts d = DecodeDateTime(t);
    out = PutTwo(out, d.Day);
    *out++ = '.';
    out = PutTwo(out, d.Month);
    *out++ = '.';
    out = PutTwo(out, d.Year / 100);
    out = PutTwo(out, d.Year % 100);
    *out++ = ' ';
    out = PutTwo(out, d.Hour);
    *out++ = ':';
    out = PutTwo(out, d.Minute);
    *out++ = ':';
    out = PutTwo(out, d.Second);
    *out++ = ',';
    *out++ = static_cast<char>('0' + d.MilliSecond / 100);
    return PutTwo(out, d.MilliSecond % 100);
}

const char* PatternFor(double v) {
    return v < 10 ? "0.000" : v < 100 ? "00.00" : v < 1000 ? "000.0" : "0000";
}

// LogValueText the general way: the pattern by magnitude through FormatFloat.
std::string GeneralValueText(float value) {
    const double v = value;
    std::string text = FormatFloat(PatternFor(v), v, ',');
    // Beyond 18 digits the pattern gives way to an exponent, which the reader drops with the
    // other letters (3.4E38 would come back as 3.4): write such values out in digits.
    if (std::isfinite(v) && text.find('E') != std::string::npos) {
        char buf[64];
        auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 0);
        text.assign(buf, res.ptr);
    }
    return text;
}

// LogValueText for |v| below 10^9, straight from the bits of the Single; nullptr for other values.
//
// FormatFloat takes the value's 17 significant digits first and rounds those half up to the
// pattern's decimals d (3, 2, 1 or 0). A Single is M * 2^e with M below 2^24, so v * 10^d =
// M * 10^d / 2^-e: its integer part and remainder are exact in 64 bits, and rounding half up by the
// remainder is exact rounding. The 17 digits change nothing: a Single that is not exactly halfway
// between two results lies at least 1 / 2^(1-e) from the halfway point (in units of the last
// decimal), more than 10^(E+d-16) / 2 - half a unit of the 17th digit, E the decimal exponent of v -
// since 2^e > 10^E / 2^24 and 10^(16-d) > 2^24 for d <= 8; a Single exactly halfway has no more than
// 17 digits, which stay as they are. Values that round to zero keep their sign ("-0,000"), as the
// pattern writes them.
char* PutValueFast(char* out, float value) {
    const double v = value;
    if (!(std::fabs(v) < 1e9)) return nullptr;
    const int decimals = v < 10 ? 3 : v < 100 ? 2 : v < 1000 ? 1 : 0;
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const uint32_t biased = bits >> 23 & 0xFF;
    uint64_t m = bits & 0x7FFFFF;
    int e = -149;
    if (biased != 0) {
        m |= 0x800000;
        e = static_cast<int>(biased) - 150;
    }
    static constexpr uint64_t kPow10[] = {1, 10, 100, 1000};
    const uint64_t scaled = m * kPow10[decimals];
    uint64_t q;
    if (e >= 0) {
        q = scaled << e;
    } else if (-e >= 64) {
        q = 0;
    } else {
        const int s = -e;
        q = scaled >> s;
        if (((scaled >> (s - 1)) & 1) != 0) ++q; // the remainder is at least a half
    }
    if (value < 0) *out++ = '-';
    // Integer part and decimals; the divisors are constants, so no division instruction is needed.
    uint64_t whole = q, frac = 0;
    switch (decimals) {
    case 3:
        whole = q / 1000;
        frac = q % 1000;
        break;
    case 2:
        whole = q / 100;
        frac = q % 100;
        break;
    case 1:
        whole = q / 10;
        frac = q % 10;
        break;
    default:
        break;
    }
    out = std::to_chars(out, out + 24, whole).ptr;
    if (decimals > 0) {
        *out++ = ',';
        for (int k = decimals - 1; k >= 0; --k) {
            out[k] = static_cast<char>('0' + frac % 10);
            frac /= 10;
        }
        out += decimals;
    }
    return out;
}

char* PutValue(char* out, float value) {
    if (char* end = PutValueFast(out, value)) return end;
    const std::string text = GeneralValueText(value);
    return std::copy(text.begin(), text.end(), out);
}

// Positions of the items whose sample index is r, for every r in order: items sorted by index,
// keeping their array order within one index.
template <typename Get> std::vector<size_t> OrderByIndex(size_t count, Get index) {
    std::vector<size_t> order(count);
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return index(a) < index(b); });
    return order;
}

// A piece of the file's text, grown as needed.
class TextPiece {
public:
    // Room for `bytes` more; the pointer to write them to.
    char* Room(size_t bytes) {
        if (size_ + bytes > capacity_) {
            const size_t capacity = std::max(size_ + bytes, capacity_ * 2);
            auto grown = std::make_unique_for_overwrite<char[]>(capacity);
            std::copy_n(data_.get(), size_, grown.get());
            data_ = std::move(grown);
            capacity_ = capacity;
        }
        return data_.get() + size_;
    }
    void Done(char* end) { size_ = static_cast<size_t>(end - data_.get()); }
    void Clear() { size_ = 0; }
    std::string_view View() const { return {data_.get(), size_}; }

private:
    std::unique_ptr<char[]> data_;
    size_t size_ = 0, capacity_ = 0;
};

// The rows of a recording as text, piece by piece.
class RowText {
public:
    explicit RowText(const TRecording& rec) : rec_(rec) {
        const auto& notes = rec.AudioNotes;
        const auto& comments = rec.Comments;
        noteOrder_ = OrderByIndex(notes.size(), [&](size_t k) { return notes[k]->Index; });
        commentOrder_ = OrderByIndex(comments.size(), [&](size_t k) { return comments[k].Index; });
    }

    // Rows [first, last) into `out`.
    void Write(size_t first, size_t last, TextPiece& out) const {
        const auto& notes = rec_.AudioNotes;
        const auto& comments = rec_.Comments;
        // Remarks at indices below `first` (below 0 too) belong to other pieces or are never written.
        size_t nextNote = static_cast<size_t>(
            std::partition_point(noteOrder_.begin(), noteOrder_.end(),
                                 [&](size_t k) { return notes[k]->Index < static_cast<int64_t>(first); }) -
            noteOrder_.begin());
        size_t nextComment = static_cast<size_t>(
            std::partition_point(commentOrder_.begin(), commentOrder_.end(),
                                 [&](size_t k) { return comments[k].Index < static_cast<int64_t>(first); }) -
            commentOrder_.begin());
        const size_t room = RowRoom(rec_.Channels.size());
        for (size_t r = first; r < last; ++r) {
            char* p = out.Room(room);
            p = PutTime(p, rec_.Times[r]);
            *p++ = ';';
            for (const auto& c : rec_.Channels) {
                // A channel shorter than the time base (never after a load) writes 0.
                p = PutValue(p, r < c->Values.size() ? c->Values[r] : 0.0f);
                *p++ = ';';
            }
            const auto row = static_cast<int64_t>(r);
            for (; nextNote < noteOrder_.size() && notes[noteOrder_[nextNote]]->Index == row; ++nextNote) {
                const std::string name = ExtractFileName(notes[noteOrder_[nextNote]]->FileName);
                out.Done(p);
                p = out.Room(name.size() + 1 + 2);
                *p++ = 'A';
                p = std::copy(name.begin(), name.end(), p);
            }
            for (; nextComment < commentOrder_.size() && comments[commentOrder_[nextComment]].Index == row;
                 ++nextComment) {
                const std::string& text = comments[commentOrder_[nextComment]].Text;
                out.Done(p);
                p = out.Room(text.size() + 2);
                p = std::copy(text.begin(), text.end(), p);
            }
            *p++ = '\r';
            *p++ = '\n';
            out.Done(p);
        }
    }

private:
    const TRecording& rec_;
    std::vector<size_t> noteOrder_, commentOrder_;
};

} // namespace

std::string LogValueText(float value) {
    char buf[kValueRoom];
    if (char* end = PutValueFast(buf, value)) return std::string(buf, end);
    return GeneralValueText(value);
}

std::string LogTimeText(TDateTime t) {
    char buf[24];
    return std::string(buf, PutTime(buf, t));
}

std::string LogHeaderLine(const TRecording& rec) {
    std::string s;
    for (const auto& c : rec.Channels) s.push_back(c->UnitCode);
    s += rec.PeakMode == 1 ? "p" : "r";
    s += " Date;";
    for (const auto& c : rec.Channels) {
        s.push_back('"');
        // Doubled, so that a name like Sonde "A" reads back as one item.
        for (char ch : c->Name) {
            if (ch == '"') s.push_back('"');
            s.push_back(ch);
        }
        s += "\";";
    }
    s += "User";
    return s;
}

namespace {

// The lines of the log in order, handed to `write` piece by piece; the rows are formatted on
// `threads` threads, and each piece is handed on as soon as it and those before it are ready.
void WriteLog(const TRecording& rec, const std::function<void(std::string_view)>& write,
              const std::function<void(double fraction)>& progress, int threads) {
    const size_t m = rec.Times.size();
    write(LogHeaderLine(rec) + "\r\n");

    const RowText rows(rec);
    const size_t pieces = (m + kRowsPerPiece - 1) / kRowsPerPiece;
    if (threads <= 0) threads = ProcessorCount();
    std::vector<TextPiece> text(std::min(pieces, static_cast<size_t>(threads) * 2));
    std::vector<std::exception_ptr> errors(text.size());
    OrderedWork work(pieces, threads, text.size(), [&](size_t k, size_t slot, int) {
        text[slot].Clear();
        errors[slot] = nullptr;
        try {
            rows.Write(k * kRowsPerPiece, std::min(m, (k + 1) * kRowsPerPiece), text[slot]);
        } catch (...) {
            errors[slot] = std::current_exception();
            return false;
        }
        return true;
    });
    for (size_t slot; (slot = work.Next()) != OrderedWork::npos;) {
        if (errors[slot]) std::rethrow_exception(errors[slot]);
        write(text[slot].View());
        if (progress) {
            const size_t first = work.Taken() * kRowsPerPiece, last = std::min(m, first + kRowsPerPiece);
            for (size_t r = first + (4999 + 5000 - first % 5000) % 5000; r < last; r += 5000)
                progress(static_cast<double>(r) / static_cast<double>(m));
        }
    }

    std::string tail;
    for (size_t i = 0; i < rec.Channels.size(); ++i) {
        tail += "#C" + std::to_string(i) + " " + rec.Channels[i]->InfoText() + "\r\n";
    }
    tail += "#R" + std::to_string(rec.ViewStart) + " " + std::to_string(rec.ViewEnd) + "\r\n";
    tail += "#T" + rec.Title + "\r\n";
    write(tail);
}

} // namespace

SaveOutcome SaveLog(const TRecording& rec, const std::string& path,
                    const std::function<void(double fraction)>& progress, int threads) {
    if (rec.ViewStart == rec.ViewEnd || rec.Times.empty()) return SaveOutcome::NothingToSave;
    if (UpperCase(ExtractFileExt(path)) == ".ZLG") return SaveOutcome::ZlgFile;
    AtomicFile file(path);
    // Each piece is written as it comes, so that the disk works while the rest is formatted.
    WriteLog(
        rec, [&](std::string_view bytes) { file.Write(bytes); }, progress, threads);
    file.Commit();
    return SaveOutcome::Saved;
}

std::string LogFileText(const TRecording& rec) {
    std::string text;
    WriteLog(
        rec, [&](std::string_view bytes) { text.append(bytes); }, {}, 1);
    return text;
}

} // namespace dz
