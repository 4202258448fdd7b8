// Float texts with the roundings the program's texts have always had. std::to_chars gives correctly rounded
// digits (ties to even); exact ties are detected from the binary value and rounded the way
// each function needs, so every result follows from the exact value of the double.
#include "base/Conversions.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <fast_float/fast_float.h>
#include <limits>

namespace dz {

namespace {

enum class RoundMode { HalfUp, HalfEven }; // HalfUp: halves away from zero

// A short digit string without heap use (formatting runs once per value when a log is saved).
class DigitString {
public:
    DigitString() = default;
    DigitString(size_t n, char c) { resize(n, c); }
    size_t size() const { return n_; }
    bool empty() const { return n_ == 0; }
    char& operator[](size_t i) { return d_[i]; }
    char operator[](size_t i) const { return d_[i]; }
    char back() const { return d_[n_ - 1]; }
    void pop_back() { --n_; }
    void clear() { n_ = 0; }
    void push_back(char c) {
        if (n_ < Capacity) d_[n_++] = c;
    }
    void resize(size_t n, char c = '0') {
        n = std::min(n, Capacity);
        for (size_t i = n_; i < n; ++i) d_[i] = c;
        n_ = n;
    }
    void insert_front(char c) {
        if (n_ < Capacity) ++n_;
        for (size_t i = n_ - 1; i > 0; --i) d_[i] = d_[i - 1];
        d_[0] = c;
    }
    bool allZero() const {
        for (size_t i = 0; i < n_; ++i)
            if (d_[i] != '0') return false;
        return true;
    }
    operator std::string_view() const { return {d_, n_}; }
    std::string str() const { return {d_, n_}; }

private:
    static constexpr size_t Capacity = 40; // at most 22 significant digits are ever asked for
    char d_[Capacity];
    size_t n_ = 0;
};

// Significant digits of a non-negative value: value = d[0].d[1]d[2]... × 10^exp.
struct Digits {
    DigitString d;
    int exp = 0;
};

// Is 2·ax·10^p an odd integer, i.e. does ax lie exactly halfway at the p-th decimal place?
bool IsHalfway(double ax, int p) {
    if (!(ax > 0) || !std::isfinite(ax)) return false;
    int e2;
    const double m = std::frexp(ax, &e2);
    uint64_t mi = static_cast<uint64_t>(std::ldexp(m, 53));
    e2 -= 53;
    const int tz = std::countr_zero(mi);
    mi >>= tz;
    e2 += tz; // ax = mi · 2^e2 with mi odd
    if (p >= 0) return e2 == -p - 1;
    const int q = -p;
    if (q > 22 || e2 != q - 1) return false; // 5^23 > 2^53 > mi
    uint64_t pow5 = 1;
    for (int k = 0; k < q; ++k) pow5 *= 5;
    return mi % pow5 == 0;
}

// Adds one unit in the last place of a digit string; true when it overflowed ("99" -> "00").
template <class String> bool Increment(String& d) {
    for (size_t k = d.size(); k-- > 0;) {
        if (d[k] != '9') {
            ++d[k];
            return false;
        }
        d[k] = '0';
    }
    return true;
}

Digits ParseScientific(const char* first, const char* last) {
    Digits r;
    const char* p = first;
    for (; p != last && *p != 'e'; ++p)
        if (*p != '.') r.d.push_back(*p);
    if (p != last) std::from_chars(p + 1 + (p[1] == '+'), last, r.exp);
    return r;
}

// ax (finite, > 0) rounded to n >= 1 significant digits.
Digits SigDigits(double ax, int n, RoundMode mode) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, ax, std::chars_format::scientific, n - 1);
    Digits r = ParseScientific(buf, res.ptr);
    if (!IsHalfway(ax, n - 1 - r.exp)) return r;
    // An exact tie: the value has n+1 digits, the last one a 5.
    res = std::to_chars(buf, buf + sizeof buf, ax, std::chars_format::scientific, n);
    Digits exact = ParseScientific(buf, res.ptr);
    exact.d.pop_back();
    const bool up = mode == RoundMode::HalfUp || (exact.d.back() - '0') % 2 == 1;
    if (up && Increment(exact.d)) {
        exact.d.insert_front('1');
        exact.d.pop_back();
        ++exact.exp;
    }
    return exact;
}

