#include "app/StartWindowLogic.h"

#include <cmath>

namespace dz {

bool InsidePictureRect(double x, double y, double controlWidth, double controlHeight,
                       const PictureRect& rect) {
    if (!(controlWidth > 0) || !(controlHeight > 0)) return false;
    const double px = StartPictureWidth * (x / controlWidth);
    const double py = StartPictureHeight * (y / controlHeight);
    return rect.Left <= px && px <= rect.Right && rect.Top <= py && py <= rect.Bottom;
}

namespace {

// Options as the application object of the desktop toolkit recognises them: one dash and the
// letter, or two dashes and the word, compared exactly; a long option may carry "=value".
bool IsShort(std::string_view arg, char letter) {
    return arg.size() == 2 && arg[0] == '-' && arg[1] == letter;
}

bool IsLong(std::string_view arg, std::string_view word) {
    return arg.size() == word.size() + 2 && arg.substr(0, 2) == "--" && arg.substr(2) == word;
}

bool IsLongWithValue(std::string_view arg, std::string_view word, std::string& value) {
    if (arg.size() < word.size() + 3 || arg.substr(0, 2) != "--" || arg.substr(2, word.size()) != word ||
        arg[word.size() + 2] != '=')
        return false;
    value = std::string(arg.substr(word.size() + 3));
    return true;
}

} // namespace

StartOptions ParseStartOptions(const std::vector<std::string>& args) {
    StartOptions o;
    size_t i = 0;
    // "SL" xx chooses the language; neither is a file.
    if (!args.empty() && args[0] == "SL") i = args.size() >= 2 ? 2 : 1;
    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string value;
        if (IsShort(a, 'e') || IsLong(a, "see")) {
            o.See = true;
        } else if (IsShort(a, 't') || IsLong(a, "set")) {
            o.Set = true;
        } else if (IsShort(a, 's')) {
            // The path is the next parameter unless that is another switch.
            o.SetTime = std::string();
            if (i + 1 < args.size() && !args[i + 1].starts_with('-')) o.SetTime = args[++i];
        } else if (IsLong(a, "settime")) {
            o.SetTime = std::string(); // the long form takes its value only after '='
        } else if (IsLongWithValue(a, "settime", value)) {
            o.SetTime = value;
        } else if (a.size() > 1 && a[0] == '-') {
            // Some other switch (for instance one of Qt's own): not a file.
        } else if (!a.empty()) {
            o.Files.push_back(a);
        }
    }
    return o;
}

} // namespace dz
