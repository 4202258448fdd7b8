#pragma once
// What one line after the header of a log says, worked out without touching the recording: a row
// (its time, its values and its remark), a description line, a line that is skipped, or a line
// that ends the reading. The one-thread reading asks line after line; the block reading
// (LogBlocks.h) asks from every thread and applies the outcomes in file order.
//
// Rows in the devices' plain form - "dd.mm.yyyy hh:nn:ss,zzz;" and one plain number followed by
// ';' per channel - are read straight from the bytes (SplitPlainRow); they make up nearly every
// line of a log, and the block reading runs them on every core.
#include "base/DateTime.h"
#include "recording/FieldSplit.h"
#include "recording/Recording.h"
#include "recording/ValueParsing.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace dz {

class LogLineReader {
public:
    enum class Kind {
        Row,         // Time(), the values given, Remark()
        Description, // "#C", "#R" or "#T": the caller reads it with the recording at hand
        Skipped,     // no ',' (and no description): not a row
        End,         // the reading ends before this line
    };

    explicit LogLineReader(int32_t channels) : channels_(channels) {}

    // Rows more than 0.01 day before the first row or 1000 days after it end the reading. Without a
    // first time the next row sets it.
    void SetFirstTime(TDateTime t) {
        haveFirst_ = true;
        firstTime_ = t;
    }
    bool HaveFirstTime() const { return haveFirst_; }
    TDateTime FirstTime() const { return firstTime_; }

    // Any line after the header. Memory up to `readableEnd` (not before the line's end) may be
    // read. A row's values go to values[0], values[stride], ... Throws the conversion error of a
    // date or time that cannot be read.
    Kind Read(std::string_view line, bool hasComma, const char* readableEnd, float* values, size_t stride);

    // The first step of a plain row at p (a line start; the data end at e, memory readable up to
    // `readableEnd` >= e): the items are split and the values read into `values`. Returns the
    // position of the ';' after the last item, or nullptr when the line is not of the plain form
    // (Read then takes the whole line). It never looks past the line's end. `comma` tells whether
    // the time item holds a ',' - as it always does in the devices' rows; otherwise the caller
    // looks for one in the whole line. `lineEnd` is the CR or LF right after that ';', if there is
    // one (nullptr otherwise: the caller looks for the line's end).
    const char* SplitPlainRow(const char* p, const char* e, const char* readableEnd, float* values,
                              size_t stride, bool& comma, const char*& lineEnd);
    // The rest of a plain row, once its line is known: `rest` is SplitPlainRow's result. The same
    // outcome as Read for the whole line.
    Kind FinishPlainRow(std::string_view line, bool hasComma, const char* rest);

    // Rows shaped like the row before: most rows of a log differ from the one before only in the
    // digits of their time and values. After a plain row without remark, LearnRowShape keeps its
    // shape - its bytes, save those digits, which may be any digits. A row of that shape is split
    // exactly as that row was, so ReadRowOfShape reads its time and values straight from their
    // places, as SplitPlainRow and FinishPlainRow would: it returns the bytes of the line with its
    // end, or 0 for a row of another shape (or a time the general reading must see). The row
    // starts at p, a line start; the data end at e, memory is readable up to `readableEnd`.
    size_t ReadRowOfShape(const char* p, const char* e, const char* readableEnd, float* values,
                          size_t stride);
    // The line [p, eol) just made a plain row without remark (eol: its CR or LF, before e).
    void LearnRowShape(const char* p, const char* eol, const char* e);
    // The length of the lines ReadRowOfShape reads (without their end).
    uint32_t ShapeLineLength() const;

    TDateTime Time() const { return time_; }
    // The remark: every item after the values followed by a blank, then trimmed; empty for none.
    std::string_view Remark() const { return remark_; }

private:
    Kind FinishRow(std::string_view line, size_t rest);
    void ReadRemark(std::string_view line, size_t rest);

    int32_t channels_;
    bool haveFirst_ = false;
    TDateTime firstTime_ = 0;
    TDateTime time_ = 0;
    std::string_view date_, timeItem_;
    std::string_view remark_;
    RowTimeReader rowTime_;
    FieldSplitter splitter_;
    std::array<std::string_view, MaxChannels + 2> rowItems_;
    std::string scratch_;
    std::string remarkText_;
#ifdef __SSE2__
    struct RowShape;
    std::unique_ptr<RowShape> shape_;
#endif
};

