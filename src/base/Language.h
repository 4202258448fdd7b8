#pragma once
// The built-in translation table (344 rows; German, English, French, Spanish, Italian) and the
// language chosen once at program start.
#include <string>
#include <string_view>
#include <vector>

namespace dz {

constexpr int TextRowCount = 344;
constexpr int LangGerman = 0, LangEnglish = 1, LangFrench = 2, LangSpanish = 3;
// The Italian column: kept in the table, never chosen by ChooseLanguage.
constexpr int LangItalian = 4;

// The text of row n (0..TextRowCount - 1) in the chosen language; a placeholder cell ("fr", "es", "it")
// gives the row's English text. An empty cell stays empty. Any other n gives an empty text.
const std::string& text(int n);
// The raw cell of row n, column 0..4 (German, English, French, Spanish, Italian); empty outside.
const std::string& TextCell(int n, int column);

// The chosen language (default English). An index outside 0..4 sets English.
int LanguageIndex();
void SetLanguageIndex(int index);

// The language index for a locale and the command line: `combinedCode` like "de_DE",
// `languageCode` like "de", `args` the command-line parameters without the program name
// ("SL" xx as the first two choose xx).
int ChooseLanguage(std::string_view combinedCode, std::string_view languageCode,
                   const std::vector<std::string>& args);

} // namespace dz
