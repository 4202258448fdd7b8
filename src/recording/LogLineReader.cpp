#include "recording/LogLineReader.h"

#include "base/TextHelpers.h"
#include "recording/RowSplit.h"

#include <algorithm>

namespace dz {

LogLineReader::Kind LogLineReader::Read(std::string_view line, bool hasComma, const char* readableEnd,
                                        float* values, size_t stride) {
    if (line.size() >= 2 && line[0] == '#') {
        const char kind = line[1];
        return kind == 'C' || kind == 'R' || kind == 'T' ? Kind::Description : Kind::End;
    }
    if (!hasComma) return Kind::Skipped;
    if (line[0] < '0' || line[0] > '9') return Kind::End;
    const size_t needed = static_cast<size_t>(channels_) + 2;
    const std::string_view* items = rowItems_.data();
    size_t count = 0, rest = 0;
    if (!SplitUnquotedRow(line, readableEnd, needed, rowItems_.data(), count, rest)) {
        // Quotes: the general rule.
        const auto& split = splitter_.Split(line, ';', needed);
        items = split.data();
        count = split.size();
        rest = splitter_.RestOffset();
    }
    if (count < needed) return Kind::End;
    date_ = items[0];
    timeItem_ = items[1];
    for (int32_t c = 0; c < channels_; ++c)
        values[static_cast<size_t>(c) * stride] = ParseLogValue(items[static_cast<size_t>(c) + 2]);
    return FinishRow(line, rest);
}

LogLineReader::Kind LogLineReader::FinishRow(std::string_view line, size_t rest) {
    time_ = rowTime_.Read(date_, timeItem_);
    if (!haveFirst_)
        SetFirstTime(time_);
    else if (time_ < firstTime_ - 0.01 || time_ > firstTime_ + 1000)
        return Kind::End;
    ReadRemark(line, rest);
    return Kind::Row;
}

void LogLineReader::ReadRemark(std::string_view line, size_t rest) {
    // Every further item followed by a blank, then trimmed. Only separators and blanks left (the
    // devices end every row with ';') make no remark.
    remark_ = {};
    size_t k = rest;
    while (k < line.size() && (line[k] == ';' || static_cast<unsigned char>(line[k]) <= 32)) ++k;
    if (k >= line.size()) return;
    FieldCursor cursor(line, ';', rest, false);
    std::string_view item;
    if (!cursor.Next(item, scratch_)) return;
    if (cursor.AtEnd()) {
        // One item: the remark is a part of the line (or of the scratch), no copy needed.
        remark_ = Trim(item);
        return;
    }
    remarkText_.assign(item);
    remarkText_.push_back(' ');
    while (cursor.Next(item, scratch_)) {
        remarkText_.append(item);
        remarkText_.push_back(' ');
    }
    remark_ = Trim(remarkText_);
}

#ifdef __SSE2__
void LogLineReader::LearnRowShape(const char* p, const char* eol, const char* e) {
    if (!shape_) shape_ = std::make_unique<RowShape>();
    RowShape& s = *shape_;
    // A shape that read fewer rows than it missed since it was learnt is learnt anew only now and
    // then: rows whose shape keeps changing are not worth learning each.
    if (s.chunks) {
        ++s.misses;
        if (s.hits < s.misses && s.misses % 64 != 0) return;
    }
    s.chunks = 0;
    s.hits = s.misses = 0;
    if (channels_ > static_cast<int32_t>(RowShape::kValues)) return;

    const auto lineLength = static_cast<size_t>(eol - p);
    size_t length = lineLength + 1;
    bool crOnly = false;
    if (*eol == '\r') {
        if (eol + 1 < e && eol[1] == '\n')
            ++length;
        else
            crOnly = true;
    } else if (*eol != '\n') {
        return;
    }
    if (length > 16 * RowShape::kChunks) return;

    // The bytes: 1 must be the same, 2 must be a digit, 0 do not count.
    uint8_t kind[16 * RowShape::kChunks] = {};
    std::fill_n(kind, length, uint8_t{1});
    const auto isDigit = [](char c) { return static_cast<unsigned>(c - '0') < 10; };
    // Items end at a blank or ';'.
    const auto itemEnd = [&](size_t k) {
        for (; k < lineLength; ++k) {
            const auto c = static_cast<unsigned char>(p[k]);
            if (c <= 32 || c == ';') break;
        }
        return k;
    };
    // "date time;" - the date stays as it is.
    const size_t dateEnd = itemEnd(0);
    if (dateEnd == 0 || dateEnd >= lineLength || p[dateEnd] != ' ') return;
    const size_t timeAt = dateEnd + 1;
    const size_t timeEnd = itemEnd(timeAt);
    if (timeEnd >= lineLength || p[timeEnd] != ';') return;
    uint64_t ms;
    if (!RowTimeReader::DeviceTimeOfDay(std::string_view(p + timeAt, timeEnd - timeAt), ms)) return;
    for (size_t k = timeAt; k < timeEnd; ++k)
        if (isDigit(p[k])) kind[k] = 2;
    // The values, each followed by ';', the last ';' ending the line.
    size_t q = timeEnd;
    for (int32_t c = 0; c < channels_; ++c) {
        const size_t at = q + 1;
        const size_t end = itemEnd(at);
        const size_t n = end - at;
        if (end >= lineLength || p[end] != ';' || n == 0 || n > 8) return;
        // ShortPlainNumber's form: an optional '-', digits, at most one ',' or '.'.
        const bool negative = p[at] == '-';
        int separator = -1;
        size_t digits = 0;
        for (size_t k = at + (negative ? 1 : 0); k < end; ++k) {
            if (isDigit(p[k])) {
                kind[k] = 2;
                ++digits;
            } else if ((p[k] == ',' || p[k] == '.') && separator < 0) {
                separator = static_cast<int>(k - at);
            } else {
                return;
            }
        }
        if (digits == 0) return;
        RowShape::Value& v = s.values[c];
        v.at = static_cast<unsigned>(at);
        v.layout = plain_row::LayoutOf(static_cast<unsigned>(n), separator, negative);
        // (-m) * s is -(m * s) exactly.
        v.scale = ShortDecimalScale(v.layout.decimals) * (negative ? -1.0 : 1.0);
        q = end;
    }
    if (q + 1 != lineLength) return;

    const size_t chunks = (length + 15) / 16;
    for (size_t k = 0; k < chunks; ++k) {
        alignas(16) uint8_t same[16], digit[16];
        uint16_t counted = 0;
        for (size_t j = 0; j < 16; ++j) {
            const uint8_t what = kind[16 * k + j];
            same[j] = what == 1 ? 0xFF : 0;
            digit[j] = what == 2 ? 0xFF : 0;
            if (what) counted = static_cast<uint16_t>(counted | (1u << j));
        }
        alignas(16) char bytes[16] = {};
        const size_t from = 16 * k;
        std::memcpy(bytes, p + from, std::min<size_t>(16, length - from));
        s.bytes[k] = _mm_load_si128(reinterpret_cast<const __m128i*>(bytes));
        s.same[k] = _mm_load_si128(reinterpret_cast<const __m128i*>(same));
        s.digit[k] = _mm_load_si128(reinterpret_cast<const __m128i*>(digit));
        s.counted[k] = counted;
    }
    s.length = static_cast<unsigned>(length);
    s.lineLength = static_cast<unsigned>(lineLength);
    s.crOnly = crOnly;
    s.timeAt = static_cast<unsigned>(timeAt);
    s.timeLength = static_cast<unsigned>(timeEnd - timeAt);
    s.date = rowTime_.LastDate();
    s.chunks = static_cast<unsigned>(chunks);
}
#endif

} // namespace dz
