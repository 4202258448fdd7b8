#pragma once
// Where the user guide is: its page in the chosen language (German for German, English for every
// other language) in the first of the folders that holds one.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace dz {

// The guide's language folder for a language index of the language table: "de" or "en".
std::string UserGuideLanguage(int languageIndex);

// The guide's page (`<folder>/<language>/index.html`) in the first folder that has it; when none
// has it in the chosen language, the English page of the first folder that has that. None when no
// folder holds a guide.
std::optional<std::filesystem::path> FindUserGuidePage(int languageIndex,
                                                       const std::vector<std::filesystem::path>& folders);

} // namespace dz
