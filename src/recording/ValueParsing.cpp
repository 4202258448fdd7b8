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

} // namespace

float ParseFilteredValue(std::string_view s) {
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