// The shortest digits that read back as ax (finite, > 0).
Digits ShortestDigits(double ax) {
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, ax, std::chars_format::scientific);
    return ParseScientific(buf, res.ptr);
}

// Rounding half up to `keep` significant digits gives the same from the shortest digits as from
// the 17-digit form when at most 14 digits are kept and the shortest digits do not end in a 5
// right after the kept ones: a decimal of 15 digits or fewer between the two forms would itself
// read back as the double and be shorter, and the two forms differ by less than 12 units of the
// 17th digit. Much faster than producing the 17 digits.
bool ShortestRoundsLike17(const Digits& shortest, int keep) {
    if (keep > 14) return false;
    return keep < 0 || !(static_cast<int>(shortest.d.size()) == keep + 1 && shortest.d.back() == '5');
}

// ax (finite, >= 0) with `decimals` decimals: "123.456" (no point when decimals is 0).
std::string FixedDigits(double ax, int decimals, RoundMode mode) {
    std::string buf(330 + static_cast<size_t>(decimals), '\0');
    const bool tie = IsHalfway(ax, decimals);
    auto res = std::to_chars(buf.data(), buf.data() + buf.size(), ax, std::chars_format::fixed,
                             tie ? decimals + 1 : decimals);
    buf.resize(static_cast<size_t>(res.ptr - buf.data()));
    if (!tie) return buf;
    buf.pop_back();                    // the 5
    if (decimals == 0) buf.pop_back(); // the point
    std::string digits;
    for (char c : buf)
        if (c != '.') digits += c;
    const bool up = mode == RoundMode::HalfUp || (digits.back() - '0') % 2 == 1;
    if (up && Increment(digits)) digits.insert(digits.begin(), '1');
    if (decimals > 0) digits.insert(digits.end() - decimals, '.');
    return digits;
}

// Rounds the digit string half up so that it keeps `keep` digits (keep may be <= 0: then the
// value becomes one unit of the first dropped place or zero). Returns false for zero.
bool RoundDigitsHalfUp(Digits& v, int keep) {
    if (keep >= static_cast<int>(v.d.size())) return true;
    if (keep < 0) {
        v.d.clear();
        return false;
    }
    const bool up = v.d[static_cast<size_t>(keep)] >= '5';
    v.d.resize(static_cast<size_t>(keep));
    if (up) {
        if (Increment(v.d) || keep == 0) {
            v.d.insert_front('1');
            if (keep > 0) v.d.pop_back();
            ++v.exp;
        }
    }
    if (v.d.empty() || v.d.allZero()) {
        v.d.clear();
        return false;
    }
    return true;
}

// Plain text of the digits with `decimals` decimals, zeros where the digits end.
std::string DigitsToFixed(const Digits& v, int decimals) {
    const int n = static_cast<int>(v.d.size());
    const int intDigits = v.exp + 1;
    auto digitAt = [&](int k) { return k >= 0 && k < n ? v.d[static_cast<size_t>(k)] : '0'; };
    std::string out;
    if (intDigits <= 0) out = "0";
    for (int k = 0; k < intDigits; ++k) out += digitAt(k);
    if (decimals > 0) {
        out += '.';
        for (int k = 0; k < decimals; ++k) out += digitAt(intDigits + k);
    }
    return out;
}

std::string NonFiniteText(double x) {
    if (std::isnan(x)) return "Nan";
    return x < 0 ? "-Inf" : "Inf";
}

