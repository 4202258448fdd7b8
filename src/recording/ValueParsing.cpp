#include "recording/ValueParsing.h"

#include "base/Conversions.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <fast_float/fast_float.h>

namespace dz {

namespace {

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

// A number of the devices' form fills the item: an optional '-', digits, at most one ','.
// fast_float reads it correctly rounded, as the rule reads it once the ',' is a '.'. An "inf" or
// "nan" it also takes is no number of the rule, nor is a double that overflowed: both go the
// filtered way.
bool ReadPlainForm(const char* p, const char* e, double& out) {
    const auto res =
        fast_float::from_chars_advanced(p, e, out, fast_float::parse_options(fast_float::chars_format::fixed, ','));
    return res.ec == std::errc() && res.ptr == e && std::isfinite(out);
}

// The rule itself: the characters kept, then a well-formed number read or 0. False when there is
// no number (the value is 0 then, as the rule has it); an overflow reads as infinity.
bool ReadFiltered(std::string_view item, double& out) {
    char small[64];
    std::string big;
    char* kept = small;
    if (item.size() > sizeof small) {
        big.resize(item.size());
        kept = big.data();
    }
    char* w = kept;
    for (const char c : item) {
        if ((c >= '0' && c <= '9') || c == '-' || c == '.')
            *w++ = c;
        else if (c == ',')
            *w++ = '.';
    }
    // Well-formed: an optional leading '-', digits with at most one '.', at least one digit.
    const char* q = kept;
    if (q < w && *q == '-') ++q;
    bool digit = false, point = false;
    for (; q < w; ++q) {
        if (*q >= '0' && *q <= '9')
            digit = true;
        else if (*q == '.' && !point)
            point = true;
        else
            return false;
    }
    if (!digit) return false;
    const auto res = fast_float::from_chars(kept, w, out, fast_float::chars_format::fixed);
    return res.ec == std::errc() && res.ptr == w;
}

} // namespace

bool ReadLogValue(std::string_view item, float& value) {
    const char* const e = item.data() + item.size();
    double d;
    if (!ReadPlainForm(item.data(), e, d) && !ReadFiltered(item, d)) {
        value = 0;
        return true;
    }
    // Beyond the largest float by less than half its last step, a number still rounds to it.
    constexpr double kFloatOverflow = 0x1.ffffffp+127; // 2^128 - 2^103
    const double magnitude = std::fabs(d);
    if (!(magnitude < kFloatOverflow)) {
        value = 0;
        return false;
    }
    value = magnitude > FLT_MAX ? (d < 0 ? -FLT_MAX : FLT_MAX) : static_cast<float>(d);
    return true;
}

void RowTimeReader::ReadDate(std::string_view date) {
    int32_t day = ReadPosition(Copy(date, 1, 2));
    int32_t month = ReadPosition(Copy(date, 4, 2));
    int32_t year = ReadPosition(Copy(date, 7, 4));
    TDateTime d;
    if (!TryEncodeDate(year, month, day, d)) d = EncodeDate(year, month, day); // raises the error
    lastDateText_.assign(date);
    lastDate_ = d;
    haveLastDate_ = true;
}

TDateTime RowTimeReader::ReadTimePositions(std::string_view time) const {
    int32_t hour = ReadPosition(Copy(time, 1, 2));
    int32_t minute = ReadPosition(Copy(time, 4, 2));
    int32_t second = ReadPosition(Copy(time, 7, 2));
    int32_t tenth = ReadPosition(Copy(time, 10, 1));
    TDateTime t;
    if (!TryEncodeTime(hour, minute, second, tenth * 100, t))
        t = EncodeTime(hour, minute, second, tenth * 100);
    return ComposeDateTime(lastDate_, t);
}

} // namespace dz
