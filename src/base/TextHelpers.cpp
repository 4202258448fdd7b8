#include "base/TextHelpers.h"

#include "base/Conversions.h"
#include "base/Language.h"

#include <cmath>
#include <cstdlib>

namespace dz {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
    return s;
}

namespace {

// Seconds per duration unit and the rows of their names, indexed by unit + 1.
struct DurationUnit {
    double seconds;
    text::Id plural;
    text::Id singular;
};
constexpr DurationUnit Units[] = {
    {1, text::Seconds, text::OneSecond},  // -1: seconds with one decimal
    {1, text::Seconds, text::OneSecond},  // 0: whole seconds
    {60, text::Minutes, text::OneMinute}, // 1: minutes
    {3600, text::Hours, text::OneHour},   // 2: hours
    {86400, text::Days, text::OneDay},    // 3: days
};

const DurationUnit& UnitOf(int u) {
    return Units[u < -1 ? 0 : u > 3 ? 4 : u + 1];
}

// One of the six fixed-position numbers of "yyyy-mm-dd hh:nn:ss" (1-based start).
int FieldOf(std::string_view s, size_t start, size_t length) {
    const std::string_view field = start - 1 < s.size() ? s.substr(start - 1, length) : std::string_view();
    return StrToInt(field);
}

} // namespace

std::string ZeroPad(int n, int width) {
    // The sign stays in front of the zeros ("-05", not "0-5").
    const bool negative = n < 0;
    std::string digits = std::to_string(n);
    if (negative) digits.erase(0, 1);
    const int minDigits = width - (negative ? 1 : 0);
    if (static_cast<int>(digits.size()) < minDigits)
        digits.insert(0, static_cast<size_t>(minDigits) - digits.size(), '0');
    return negative ? "-" + digits : digits;
}

std::string FormatValue(double x, const FormatSettings& fs) {
    const double a = std::fabs(x);
    const int decimals = a < 1 ? 3 : a < 10 ? 2 : a < 100 ? 1 : 0;
    return FormatFixed(x, decimals, fs.DecimalSeparator);
}

std::string PartText(int unit, double value, const FormatSettings& fs) {
    const DurationUnit& u = UnitOf(unit);
    if (std::fabs(value) < 0.01) return "";
    if (std::fabs(value - 1) < 0.01) return Text(u.singular);
    if (unit == -1) return FormatFloat("0.0", value, fs.DecimalSeparator) + " " + Text(u.plural);
    // Halves to even; a value without an integer (NaN, beyond Int64) is shown as it is instead
    // of failing inside a text.
    std::string number;
    if (std::fabs(value) < 9.2e18)
        number = std::to_string(Round(value));
    else
        number = FloatToStr(value, fs.DecimalSeparator);
    return number + " " + Text(u.plural);
}

std::string FormatDuration(double days, const FormatSettings& fs) {
    const double s = days * SecsPerDay;
    int a = -1, b = -1;
    if (s > 86400)
        a = 3, b = 2;
    else if (s > 3600)
        a = 2, b = 1;
    else if (s > 300)
        a = 1, b = 0;
    else if (s > 60)
        a = 1, b = -1;
    if (a == b) return PartText(a, s, fs);
    const double major = UnitOf(a).seconds;
    double n = std::trunc(s / major);
    // The minor unit as it is shown: whole units, or seconds to a tenth. What rounds up to a whole
    // major unit is carried into it ("one hour", not "59 Minutes 60 Seconds"), and what rounds to
    // nothing is left out.
    const double minorSeconds = UnitOf(b).seconds;
    double minor = (s - n * major) / minorSeconds;
    if (!std::isfinite(minor)) return std::string(Trim(PartText(a, n, fs) + " " + PartText(b, minor, fs)));
    minor = b == -1 ? std::strtod(FormatFloat("0.0", minor, '.').c_str(), nullptr)
                    : static_cast<double>(Round(minor));
    if (minor * minorSeconds >= major) {
        n += 1;
        minor = 0;
    }
    // A whole larger unit reads as that unit: 60 minutes are "one hour", 24 hours "one day".
    if (minor == 0 && a < 3 && n * major == UnitOf(a + 1).seconds) return PartText(a + 1, 1, fs);
    return std::string(
        Trim(PartText(a, n, fs) + " " + (minor != 0 ? PartText(b, minor, fs) : std::string())));
}

std::string DateTimeToText(TDateTime t) {
    const DateTimeParts p = DecodeDateTime(t);
    return ZeroPad(p.Year, 4) + "-" + ZeroPad(p.Month, 2) + "-" + ZeroPad(p.Day, 2) + " " +
           ZeroPad(p.Hour, 2) + ":" + ZeroPad(p.Minute, 2) + ":" + ZeroPad(p.Second, 2);
}

TDateTime TextToDateTime(std::string_view s) {
    const int year = FieldOf(s, 1, 4), month = FieldOf(s, 6, 2), day = FieldOf(s, 9, 2);
    const int hour = FieldOf(s, 12, 2), minute = FieldOf(s, 15, 2), second = FieldOf(s, 18, 2);
    // Composed with the sign convention, so that dates before 1899-12-30 keep their time of day.
    return ComposeDateTime(EncodeDate(year, month, day), EncodeTime(hour, minute, second, 0));
}

std::string DefaultDateTimeText(TDateTime t, const FormatSettings& fs) {
    return DateTimeToStr(t, fs);
}

size_t Utf8SequenceLength(std::string_view s) {
    const auto at = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char c = at(0);
    if (c < 0x80) return 1;
    size_t n;
    unsigned char lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    if (s.size() < n || at(1) < lo || at(1) > hi) return 0;
    for (size_t i = 2; i < n; ++i)
        if (at(i) < 0x80 || at(i) > 0xBF) return 0;
    return n;
}

std::string ReadableBytes(std::string_view bytes) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size());
    while (!bytes.empty()) {
        const size_t n = Utf8SequenceLength(bytes);
        if (n > 0) {
            out.append(bytes.substr(0, n));
            bytes.remove_prefix(n);
            continue;
        }
        const auto c = static_cast<unsigned char>(bytes.front());
        out += "\\x";
        out += hex[c >> 4];
        out += hex[c & 15];
        bytes.remove_prefix(1);
    }
    return out;
}

std::string ReadableName(std::string_view bytes) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : ReadableBytes(bytes)) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u != 0x7F) {
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            out += "\\x";
            out += hex[u >> 4];
            out += hex[u & 15];
        }
    }
    return out;
}

std::string UpperCase(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return r;
}

std::string LowerCase(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return r;
}

} // namespace dz
