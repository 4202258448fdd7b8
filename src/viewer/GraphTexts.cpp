#include "viewer/GraphTexts.h"

#include "base/Conversions.h"
#include "recording/CommentText.h"

namespace dz {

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

std::vector<std::string> TitleLines(std::string_view title) {
    if (title.empty()) return {};
    return CommaTextSplit(title);
}

std::string ValueLabelText(double value, double top, double bottom, const FormatSettings& fs) {
    int decimals = (top - bottom) / 20.0 < 1.0 ? 1 : 0;
    std::string s = FormatFixed(value, decimals, fs.DecimalSeparator);
    if (s.size() < 5) s.insert(0, 5 - s.size(), ' ');
    return s;
}

} // namespace dz
