#include "gui/Mnemonics.h"

#include <array>
#include <cctype>
#include <functional>

namespace dz {

namespace {

// The letters of a title as candidates, in the order they are preferred: letters that start a
// word, then the others; each letter once.
std::vector<char> Candidates(const std::string& title) {
    std::vector<char> letters;
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < title.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(title[i]);
            if (c >= 0x80 || !std::isalpha(c)) continue;
            const bool wordStart = i == 0 || title[i - 1] == ' ';
            if ((pass == 0) != wordStart) continue;
            const char lower = static_cast<char>(std::tolower(c));
            bool seen = false;
            for (char l : letters) seen = seen || l == lower;
            if (!seen) letters.push_back(lower);
        }
    return letters;
}

// Where the letter is marked in the title: its first place at the start of a word, else its first.
size_t PlaceOf(const std::string& title, char letter) {
    size_t any = std::string::npos;
    for (size_t i = 0; i < title.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(title[i]);
        if (c >= 0x80 || std::tolower(c) != letter) continue;
        if (i == 0 || title[i - 1] == ' ') return i;
        if (any == std::string::npos) any = i;
    }
    return any;
}

} // namespace

std::vector<std::string> WithMnemonics(const std::vector<std::string>& titles) {
    const size_t n = titles.size();
    std::vector<std::vector<char>> candidates(n);
    for (size_t t = 0; t < n; ++t) candidates[t] = Candidates(titles[t]);

    // Each title in turn takes its most preferred free letter. A title that finds none may take a
    // letter from an earlier title that can move to another of its own (a matching by augmenting
    // paths), so that a title goes without only when the letters really run out.
    std::array<int, 26> owner;
    owner.fill(-1);
    std::vector<char> letterOf(n, 0);
    for (size_t t = 0; t < n; ++t)
        for (char l : candidates[t])
            if (owner[static_cast<size_t>(l - 'a')] < 0) {
                owner[static_cast<size_t>(l - 'a')] = static_cast<int>(t);
                letterOf[t] = l;
                break;
            }
    for (size_t t = 0; t < n; ++t) {
        if (letterOf[t] || candidates[t].empty()) continue;
        std::array<bool, 26> visited{};
        const std::function<bool(size_t)> place = [&](size_t title) {
            for (char l : candidates[title]) {
                const size_t k = static_cast<size_t>(l - 'a');
                if (visited[k]) continue;
                visited[k] = true;
                if (owner[k] < 0 || place(static_cast<size_t>(owner[k]))) {
                    owner[k] = static_cast<int>(title);
                    letterOf[title] = l;
                    return true;
                }
            }
            return false;
        };
        place(t);
    }

    std::vector<std::string> out;
    out.reserve(n);
    for (size_t t = 0; t < n; ++t) {
        const std::string& title = titles[t];
        const size_t chosen = letterOf[t] ? PlaceOf(title, letterOf[t]) : std::string::npos;
        std::string marked;
        for (size_t i = 0; i < title.size(); ++i) {
            if (i == chosen) marked += '&';
            marked += title[i];
            if (title[i] == '&') marked += '&';
        }
        out.push_back(std::move(marked));
    }
    return out;
}

} // namespace dz
