#include "base/Language.h"

#include "base/LanguageTable.h"
#include "base/TextHelpers.h"

#include <array>

namespace dz {

namespace {

constexpr int ColumnCount = 5;

int gLanguage = LangEnglish;

// The cells as std::string, built once on first use so that Text() hands out references
// without allocating; a function-local static also works for callers in static initialisers.
struct Cells {
    std::array<std::array<std::string, ColumnCount>, text::Count> cell;
    Cells() {
        for (int n = 0; n < text::Count; ++n)
            for (int c = 0; c < ColumnCount; ++c) cell[n][c] = std::string(detail::kTextTable[n].Cells[c]);
    }
};

const Cells& AllCells() {
    static const Cells cells;
    return cells;
}

const std::string& EmptyText() {
    static const std::string empty;
    return empty;
}

bool IsPlaceholder(const std::string& cell) {
    return cell.size() == 2 && (cell == "fr" || cell == "es" || cell == "it");
}

bool Contains(std::string_view s, std::string_view what) {
    return s.find(what) != std::string_view::npos;
}

} // namespace

const std::string& Text(text::Id n) {
    if (n < 0 || n >= text::Count) return EmptyText();
    const auto& row = AllCells().cell[n];
    const std::string& cell = row[gLanguage];
    return IsPlaceholder(cell) ? row[LangEnglish] : cell;
}

const std::string& TextCell(text::Id n, int column) {
    if (n < 0 || n >= text::Count || column < 0 || column >= ColumnCount) return EmptyText();
    return AllCells().cell[n][column];
}

int LanguageIndex() {
    return gLanguage;
}

void SetLanguageIndex(int index) {
    // Any column of the table may be chosen (the Italian one too, for checking it); anything
    // else would index outside the table, so it means the default, English.
    gLanguage = (index >= 0 && index < ColumnCount) ? index : LangEnglish;
}

int ChooseLanguage(std::string_view combinedCode, std::string_view languageCode,
                   const std::vector<std::string>& args) {
    std::string locale;
    locale.reserve(combinedCode.size() + 1 + languageCode.size());
    locale.append(combinedCode).append(" ").append(languageCode);
    std::string_view s = Trim(locale);
    if (!args.empty() && args[0] == "SL")
        s = args.size() >= 2 ? std::string_view(args[1]) : std::string_view();

    // Order matters: "french" holds "en" and therefore gives English.
    if (Contains(s, "en")) return LangEnglish;
    if (Contains(s, "de")) return LangGerman;
    if (Contains(s, "fr")) return LangFrench;
    if (Contains(s, "es")) return LangSpanish;
    return LangEnglish;
}

} // namespace dz
