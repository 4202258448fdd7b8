/*
 * Scans the folders in order for `<language>/index.html`, first in the guide language chosen for
 * the index and then in English. Only LangGerman maps to "de"; every other index maps to "en".
 */
#include "gui/UserGuidePage.h"

#include "base/Language.h"

#include <system_error>

namespace dz {

std::string UserGuideLanguage(int languageIndex) {
    return languageIndex == LangGerman ? "de" : "en";
}

std::optional<std::filesystem::path> FindUserGuidePage(int languageIndex,
                                                       const std::vector<std::filesystem::path>& folders) {
    auto find = [&](const std::string& language) -> std::optional<std::filesystem::path> {
        for (const std::filesystem::path& folder : folders) {
            // An empty entry is skipped, so it does not resolve to a page relative to the current
            // directory.
            if (folder.empty()) continue;
            const std::filesystem::path page = folder / language / "index.html";
            std::error_code ec;
            // The error_code overload makes a missing or unreadable path count as absent instead
            // of throwing.
            if (std::filesystem::is_regular_file(page, ec)) return page;
        }
        return std::nullopt;
    };
    const std::string language = UserGuideLanguage(languageIndex);
    if (auto page = find(language)) return page;
    // When the chosen language is already English, the folders are not scanned a second time.
    return language == "en" ? std::nullopt : find("en");
}

} // namespace dz
