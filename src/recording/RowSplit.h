#pragma once
// The field rule of FieldSplit.h for the rows of a log that carry no quotes - nearly all of them -
// without storing anything. It runs for every row of logs with millions of them, so it is defined
// here for the reader's loop to inline.
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <cstddef>
#include <string_view>

namespace dz {

namespace row_split {

inline bool IsBlank(char c) {
    return static_cast<unsigned char>(c) <= 32;
}

// End of an unquoted row item: the first blank or ';' in [q, e). Bytes up to `readable` may be
// looked at.
inline const char* RowItemEnd(const char* q, const char* e, const char* readable) {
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
    while (q < e && !IsBlank(*q) && *q != ';') ++q;
    return q;
}

} // namespace row_split

// The first items (at most `maxItems`) of a row of ';'-separated items go into `out`, their
// number into `count`, and `rest` tells where the walk stopped, as FieldSplitter::RestOffset
// does. False as soon as a quoted item comes up; the caller then splits with FieldSplitter. Bytes
// from the line's start up to `readableEnd` (not before the line's end) may be read, so items are
// scanned 16 bytes at a time.
inline bool SplitUnquotedRow(std::string_view line, const char* readableEnd, size_t maxItems,
                             std::string_view* out, size_t& count, size_t& rest) {
    const char* const p = line.data();
    const char* const e = p + line.size();
    const char* q = p;
    count = 0;
    bool first = true;
    while (count < maxItems) {
        if (!first && q < e && *q == ';') ++q;
        while (q < e && row_split::IsBlank(*q)) ++q;
        if (q >= e) {
            if (!first) out[count++] = {};
            break;
        }
        if (*q == '"') return false;
        const char* start = q;
        q = row_split::RowItemEnd(q, e, readableEnd);
        out[count++] = std::string_view(start, static_cast<size_t>(q - start));
        first = false;
        while (q < e && row_split::IsBlank(*q)) ++q;
        if (q >= e) break;
    }
    rest = static_cast<size_t>(q - p);
    return true;
}

} // namespace dz