// FloatToStrF(x, ffGeneral, precision): `precision` significant digits half up, trailing zeros
// removed, plain for exponents -5 .. precision-1, else d.dddE[-]e.
std::string GeneralText(double x, int precision, char decimalSeparator) {
    if (!std::isfinite(x)) return NonFiniteText(x);
    if (x == 0) return "0";
    Digits v = SigDigits(std::fabs(x), precision, RoundMode::HalfUp);
    while (v.d.size() > 1 && v.d.back() == '0') v.d.pop_back();
    std::string out = x < 0 ? "-" : "";
    const int e = v.exp;
    const int n = static_cast<int>(v.d.size());
    if (e >= -5 && e <= precision - 1) {
        if (e >= 0) {
            if (n <= e + 1) {
                out += std::string_view(v.d);
                out.append(static_cast<size_t>(e + 1 - n), '0');
            } else {
                const std::string_view d = v.d;
                out += d.substr(0, static_cast<size_t>(e + 1));
                out += decimalSeparator;
                out += d.substr(static_cast<size_t>(e + 1));
            }
        } else {
            out += '0';
            out += decimalSeparator;
            out.append(static_cast<size_t>(-e - 1), '0');
            out += std::string_view(v.d);
        }
        return out;
    }
    out += v.d[0];
    if (n > 1) {
        out += decimalSeparator;
        out += std::string_view(v.d).substr(1);
    }
    out += 'E';
    if (e < 0) out += '-';
    out += std::to_string(std::abs(e));
    return out;
}

// Mantissa with 15 significant digits and a 3-digit exponent: "1.15000000000000E+001".
std::string Exponent15(double ax, char decimalSeparator) {
    Digits v;
    if (ax == 0)
        v = {DigitString(15, '0'), 0};
    else
        v = SigDigits(ax, 15, RoundMode::HalfUp);
    std::string out;
    out += v.d[0];
    out += decimalSeparator;
    out += std::string_view(v.d).substr(1);
    out += 'E';
    out += v.exp < 0 ? '-' : '+';
    const std::string e = std::to_string(std::abs(v.exp));
    if (e.size() < 3) out.append(3 - e.size(), '0');
    out += e;
    return out;
}

} // namespace

std::string FloatToStr(double x, char decimalSeparator) {
    return GeneralText(x, 15, decimalSeparator);
}

std::string FloatToStrSingle(float x, char decimalSeparator) {
    // The single-precision conversion carries 10 significant digits.
    return GeneralText(static_cast<double>(x), 10, decimalSeparator);
}

std::string StrExp22(double x) {
    if (std::isnan(x)) return std::string(19, ' ') + "Nan";
    if (std::isinf(x)) return std::string(18, ' ') + (x < 0 ? "-Inf" : "+Inf");
    // The sign column shows '-' for every value with the sign bit, -0.0 included.
    return (std::signbit(x) ? "-" : " ") + Exponent15(std::fabs(x), '.');
}

std::string FloatToStrExp15(double x, char decimalSeparator) {
    if (!std::isfinite(x)) return NonFiniteText(x);
    return (x < 0 ? "-" : "") + Exponent15(std::fabs(x), decimalSeparator);
}

std::string FormatFixed(double x, int decimals, char decimalSeparator) {
    if (!std::isfinite(x)) return NonFiniteText(x);
    if (decimals < 0) decimals = 0;
    if (decimals > 60) decimals = 60;
    const double ax = std::fabs(x);
    std::string text;
    if (ax == 0) {
        text = "0";
        if (decimals > 0) text += "." + std::string(static_cast<size_t>(decimals), '0');
    } else {
        // At most 21 significant digits are carried and the rest padded with zeros; from 1e252 up
        // the text falls back to a short exponent form ("1.0E+0300").
        Digits v21;
        if (ax >= 1e15 || decimals >= 7) v21 = SigDigits(ax, 21, RoundMode::HalfUp);
        if (!v21.d.empty() && v21.exp >= 252) {
            const Digits v2 = SigDigits(ax, 2, RoundMode::HalfUp);
            const std::string e = std::to_string(v2.exp);
            text = std::string(1, v2.d[0]) + "." + v2.d[1] + "E+" + std::string(4 - e.size(), '0') + e;
        } else if (!v21.d.empty() && v21.exp + 1 + decimals > 21) {
            text = DigitsToFixed(v21, decimals);
        } else {
            text = FixedDigits(ax, decimals, RoundMode::HalfUp);
        }
    }
    // A value that rounds to zero prints without a sign.
    const bool zero = text.find_first_not_of("0.") == std::string::npos;
    if (x < 0 && !zero) text.insert(text.begin(), '-');
    for (char& c : text)
        if (c == '.') c = decimalSeparator;
    return text;
}

