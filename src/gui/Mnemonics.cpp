#include "gui/Mnemonics.h"

#include <cctype>
#include <set>

namespace dz {

std::vector<std::string> WithMnemonics(const std::vector<std::string>& titles) {
    std::set<char> used;
    std::vector<std::string> out;
    out.reserve(titles.size());
    for (const std::string& title : titles) {
        // Letters at the start of a word first, then any other.
        size_t chosen = std::string::npos;
        for (int pass = 0; pass < 2 && chosen == std::string::npos; ++pass) {
            for (size_t i = 0; i < title.size(); ++i) {
                const unsigned char c = static_cast<unsigned char>(title[i]);
                if (c >= 0x80 || !std::isalpha(c)) continue;
                const bool wordStart = i == 0 || title[i - 1] == ' ';
                if (pass == 0 && !wordStart) continue;
                if (used.count(static_cast<char>(std::tolower(c)))) continue;
                chosen = i;
                break;
            }
        }
        std::string marked;
        for (size_t i = 0; i < title.size(); ++i) {
            if (i == chosen) marked += '&';
            marked += title[i];
            if (title[i] == '&') marked += '&';
        }
        if (chosen != std::string::npos)
            used.insert(static_cast<char>(std::tolower(static_cast<unsigned char>(title[chosen]))));
        out.push_back(std::move(marked));
    }
    return out;
}

} // namespace dz
