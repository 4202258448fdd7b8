#include "export/SpreadsheetText.h"

namespace dz {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A sign, digits with at most one decimal mark ('.' or ','), an optional exponent: what a
// spreadsheet reads as a number rather than a formula.
bool IsPlainNumber(std::string_view s) {
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t digits = 0;
    while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
    if (i < s.size() && (s[i] == '.' || s[i] == ',')) {
        ++i;
        while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        const size_t from = i;
        while (i < s.size() && IsDigit(s[i])) ++i;
        if (i == from) return false;
    }
    return i == s.size();
}

} // namespace

std::string SpreadsheetText(std::string_view text) {
    if (text.empty()) return {};
    switch (text[0]) {
    case '=':
    case '@':
    case '\t':
    case '\r':
        break;
    case '+':
    case '-':
        if (IsPlainNumber(text)) return std::string(text);
        break;
    default:
        return std::string(text);
    }
    std::string out;
    out.reserve(text.size() + 1);
    out += '\'';
    out += text;
    return out;
}

} // namespace dz
