#pragma once
// The built-in translation table (German, English, French, Spanish, Italian; its rows are named in
// TextIds.h) and the language chosen once at program start.
#include "base/TextIds.h"

#include <string>
#include <string_view>
#include <vector>

namespace dz {

constexpr int LangGerman = 0, LangEnglish = 1, LangFrench = 2, LangSpanish = 3;
// The Italian column: kept in the table, never chosen by ChooseLanguage.
constexpr int LangItalian = 4;

// The text in the chosen language; a placeholder cell ("fr", "es", "it") gives the row's English
// text. An empty cell stays empty, and so does an id outside the table.
const std::string& Text(text::Id id);
// The raw cell of a row, column 0..4 (German, English, French, Spanish, Italian); empty outside.
const std::string& TextCell(text::Id id, int column);

// The chosen language (default English). An index outside 0..4 sets English.
int LanguageIndex();
void SetLanguageIndex(int index);

// The language index for a locale and the command line: `combinedCode` like "de_DE",
// `languageCode` like "de", `args` the command-line parameters without the program name
// ("SL" xx as the first two choose xx).
int ChooseLanguage(std::string_view combinedCode, std::string_view languageCode,
                   const std::vector<std::string>& args);

} // namespace dz
