#include "recording/CommentText.h"

#include "base/Conversions.h"

namespace dz {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0; // lower case included: the devices and this program write upper case only
}

} // namespace

std::string HexEncode(std::string_view bytes) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char b : bytes) {
        out.push_back(kDigits[b >> 4]);
        out.push_back(kDigits[b & 15]);
    }
    return out;
}

std::string HexDecode(std::string_view hex) {
    std::string out;
    out.reserve(hex.size() / 2);
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<char>(HexDigit(hex[i]) * 16 + HexDigit(hex[i + 1])));
    return out;
}

std::string_view CutUtf8(std::string_view s, size_t maxBytes) {
    if (s.size() <= maxBytes) return s;
    size_t n = maxBytes;
    // Step back over continuation bytes so that the cut falls before a lead byte.
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
    return s.substr(0, n);
}

std::string CommentDisplayText(std::string_view stored) {
    if (stored.empty()) return {};
    if (stored[0] == 'C') return std::string(CutUtf8(stored.substr(1), 255));
    if (stored[0] == 'c') {
        std::string decoded = HexDecode(stored.substr(1));
        return std::string(CutUtf8(decoded, 255));
    }
    return std::string(CutUtf8(stored, 255));
}

std::string MakeHexComment(std::string_view text) {
    // 255 characters with the 'c' leave room for 127 bytes; a UTF-8 character that would be cut
    // in half is left out whole rather than stored broken.
    return "c" + HexEncode(CutUtf8(text, 127));
}

bool IsDrawnComment(std::string_view stored) {
    return !stored.empty() && (stored[0] == 'C' || stored[0] == 'c');
}

std::vector<std::string> CommentLabelLines(std::string_view stored) {
    if (!IsDrawnComment(stored)) return {};
    if (stored[0] == 'C') return CommaTextSplit(stored.substr(1));
    return TextLines(HexDecode(stored.substr(1)));
}

std::vector<std::string> TextLines(std::string_view text) {
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch == '\r' || ch == '\n') {
            lines.push_back(std::move(line));
            line.clear();
            if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            line += ch;
        }
    }
    // A trailing line break ends the last line; it does not start an empty one.
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

} // namespace dz
