#include "gps/KmlNames.h"

#include "base/PathNames.h"
#include "base/TextHelpers.h"
#include "recording/CommentText.h"

#include <cstdint>
#include <vector>

namespace dz {

std::string XmlSafeText(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            out += c < 0x20 && c != '\t' && c != '\n' && c != '\r' ? ' ' : static_cast<char>(c);
            ++i;
            continue;
        }
        size_t len = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
        bool valid = len > 0 && i + len <= s.size();
        uint32_t cp = len == 2 ? c & 0x1Fu : len == 3 ? c & 0x0Fu : c & 0x07u;
        for (size_t k = 1; valid && k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) valid = false;
            cp = (cp << 6) | (cc & 0x3Fu);
        }
        if (valid) {
            if (len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF) || cp == 0xFFFE || cp == 0xFFFF))
                valid = false;
            if (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) valid = false;
        }
        if (valid) {
            out.append(s.substr(i, len));
            i += len;
        } else {
            // Older logs were written in the Windows code page; its letters read as Latin-1.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
            ++i;
        }
    }
    return out;
}

std::string CommentPinName(std::string_view text) {
    if (!IsDrawnComment(text)) return std::string(text);
    // The label's lines on one line.
    std::string joined;
    const std::vector<std::string> lines = CommentLabelLines(text);
    for (size_t i = 0; i < lines.size(); ++i) joined += (i ? " " : "") + lines[i];
    return std::string(Trim(joined));
}

std::string KmlNameForGpx(std::string_view gpxFileName) {
    // A name with a three-letter extension swaps it; any other name gets ".kml" added rather
    // than losing its last characters.
    if (ExtractFileExt(gpxFileName).size() == 4)
        return std::string(gpxFileName.substr(0, gpxFileName.size() - 3)) + "kml";
    return std::string(gpxFileName) + ".kml";
}

} // namespace dz