#ifdef __SSE2__
namespace plain_row {

// A plain row is read through masks of 48 bytes at a time: bit k tells about byte k.
constexpr size_t kWindow = 48;

struct Masks {
    uint64_t ends = 0; // a blank (<= 32) or ';': where unquoted items end
    uint64_t semicolons = 0;
    uint64_t separators = 0; // ',' or '.'
    uint64_t other = 0;      // neither a digit, ',' nor '.'
};

// The masks of the kWindow bytes at p (all readable); bytes from e on count as ends.
inline Masks MasksAt(const char* p, const char* e) {
    Masks m;
    for (size_t k = 0; k < kWindow / 16; ++k) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
        const __m128i semicolon = _mm_cmpeq_epi8(v, _mm_set1_epi8(';'));
        const __m128i blank = _mm_cmpeq_epi8(_mm_min_epu8(v, _mm_set1_epi8(32)), v);
        const __m128i separator = _mm_cmpeq_epi8(_mm_or_si128(v, _mm_set1_epi8(2)), _mm_set1_epi8('.'));
        const __m128i digit = _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8('0' - 1)),
                                            _mm_cmplt_epi8(v, _mm_set1_epi8('9' + 1)));
        const unsigned shift = static_cast<unsigned>(16 * k);
        m.ends |= static_cast<uint64_t>(_mm_movemask_epi8(_mm_or_si128(semicolon, blank))) << shift;
        m.semicolons |= static_cast<uint64_t>(_mm_movemask_epi8(semicolon)) << shift;
        m.separators |= static_cast<uint64_t>(_mm_movemask_epi8(separator)) << shift;
        m.other |= static_cast<uint64_t>(~_mm_movemask_epi8(_mm_or_si128(digit, separator)) & 0xFFFF)
                   << shift;
    }
    if (e < p + kWindow) {
        const uint64_t inside = e > p ? (uint64_t{1} << (e - p)) - 1 : 0;
        m.ends |= ~inside & ((uint64_t{1} << kWindow) - 1);
        m.semicolons &= inside;
    }
    return m;
}

// Where the digits of a value item of 1 to 8 bytes lie: `keep` marks their bytes, `below` the
// bytes before the separator (none without one), and `shift` moves the last digit to the top byte.
struct ShortValueLayout {
    uint64_t keep = 0, below = 0;
    unsigned shift = 0;
    int decimals = 0;
};
inline ShortValueLayout LayoutOf(unsigned length, int separatorAt, bool negative) {
    ShortValueLayout l;
    l.keep = length == 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * length)) - 1;
    if (negative) l.keep &= ~uint64_t{0xFF};
    if (separatorAt >= 0) {
        l.keep &= ~(uint64_t{0xFF} << (8 * separatorAt));
        l.below = (uint64_t{1} << (8 * separatorAt)) - 1;
        l.decimals = static_cast<int>(length) - 1 - separatorAt;
    }
    l.shift = 8 * (8 - length);
    return l;
}
// The digits of the item at p (8 bytes readable) as one number: their values in their bytes, the
// gap of the separator closed, the last digit moved to the top byte - then the first digit is the
// most significant one of eight, and three multiplications add them up.
inline uint32_t ShortValueMantissa(const char* p, const ShortValueLayout& l) {
    uint64_t d;
    std::memcpy(&d, p, 8);
    d &= 0x0F0F0F0F0F0F0F0F & l.keep;
    d = (((d & l.below) << 8) | (d & ~l.below)) << l.shift;
    d = (d * 2561) >> 8;
    d = ((d & 0x00FF00FF00FF00FF) * 6553601) >> 16;
    return static_cast<uint32_t>(((d & 0x0000FFFF0000FFFF) * 42949672960001) >> 32);
}

