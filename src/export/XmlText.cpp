/*
 * Decides, one UTF-8 character at a time, whether XML accepts it, and uses that to check a text,
 * to clean it, or to clean and escape it for element content. Next decodes one sequence by hand
 * and reports its kind and byte length. IsXmlText and XmlText both step through the text by that
 * length. XmlElementText escapes only what XmlText has already cleaned, so its input is always
 * well-formed UTF-8.
 */
#include "export/XmlText.h"

#include <cstdint>

namespace dz {

namespace {

enum class Kind { Allowed, Forbidden, Broken };

// The character at s[i]: what XML makes of it, and its length in bytes (1 for a broken byte).
Kind Next(std::string_view s, size_t i, size_t& length) {
    const auto b = static_cast<unsigned char>(s[i]);
    length = 1;
    // DEL (0x7F) counts as allowed here; only bytes below 0x20 other than tab, LF and CR are
    // forbidden.
    if (b < 0x80) return b >= 0x20 || b == '\t' || b == '\n' || b == '\r' ? Kind::Allowed : Kind::Forbidden;
    size_t n = 0;
    uint32_t cp = 0;
    // Continuation bytes 0x80..0xBF on their own and the lead bytes 0xC0, 0xC1 and 0xF5..0xFF fall
    // to Broken.
    if (b >= 0xC2 && b <= 0xDF) {
        n = 2;
        cp = b & 0x1Fu;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3;
        cp = b & 0x0Fu;
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4;
        cp = b & 0x07u;
    } else {
        return Kind::Broken;
    }
    // A sequence cut off by the end of the text is broken; length stays 1, so the caller moves on
    // by one byte.
    if (i + n > s.size()) return Kind::Broken;
    for (size_t k = 1; k < n; ++k) {
        const auto c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xC0) != 0x80) return Kind::Broken;
        // For E2 82 AC this gives 0x2, then 0x82, then 0x20AC.
        cp = cp << 6 | (c & 0x3Fu);
    }
    // Overlong forms, surrogates and code points beyond U+10FFFF are not UTF-8.
    if ((n == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
        (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)))
        return Kind::Broken;
    // Length is set only for a well-formed sequence, so each byte of a broken one is judged again
    // on its own.
    length = n;
    return cp == 0xFFFE || cp == 0xFFFF ? Kind::Forbidden : Kind::Allowed;
}

} // namespace

bool IsXmlText(std::string_view utf8) {
    size_t length = 0;
    for (size_t i = 0; i < utf8.size(); i += length)
        if (Next(utf8, i, length) != Kind::Allowed) return false;
    return true;
}

std::string XmlText(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    size_t length = 0;
    for (size_t i = 0; i < utf8.size(); i += length) {
        switch (Next(utf8, i, length)) {
        case Kind::Allowed:
            out.append(utf8.substr(i, length));
            break;
        case Kind::Forbidden:
            break;
        case Kind::Broken:
            // One U+FFFD per broken byte: a trailing E2 82 gives two.
            out += "\xEF\xBF\xBD";
            break;
        }
    }
    return out;
}

std::string XmlElementText(std::string_view utf8) {
    std::string out;
    // Quotes are left as they are, so the result suits element content but not attribute values.
    for (const char c : XmlText(utf8)) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

} // namespace dz