// ---------------------------------------------------------------------------------------------
// FormatFloat

namespace {

struct FloatSection {
    std::string_view text;
    int intOptional = 0;  // '#' before the first '0' of the integer part
    int intRequired = 0;  // placeholders from the first '0' of the integer part on
    int fracRequired = 0; // decimals up to the last '0'
    int fracTotal = 0;    // all decimal placeholders
    bool scientific = false;
    bool anyPlaceholder = false;
};

// The pattern's ';' sections (outside quotes): positive, negative, zero; more are ignored.
struct Sections {
    std::string_view part[3];
    int count = 0;
};

Sections SplitSections(std::string_view pattern) {
    Sections sections;
    size_t start = 0;
    char quote = 0;
    for (size_t i = 0; i < pattern.size() && sections.count < 2; ++i) {
        const char c = pattern[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == ';') {
            sections.part[sections.count++] = pattern.substr(start, i - start);
            start = i + 1;
        }
    }
    std::string_view last = pattern.substr(start);
    if (sections.count == 2) last = last.substr(0, last.find(';')); // a fourth section is not used
    sections.part[sections.count++] = last;
    return sections;
}

// Length of the exponent part starting at text[i] ('E' or 'e'), 0 when it is not one.
size_t ExponentLength(std::string_view text, size_t i) {
    if (i + 1 >= text.size() || (text[i + 1] != '+' && text[i + 1] != '-')) return 0;
    size_t j = i + 2;
    while (j < text.size() && j - (i + 2) < 4 && text[j] == '0') ++j;
    return j - i;
}

FloatSection AnalyzeSection(std::string_view text) {
    FloatSection s;
    s.text = text;
    bool afterPoint = false, sawZero = false;
    int pendingHash = 0;
    char quote = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quote) {
            if (c == quote) quote = 0;
            continue;
        }
        if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '0' || c == '#') {
            s.anyPlaceholder = true;
            if (!afterPoint) {
                if (c == '0') sawZero = true;
                (sawZero ? s.intRequired : s.intOptional)++;
            } else {
                ++s.fracTotal;
                if (c == '0') {
                    s.fracRequired += pendingHash + 1;
                    pendingHash = 0;
                } else {
                    ++pendingHash;
                }
            }
        } else if (c == '.') {
            afterPoint = true;
        } else if ((c == 'E' || c == 'e') && !s.scientific) {
            if (const size_t len = ExponentLength(text, i)) {
                s.scientific = true;
                i += len - 1;
                // Placeholders after the exponent belong to it.
                break;
            }
        }
    }
    return s;
}

