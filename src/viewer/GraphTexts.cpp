/*
 * Formats the graph's title lines, value labels, unit labels and hover time.
 */
#include "viewer/GraphTexts.h"

#include "base/Conversions.h"
#include "base/TextHelpers.h"

namespace dz {

std::vector<std::string> TitleLines(std::string_view title) {
    if (title.empty()) return {};
    return CommaTextSplit(title);
}

std::string ValueLabelText(double value, double top, double bottom, const FormatSettings& fs,
                           int minDecimals) {
    // Spans under 20 get one decimal, raised to minDecimals; e.g. 5 on a 0 to 10 scale gives "
    // 5.0" with the set separator, padded on the left to five bytes.
    int decimals = std::max((top - bottom) / 20.0 < 1.0 ? 1 : 0, minDecimals);
    std::string s = FormatFixed(value, decimals, fs.DecimalSeparator);
    if (s.size() < 5) s.insert(0, 5 - s.size(), ' ');
    return s;
}

std::string UnitLabelText(std::string_view unit) {
    std::string s;
    for (size_t k = 0; k < unit.size(); ++k) {
        const char c = unit[k];
        const char next = k + 1 < unit.size() ? unit[k + 1] : '\0';
        if (c == '^' && (next == '2' || next == '3')) {
            s += next == '2' ? "\xC2\xB2" : "\xC2\xB3";
            ++k;
        } else if (c == 'u' && (k == 0 || unit[k - 1] == ' ') && next >= 'A' && next <= 'Z') {
            s += "\xC2\xB5";
        } else {
            s += c;
        }
    }
    return s;
}

std::string HoverTimeText(TDateTime t, const FormatSettings& fs) {
    // t counts days, so t * 24 * 36000 is tenths of a second; the last digit of its rounded value
    // is the tenth shown.
    const int64_t tenths = Round(t * 24 * 36000) % 10;
    return DefaultDateTimeText(t, fs) + "," + std::to_string(tenths);
}

} // namespace dz
