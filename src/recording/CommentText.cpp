#include "recording/CommentText.h"

#include "base/Conversions.h"

namespace dz {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0; // lower case included: the devices and this program write upper case only
}

// Removes a UTF-8 sequence that the end of s cuts short.
void DropBrokenEnd(std::string& s) {
    size_t lead = s.size();
    while (lead > 0 && s.size() - lead < 3 && (static_cast<unsigned char>(s[lead - 1]) & 0xC0) == 0x80)
        --lead;
    if (lead == 0) return;
    const auto b = static_cast<unsigned char>(s[lead - 1]);
    const size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    if (s.size() - (lead - 1) < length) s.resize(lead - 1);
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
        // One byte beyond the 255 tells where a character ends; the rest is never shown.
        std::string decoded = HexDecode(stored.substr(1, 2 * 256));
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

std::vector<std::string> CommentLabelShownLines(std::string_view stored) {
    if (!IsDrawnComment(stored)) return {};
    const std::string_view body = stored.substr(1);
    const std::string_view read = body.substr(0, LabelReadBytes);
    bool more = read.size() < body.size();
    std::vector<std::string> lines = stored[0] == 'C' ? CommaTextSplit(read) : TextLines(HexDecode(read));
    if (more && !lines.empty()) DropBrokenEnd(lines.back()); // the read may end inside a character
    if (lines.size() > LabelMostLines) {
        lines.resize(LabelMostLines);
        more = true;
    }
    static constexpr std::string_view kEllipsis = "\u2026";
    for (std::string& line : lines)
        if (line.size() > LabelMostLineBytes) {
            line.resize(CutUtf8(line, LabelMostLineBytes).size());
            line += kEllipsis;
        }
    if (more) {
        if (lines.empty()) lines.emplace_back();
        if (!std::string_view(lines.back()).ends_with(kEllipsis)) lines.back() += kEllipsis;
    }
    return lines;
}

std::string_view CommentLabelSource(std::string_view stored) {
    // The kind letter, the bytes read, and one more that tells whether the text goes on.
    return stored.substr(0, 1 + LabelReadBytes + 1);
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