// Writes the section with the integer digits `intText` (already padded to the required
// count), the decimals `fracText` and the exponent text.
std::string RenderSection(const FloatSection& s, bool negative, const std::string& intText,
                          const std::string& fracText, const std::string& expText, char decimalSeparator) {
    std::string out;
    const int intPlaces = s.intOptional + s.intRequired;
    const int extra = static_cast<int>(intText.size()) - intPlaces; // digits beyond the placeholders
    int intIndex = 0, fracIndex = 0;
    bool afterPoint = false, signDone = false, expDone = false;
    char quote = 0;
    auto startNumber = [&] {
        if (signDone) return;
        signDone = true;
        if (negative) out += '-';
        if (extra > 0) out.append(intText, 0, static_cast<size_t>(extra));
    };
    for (size_t i = 0; i < s.text.size(); ++i) {
        const char c = s.text[i];
        if (quote) {
            if (c == quote)
                quote = 0;
            else
                out += c;
            continue;
        }
        if (c == '"' || c == '\'') {
            quote = c;
        } else if ((c == '0' || c == '#') && !expDone) {
            startNumber();
            if (!afterPoint) {
                const int k = intIndex++ - (intPlaces - static_cast<int>(intText.size()));
                if (k >= 0) out += intText[static_cast<size_t>(k)];
            } else {
                if (fracIndex < static_cast<int>(fracText.size()))
                    out += fracText[static_cast<size_t>(fracIndex)];
                ++fracIndex;
            }
        } else if (c == '.' && !afterPoint && !expDone) {
            startNumber();
            afterPoint = true;
            if (!fracText.empty()) out += decimalSeparator;
        } else if (c == ',' && !expDone) {
            // Thousands separators are not used.
        } else if ((c == 'E' || c == 'e') && s.scientific && !expDone && ExponentLength(s.text, i)) {
            startNumber();
            out += expText;
            i += ExponentLength(s.text, i) - 1;
            expDone = true;
        } else {
            out += c;
        }
    }
    if (!signDone && negative && !s.anyPlaceholder) out.insert(out.begin(), '-');
    return out;
}

} // namespace

std::string FormatFloat(std::string_view pattern, double x, char decimalSeparator) {
    if (!std::isfinite(x)) return NonFiniteText(x);
    if (pattern.empty()) return FloatToStr(x, decimalSeparator);
    const Sections sections = SplitSections(pattern);
    std::string_view text = sections.part[0];
    bool showSign = x < 0;
    if (x < 0 && sections.count >= 2 && !sections.part[1].empty()) {
        text = sections.part[1];
        showSign = false; // the negative section writes its own sign, if any
    } else if (x == 0 && sections.count >= 3 && !sections.part[2].empty()) {
        text = sections.part[2];
    }
    const FloatSection s = AnalyzeSection(text);
    const int decimals = s.fracTotal;

    // First 17 significant digits, then those rounded half up to the pattern.
    Digits v;
    const bool nonZero = x != 0;
    if (nonZero) {
        const int intPlaces = std::max(1, s.intOptional + s.intRequired);
        v = ShortestDigits(std::fabs(x));
        const int keep = s.scientific ? intPlaces + decimals : v.exp + 1 + decimals;
        // (Subnormal values have too few bits for the shortcut.)
        if (std::fabs(x) < std::numeric_limits<double>::min() || !ShortestRoundsLike17(v, keep))
            v = SigDigits(std::fabs(x), 17, RoundMode::HalfEven);
    }

    std::string intText, fracText, expText;
    if (s.scientific) {
        const int intPlaces = std::max(1, s.intOptional + s.intRequired);
        int exponent = 0;
        std::string digits(static_cast<size_t>(intPlaces + decimals), '0');
        if (nonZero && RoundDigitsHalfUp(v, intPlaces + decimals)) {
            const size_t count = digits.size();
            digits = v.d.str();
            digits.resize(count, '0');
            exponent = v.exp - (intPlaces - 1);
        }
        intText = digits.substr(0, static_cast<size_t>(intPlaces));
        fracText = digits.substr(static_cast<size_t>(intPlaces));
        while (static_cast<int>(fracText.size()) > s.fracRequired && fracText.back() == '0')
            fracText.pop_back();
        // Find the exponent's form in the pattern.
        for (size_t i = 0; i < text.size(); ++i) {
            if ((text[i] == 'E' || text[i] == 'e') && ExponentLength(text, i)) {
                const size_t len = ExponentLength(text, i);
                const std::string e = std::to_string(std::abs(exponent));
                expText = text[i];
                if (exponent < 0)
                    expText += '-';
                else if (text[i + 1] == '+')
                    expText += '+';
                if (e.size() < len - 2) expText.append(len - 2 - e.size(), '0');
                expText += e;
                break;
            }
        }
        return RenderSection(s, showSign, intText, fracText, expText, decimalSeparator);
    }

    if (nonZero && v.exp >= 17) return GeneralText(x, 15, decimalSeparator); // 18 or more integer digits
    bool roundsToZero = !nonZero;
    if (nonZero) {
        roundsToZero = !RoundDigitsHalfUp(v, v.exp + 1 + decimals);
    }
    if (!roundsToZero) {
        const int intDigits = v.exp + 1;
        std::string all = v.d.str();
        if (intDigits <= 0) all.insert(0, static_cast<size_t>(-intDigits), '0');
        const size_t intLen = static_cast<size_t>(std::max(0, intDigits));
        if (all.size() < intLen + static_cast<size_t>(decimals))
            all.resize(intLen + static_cast<size_t>(decimals), '0');
        intText = all.substr(0, intLen);
        fracText = all.substr(intLen, static_cast<size_t>(decimals));
        while (static_cast<int>(fracText.size()) > s.fracRequired && fracText.back() == '0')
            fracText.pop_back();
    } else {
        // Zero shows the required decimals; a non-zero value that rounds to zero shows them all.
        fracText.assign(static_cast<size_t>(nonZero ? decimals : s.fracRequired), '0');
    }
    if (static_cast<int>(intText.size()) < s.intRequired)
        intText.insert(0, static_cast<size_t>(s.intRequired) - intText.size(), '0');
    return RenderSection(s, showSign, intText, fracText, expText, decimalSeparator);
}

