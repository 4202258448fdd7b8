// Rounding, integer texts and string lists. The float texts are in RtlFloat.cpp, the date texts
// in RtlDates.cpp.
#include "base/Conversions.h"

#include "base/Errors.h"

#include <cmath>
#include <limits>

namespace dz {

namespace {

constexpr const char* InvalidOpMessage = "Invalid floating point operation";

[[noreturn]] void ThrowInvalidInteger(std::string_view s) {
    throw EConvertError("\"" + std::string(s) + "\" is an invalid integer");
}

// The integer reader of the run-time library: blanks and tabs, one sign, a base prefix
// ('$', 'x', 'X', '0x', '0X' hex, '&' octal, '%' binary), digits up to the end or a NUL.
// Decimal text must fit Int64 (with the sign); hex, octal and binary may use all 64 bits.
bool ParseInt64(std::string_view s, int64_t& value) {
    value = 0;
    // Longer texts never convert: the library reads them through a 255-character string.
    if (s.empty() || s.size() > 255) return false;
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    unsigned base = 10;
    if (i < s.size()) {
        switch (s[i]) {
        case '$':
        case 'x':
        case 'X':
            base = 16, ++i;
            break;
        case '%':
            base = 2, ++i;
            break;
        case '&':
            base = 8, ++i;
            break;
        case '0':
            if (i + 1 < s.size() && (s[i + 1] == 'x' || s[i + 1] == 'X')) base = 16, i += 2;
            break;
        default:
            break;
        }
    }
    // Leading zeros go, but never the last character.
    while (i + 1 < s.size() && s[i] == '0') ++i;
    if (i >= s.size()) return false;
    if (s[i] == '\0') {
        // A NUL right after a zero ends a valid number ("0\0"), otherwise nothing was read.
        if (i > 0 && s[i - 1] == '0') return true;
        return false;
    }
    const uint64_t maxValue = base == 10 ? uint64_t(std::numeric_limits<int64_t>::max()) + (negative ? 1 : 0)
                                         : std::numeric_limits<uint64_t>::max();
    const uint64_t maxPrev = std::numeric_limits<uint64_t>::max() / base;
    uint64_t acc = 0;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        unsigned digit;
        if (c >= '0' && c <= '9')
            digit = unsigned(c - '0');
        else if (c >= 'A' && c <= 'F')
            digit = unsigned(c - 'A' + 10);
        else if (c >= 'a' && c <= 'f')
            digit = unsigned(c - 'a' + 10);
        else if (c == '\0')
            break;
        else
            return false;
        if (digit >= base || acc > maxPrev) return false;
        const uint64_t next = acc * base;
        if (maxValue - digit < next) return false;
        acc = next + digit;
    }
    const uint64_t result = negative ? uint64_t(0) - acc : acc;
    value = static_cast<int64_t>(result);
    return true;
}

} // namespace

int64_t Round(double x) {
    // -2^63 <= x < 2^63; NaN fails both comparisons.
    if (!(x >= -9223372036854775808.0 && x < 9223372036854775808.0)) throw EInvalidOp(InvalidOpMessage);
    if (std::fabs(x) >= 4503599627370496.0) return static_cast<int64_t>(x); // 2^52: already whole
    const double f = std::floor(x);
    const double diff = x - f; // exact in this range
    double r = f;
    if (diff > 0.5)
        r = f + 1;
    else if (diff == 0.5)
        r = std::fmod(f, 2.0) == 0 ? f : f + 1;
    return static_cast<int64_t>(r);
}

int32_t RoundClamped(double x) {
    if (std::isnan(x)) return 0;
    if (x < -2147483648.0) x = -2147483648.0;
    if (x > 2147483647.0) x = 2147483647.0;
    return static_cast<int32_t>(Round(x));
}

int64_t StrToInt64(std::string_view s) {
    int64_t v;
    if (!ParseInt64(s, v)) ThrowInvalidInteger(s);
    return v;
}

bool TryStrToInt(std::string_view s, int32_t& value) {
    int64_t v;
    if (!ParseInt64(s, v)) return false;
    // Parsed in 64 bits and cut to 32 like the 64-bit library: "4294967296" gives 0.
    value = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
    return true;
}

int32_t StrToInt(std::string_view s) {
    int32_t v;
    if (!TryStrToInt(s, v)) ThrowInvalidInteger(s);
    return v;
}

// ---------------------------------------------------------------------------------------------
// String lists

namespace {

constexpr char QuoteChar = '"';

bool IsBlank(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}

// Reads a quoted item starting at s[i] == '"'; doubled quotes stand for one. An item without
// its closing quote runs to the end of the text. Returns the position after the closing quote.
size_t ReadQuoted(std::string_view s, size_t i, std::string& item) {
    size_t j = i + 1;
    while (j < s.size()) {
        if (s[j] == QuoteChar) {
            if (j + 1 < s.size() && s[j + 1] == QuoteChar) {
                item += QuoteChar;
                j += 2;
                continue;
            }
            break;
        }
        item += s[j++];
    }
    return j + 1;
}

} // namespace

std::vector<std::string> DelimitedTextSplit(std::string_view s, char delimiter, bool strictDelimiter) {
    std::vector<std::string> items;
    size_t i = 0;
    bool notFirst = false;
    while (i < s.size()) {
        if (notFirst && i < s.size() && s[i] == delimiter) ++i;
        if (!strictDelimiter)
            while (i < s.size() && IsBlank(s[i])) ++i;
        if (i < s.size()) {
            std::string item;
            if (s[i] == QuoteChar) {
                i = ReadQuoted(s, i, item);
            } else {
                size_t j = i;
                if (strictDelimiter)
                    while (j < s.size() && s[j] != delimiter) ++j;
                else
                    while (j < s.size() && !IsBlank(s[j]) && s[j] != delimiter) ++j;
                item.assign(s.substr(i, j - i));
                i = j;
            }
            items.push_back(std::move(item));
        } else if (notFirst) {
            items.emplace_back(); // a delimiter at the very end ends an empty item
        }
        if (!strictDelimiter)
            while (i < s.size() && IsBlank(s[i])) ++i;
        notFirst = true;
    }
    return items;
}

std::vector<std::string> CommaTextSplit(std::string_view s) {
    return DelimitedTextSplit(s, ',', false);
}

std::string CommaTextJoin(const std::vector<std::string>& items, char delimiter) {
    std::string out;
    for (size_t k = 0; k < items.size(); ++k) {
        const std::string& item = items[k];
        bool quote = false;
        for (char c : item)
            if (IsBlank(c) || c == QuoteChar || c == delimiter) {
                quote = true;
                break;
            }
        if (quote) {
            out += QuoteChar;
            for (char c : item) {
                if (c == QuoteChar) out += QuoteChar;
                out += c;
            }
            out += QuoteChar;
        } else {
            out += item;
        }
        if (k + 1 < items.size()) out += delimiter;
    }
    // A single empty item would vanish on reading; it is written as "".
    if (out.empty() && items.size() == 1) out = "\"\"";
    return out;
}

} // namespace dz
