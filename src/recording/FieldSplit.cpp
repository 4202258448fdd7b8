#include "recording/FieldSplit.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace dz {

namespace {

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

} // namespace

bool FieldCursor::Next(std::string_view& item, std::string& scratch) {
    if (done_) return false;
    const std::string_view line = line_;
    const size_t n = line.size();
    size_t i = pos_;
    if (!first_ && i < n && line[i] == sep_) ++i;
    while (i < n && IsBlank(line[i])) ++i;
    if (i >= n) {
        done_ = true;
        pos_ = n;
        if (first_) return false; // an empty line gives no item
        item = {};
        return true;
    }
    if (line[i] == '"') {
        size_t start = ++i;
        bool doubled = false;
        while (i < n) {
            if (line[i] == '"') {
                if (i + 1 < n && line[i + 1] == '"') {
                    doubled = true;
                    i += 2;
                    continue;
                }
                break;
            }
            ++i;
        }
        std::string_view raw = line.substr(start, i - start);
        if (i < n) ++i; // the closing quote; without one the item ends with the line
        if (!doubled) {
            item = raw;
        } else {
            scratch.clear();
            for (size_t k = 0; k < raw.size(); ++k) {
                scratch.push_back(raw[k]);
                if (raw[k] == '"' && k + 1 < raw.size() && raw[k + 1] == '"') ++k;
            }
            item = scratch;
        }
    } else {
        size_t start = i;
        while (i < n && !IsBlank(line[i]) && line[i] != sep_) ++i;
        item = line.substr(start, i - start);
    }
    first_ = false;
    while (i < n && IsBlank(line[i])) ++i;
    if (i >= n) done_ = true;
    pos_ = i;
    return true;
}

const std::vector<std::string_view>& FieldSplitter::Split(std::string_view line, char sep, size_t maxItems) {
    items_.clear();
    truncated_ = false;
    size_t unquotedUsed = 0;
    FieldCursor cursor(line, sep);
    std::string_view item;
    while (items_.size() < maxItems && cursor.Next(item, scratch_)) {
        if (item.data() == scratch_.data() && !scratch_.empty()) {
            // Undone quotes live in scratch; keep a copy that outlives the next item.
            if (unquotedUsed == unquoted_.size()) unquoted_.emplace_back();
            std::string& s = unquoted_[unquotedUsed++];
            s.assign(item);
            item = s;
        }
        items_.push_back(item);
    }
    rest_ = cursor.Position();
    truncated_ = !cursor.AtEnd() && items_.size() >= maxItems;
    return items_;
}

bool SplitUnquotedRow(std::string_view line, const char* readableEnd, size_t maxItems, std::string_view* out,
                      size_t& count, size_t& rest) {
    const char* const p = line.data();
    const char* const e = p + line.size();
    const char* q = p;
    count = 0;
    bool first = true;
    while (count < maxItems) {
        if (!first && q < e && *q == ';') ++q;
        while (q < e && IsBlank(*q)) ++q;
        if (q >= e) {
            if (!first) out[count++] = {};
            break;
        }
        if (*q == '"') return false;
        const char* start = q;
        q = RowItemEnd(q, e, readableEnd);
        out[count++] = std::string_view(start, static_cast<size_t>(q - start));
        first = false;
        while (q < e && IsBlank(*q)) ++q;
        if (q >= e) break;
    }
    rest = static_cast<size_t>(q - p);
    return true;
}

std::vector<std::string> SplitFields(std::string_view line, char separator) {
    FieldSplitter s;
    const auto& items = s.Split(line, separator);
    return {items.begin(), items.end()};
}

} // namespace dz