// The value of a value item of 1 to 8 bytes at p (8 readable), `other` and `separators` its bits
// of the masks: exactly ParsePlainNumber's, when the item has its form; false otherwise.
inline bool ShortPlainNumber(const char* p, unsigned length, unsigned other, unsigned separators,
                             float& value) {
    const unsigned negative = *p == '-' ? 1u : 0u;
    const unsigned item = (1u << length) - 1;
    // Only digits and at most one separator after an optional '-'; at least one digit.
    if (other != negative || (separators & (separators - 1)) || (separators | negative) == item) return false;
    const ShortValueLayout l = LayoutOf(length, separators ? __builtin_ctz(separators) : -1, negative != 0);
    value = ShortDecimal(ShortValueMantissa(p, l), l.decimals, negative != 0);
    return true;
}

} // namespace plain_row

struct LogLineReader::RowShape {
    static constexpr size_t kChunks = 8; // of 16 bytes: rows of up to 128 bytes with their end
    static constexpr size_t kValues = 32;
    unsigned chunks = 0; // 0: no shape
    unsigned length = 0; // the line and its end
    unsigned lineLength = 0;
    bool crOnly = false; // the line ends with a CR alone: the byte after it is no LF
    unsigned timeAt = 0, timeLength = 0;
    TDateTime date = 0;
    // Per chunk: the shape's bytes, 0xFF where a byte must be the same, 0xFF where it must be a
    // digit, and the bits of the bytes that count.
    __m128i bytes[kChunks], same[kChunks], digit[kChunks];
    uint16_t counted[kChunks] = {};
    // The values as ShortPlainNumber reads them.
    struct Value {
        unsigned at = 0;
        plain_row::ShortValueLayout layout;
        double scale = 1; // 10^-decimals, negative for a '-': ShortDecimal's product and sign at once
    };
    Value values[kValues];
    // Since the shape was learnt: the rows it read, and the rows it could not read that had a
    // shape of their own.
    unsigned hits = 0, misses = 0;
};

inline size_t LogLineReader::ReadRowOfShape(const char* p, const char* e, const char* readableEnd,
                                            float* values, size_t stride) {
    RowShape* const s = shape_.get();
    if (!s || !s->chunks || readableEnd - p < static_cast<ptrdiff_t>(16 * s->chunks + 8) ||
        e - p <= static_cast<ptrdiff_t>(s->length))
        return 0;
    const __m128i zero = _mm_set1_epi8('0'), nine = _mm_set1_epi8(9);
    for (unsigned k = 0; k < s->chunks; ++k) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
        const __m128i t = _mm_sub_epi8(v, zero);
        const __m128i isDigit = _mm_cmpeq_epi8(_mm_min_epu8(t, nine), t);
        const __m128i ok = _mm_or_si128(_mm_and_si128(_mm_cmpeq_epi8(v, s->bytes[k]), s->same[k]),
                                        _mm_and_si128(isDigit, s->digit[k]));
        if (static_cast<uint16_t>(_mm_movemask_epi8(ok)) != s->counted[k]) return 0;
    }
    if (s->crOnly && p[s->length] == '\n') return 0;
    uint64_t ms;
    if (!RowTimeReader::DeviceTimeOfDay(std::string_view(p + s->timeAt, s->timeLength), ms)) return 0;
    const TDateTime t = RowTimeReader::OnDate(s->date, ms);
    if (!haveFirst_ || t < firstTime_ - 0.01 || t > firstTime_ + 1000) return 0;
    for (int32_t c = 0; c < channels_; ++c) {
        const RowShape::Value& v = s->values[c];
        const uint32_t mantissa = plain_row::ShortValueMantissa(p + v.at, v.layout);
        values[static_cast<size_t>(c) * stride] =
            static_cast<float>(SmallIntegerAsDouble(mantissa) * v.scale);
    }
    time_ = t;
    remark_ = {};
    ++s->hits;
    return s->length;
}

inline uint32_t LogLineReader::ShapeLineLength() const {
    return shape_ ? shape_->lineLength : 0;
}

