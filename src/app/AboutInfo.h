#pragma once
// The program's version and change notes as the about window and the start window show them,
// and where the about window writes its language file.
// The version of the program package is DIRIDEZ_VERSION (from the build).
#include <array>
#include <string>
#include <string_view>

namespace dz {

constexpr int ProgramVersion = 172;
constexpr std::string_view BuildDate = "2016/04/09";
constexpr std::string_view BuildTime = "18:37:28";

// Oldest first; the about window lists them newest first.
extern const std::array<std::string_view, 10> ChangeNotes;

// "Version: 172" (start window).
std::string VersionLabelText();
// "Version: 172 2016/04/09 18:37:28" (about window).
std::string AboutVersionText();

// The language file the about window writes: "sprache.txt" in the configuration folder
// (ConfigFolder()). Nothing reads it; it is kept for the devices' other tools.
std::string LanguageFilePath();

} // namespace dz