// ---------------------------------------------------------------------------------------------
// Reading

bool TryStrToFloat(std::string_view s, double& value, char decimalSeparator) {
    // The text ends at a NUL, then characters <= ' ' are trimmed at both ends.
    if (const size_t nul = s.find('\0'); nul != std::string_view::npos) s = s.substr(0, nul);
    std::string t(s);
    if (decimalSeparator != '.') {
        if (t.find('.') != std::string::npos) return false;
        if (const size_t p = t.find(decimalSeparator); p != std::string::npos) t[p] = '.';
    }
    size_t b = 0, e = t.size();
    while (b < e && static_cast<unsigned char>(t[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(t[e - 1]) <= ' ') --e;
    t = t.substr(b, e - b);
    if (t.empty()) return false;

    size_t i = 0;
    bool negative = false;
    if (t[i] == '+' || t[i] == '-') negative = t[i++] == '-';
    if (i >= t.size()) return false;
    const std::string_view rest = std::string_view(t).substr(i);
    auto equalsNoCase = [](std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (size_t k = 0; k < a.size(); ++k)
            if ((a[k] | 0x20) != b[k]) return false;
        return true;
    };
    if (equalsNoCase(rest, "inf")) {
        value = negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
        return true;
    }
    if (equalsNoCase(rest, "nan")) {
        value = std::copysign(std::numeric_limits<double>::quiet_NaN(), -1.0); // the sign bit set, as a read "nan" has always been stored
        return true;
    }

    // Mantissa digits (possibly none), optional point, optional exponent; nothing else after.
    std::string number = negative ? "-" : "";
    bool anyDigit = false;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') number += t[i++], anyDigit = true;
    if (i < t.size() && t[i] == '.') {
        number += t[i++];
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') number += t[i++], anyDigit = true;
    }
    std::string exponent;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i >= t.size()) return false; // "1e"
        if (t[i] == '+' || t[i] == '-') exponent += t[i++];
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') exponent += t[i++];
    }
    if (i != t.size()) return false;
    if (!anyDigit) {
        // "e3", "." and ".e3" read as zero.
        value = negative ? -0.0 : 0.0;
        return true;
    }
    if (exponent.find_first_of("0123456789") != std::string::npos) number += "e" + exponent;
    double v = 0;
    const auto res = fast_float::from_chars(number.data(), number.data() + number.size(), v);
    if (res.ec != std::errc() && res.ec != std::errc::result_out_of_range) return false;
    if (std::isinf(v)) return false; // overflow
    value = v;
    return true;
}

} // namespace dz