inline const char* LogLineReader::SplitPlainRow(const char* p, const char* e, const char* readableEnd,
                                                float* values, size_t stride, bool& comma,
                                                const char*& lineEnd) {
    using plain_row::kWindow;
    using plain_row::Masks;
    using plain_row::MasksAt;
    if (readableEnd - p < static_cast<ptrdiff_t>(kWindow)) return nullptr;
    Masks m = MasksAt(p, e);
    // Date, one blank, time: the first two items; the time starts with a byte that is neither
    // blank, ';' nor a quote.
    if (!m.ends) return nullptr;
    const unsigned dateEnd = static_cast<unsigned>(__builtin_ctzll(m.ends));
    const unsigned timeStart = dateEnd + 1;
    if (dateEnd == 0 || p + timeStart >= e || p[dateEnd] != ' ' || ((m.ends >> timeStart) & 1) ||
        p[timeStart] == '"')
        return nullptr;
    const uint64_t afterTime = m.ends >> timeStart;
    if (!afterTime) return nullptr;
    const unsigned timeEnd = timeStart + static_cast<unsigned>(__builtin_ctzll(afterTime));
    if (!((m.semicolons >> timeEnd) & 1)) return nullptr;
    date_ = std::string_view(p, dateEnd);
    timeItem_ = std::string_view(p + timeStart, timeEnd - timeStart);
    // The devices write "hh:nn:ss,zzz".
    comma = timeItem_.size() > 8 && timeItem_[8] == ',';

    // The values, each followed by ';'. An item starting with a blank or a quote is left to the
    // general rule; an empty item (";;") is a value like any other.
    const char* window = p;
    const char* q = p + timeEnd;
    for (int32_t c = 0; c < channels_; ++c) {
        const char* const start = q + 1;
        // A short item and its ';' must lie in the window.
        if (start + 9 > window + kWindow) {
            window = start;
            if (readableEnd - window < static_cast<ptrdiff_t>(kWindow)) return nullptr;
            m = MasksAt(window, e);
        }
        auto at = static_cast<unsigned>(start - window);
        uint64_t rest = m.ends >> at;
        if (!rest) {
            // A long item: once more from its start.
            if (at == 0) return nullptr;
            window = start;
            if (readableEnd - window < static_cast<ptrdiff_t>(kWindow)) return nullptr;
            m = MasksAt(window, e);
            at = 0;
            rest = m.ends;
            if (!rest) return nullptr;
        }
        const auto length = static_cast<unsigned>(__builtin_ctzll(rest));
        if (!((m.semicolons >> (at + length)) & 1)) return nullptr;
        float v;
        if (length > 0 && length <= 8) {
            const unsigned bits = (1u << length) - 1;
            if (!plain_row::ShortPlainNumber(start, length, static_cast<unsigned>(m.other >> at) & bits,
                                             static_cast<unsigned>(m.separators >> at) & bits, v)) {
                if (*start == '"') return nullptr;
                v = ParseLogValue(std::string_view(start, length));
            }
        } else {
            if (length > 0 && *start == '"') return nullptr;
            v = ParseLogValue(std::string_view(start, length));
        }
        values[static_cast<size_t>(c) * stride] = v;
        q = start + length;
    }
    lineEnd = q + 1 < e && (q[1] == '\r' || q[1] == '\n') ? q + 1 : nullptr;
    return q;
}
#else
inline const char* LogLineReader::SplitPlainRow(const char*, const char*, const char*, float*, size_t, bool&,
                                                const char*&) {
    return nullptr;
}
inline size_t LogLineReader::ReadRowOfShape(const char*, const char*, const char*, float*, size_t) {
    return 0;
}
inline void LogLineReader::LearnRowShape(const char*, const char*, const char*) {}
inline uint32_t LogLineReader::ShapeLineLength() const {
    return 0;
}
#endif

inline LogLineReader::Kind LogLineReader::FinishPlainRow(std::string_view line, bool hasComma,
                                                         const char* rest) {
    if (!hasComma) return Kind::Skipped;
    const auto restOffset = static_cast<size_t>(rest - line.data());
    // Nearly every row ends with its last ';': no remark.
    if (restOffset + 1 != line.size()) return FinishRow(line, restOffset);
    time_ = rowTime_.Read(date_, timeItem_);
    if (!haveFirst_)
        SetFirstTime(time_);
    else if (time_ < firstTime_ - 0.01 || time_ > firstTime_ + 1000)
        return Kind::End;
    remark_ = {};
    return Kind::Row;
}

} // namespace dz
