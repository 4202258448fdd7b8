/*
 * Tests the translated text table and the choice of language. Placeholders like %0 must match the
 * English row, cells that hold only a language code read as English through text and Text, and
 * rows or language indexes out of range give empty text or English. The whole table is then
 * checked cell by cell for valid UTF-8, the expected empty and code-only cells and stray blanks.
 * The last test passes locale strings and command-line arguments to ChooseLanguage and checks the
 * index it picks. Tests that switch the language hold a LanguageScope built from the current
 * index.
 */
#include "base/Language.h"
#include "support/LanguageScope.h"

#include <algorithm>
#include <climits>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

using namespace dz;

namespace {

// A cell holding only one of these codes carries no translation; text shows the English cell
// instead, as the second test checks.
bool IsPlaceholder(const std::string& s) {
    return s == "fr" || s == "es" || s == "it";
}

// Decodes UTF-8 by hand and accepts only well-formed sequences of characters at or above 0x20. The
// lead byte gives the length and its payload bits, and each continuation byte must be 10xxxxxx and
// adds six bits: C3 A9 gives 0x03 << 6 | 0x29 = 0xE9, which is at least 0x80, so it passes.
bool IsValidUtf8(const std::string& s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        int len = 0;
        unsigned cp = 0;
        if (b < 0x80) {
            len = 1;
            cp = b;
        } else if ((b & 0xE0) == 0xC0) {
            len = 2;
            cp = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            len = 3;
            cp = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            len = 4;
            cp = b & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the string fails instead of reading past it.
        if (i + len > s.size()) return false;
        for (int k = 1; k < len; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        // Smallest code point each length may encode; anything below is an overlong form, so C0 80
        // decodes to 0 and fails. The cp < 0x20 test also refuses tab and newline, so no cell may
        // contain them.
        static const unsigned kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) || cp < 0x20)
            return false; // overlong, out of range, surrogate, or a control character
        i += len;
    }
    return true;
}

} // namespace

// Placeholders like %0 in a row's English text, in order.
std::vector<std::string> PlaceholdersOf(const std::string& s) {
    std::vector<std::string> found;
    // A % needs a following digit, so a trailing % is ignored and %12 yields only %1.
    for (size_t i = 0; i + 1 < s.size(); ++i)
        if (s[i] == '%' && s[i + 1] >= '0' && s[i + 1] <= '9') found.push_back(s.substr(i, 2));
    // Sorting lets a translation put its placeholders in another order and still match the English
    // row.
    std::sort(found.begin(), found.end());
    return found;
}

TEST(LanguageTable, EveryLanguageHasTheRowsPlaceholders) {
    for (int n = 0; n < TextRowCount; ++n)
        for (int c = 0; c < 5; ++c) {
            const std::string& cell = TextCell(n, c);
            // Empty and code-only cells carry no text of their own, so they are skipped.
            if (cell.empty() || IsPlaceholder(cell)) continue;
            EXPECT_EQ(PlaceholdersOf(cell), PlaceholdersOf(TextCell(n, LangEnglish)))
                << "row " << n << " column " << c;
        }
    // One concrete row pins the check down: the Spanish text of row 18 carries exactly %0.
    EXPECT_EQ(PlaceholdersOf(TextCell(18, LangSpanish)), std::vector<std::string>{"%0"});
}

TEST(LanguageTable, TextInEachLanguageFallsBackToEnglishOnPlaceholders) {
    const test::LanguageScope scope(LanguageIndex());
    for (int lang : {LangGerman, LangEnglish, LangFrench, LangSpanish}) {
        SetLanguageIndex(lang);
        for (int n = 0; n < TextRowCount; ++n) {
            const std::string& cell = TextCell(n, lang);
            // text(n) reads the row in the language just set; a code-only cell reads as the
            // English cell.
            EXPECT_EQ(text(n), IsPlaceholder(cell) ? TextCell(n, LangEnglish) : cell)
                << "row " << n << " language " << lang;
        }
    }

    SetLanguageIndex(LangFrench);
    EXPECT_EQ(Text(text::Open), "Ouvrir");
    EXPECT_EQ(Text(text::OnlySameUnitCanBeAdded), "Only channels with the same unit can be added");
    EXPECT_EQ(Text(text::HighFrequency), "Haute fréquence");
    EXPECT_EQ(Text(text::Empty132), "");
    SetLanguageIndex(LangSpanish);
    EXPECT_EQ(Text(text::Open), "Abrir");
    EXPECT_EQ(Text(text::HighFrequency), "High frequency");
    EXPECT_EQ(Text(text::OnlySameUnitCanBeAdded), "Only channels with the same unit can be added");
    EXPECT_EQ(Text(text::Empty132), "");
    // An empty cell is not a placeholder: it stays empty in every language.
    for (int lang : {LangGerman, LangEnglish, LangFrench, LangSpanish}) {
        SetLanguageIndex(lang);
        EXPECT_EQ(Text(text::Empty132), "") << lang;
        EXPECT_EQ(Text(text::Empty140), "") << lang;
    }
    // The Italian column is never chosen at start-up, but works the same way when set.
    SetLanguageIndex(LangItalian);
    EXPECT_EQ(Text(text::FileMenu), "File");
    EXPECT_EQ(Text(text::ThreeD), "3D");
    EXPECT_EQ(Text(text::RedLedsOnly), "Solo tramite LED rossi per “unità” e “x1000”");
}

TEST(LanguageTable, OutOfRangeRowsAndLanguagesAreHarmless) {
    const test::LanguageScope scope(LanguageIndex());
    // Both ends of the range and the extreme ints must give empty text, not a cell outside the
    // table.
    for (int n : {-1, TextRowCount, INT_MIN, INT_MAX}) {
        EXPECT_EQ(text(n), "") << n;
        EXPECT_EQ(TextCell(n, LangEnglish), "") << n;
    }
    EXPECT_EQ(TextCell(0, -1), "");
    EXPECT_EQ(TextCell(0, 5), "");
    for (int lang : {-1, 5, 99}) {
        SetLanguageIndex(lang);
        // An unknown index leaves English in force, whatever was set before.
        EXPECT_EQ(LanguageIndex(), LangEnglish) << lang;
        EXPECT_EQ(Text(text::FileMenu), "File");
    }
}

// Checks the whole table for the shape the sheets describe, so that a slipped row or a
// mangled character anywhere shows up, not only in the rows listed above.
TEST(LanguageTable, WholeTableHasTheDescribedShape) {
    // Rows empty in every column; the other sets name the rows whose cells are code-only, or, for
    // Italian, the rows that hold real text.
    std::set<int> emptyRows = {120, 121, 122, 123, 124, 125, 140};
    std::set<int> frenchPlaceholders = {132, 181, 274, 306, 307, 308, 309, 310, 311};
    std::set<int> spanishPlaceholders = frenchPlaceholders;
    // Spanish leaves one row more untranslated than French: 237.
    spanishPlaceholders.insert(237);
    std::set<int> italianTexts = {136, 143, 202, 203, 204, 205, 206, 241, 242, 273, 275, 276};
    // The only cells that start or end with a blank, as the sheets have them.
    std::set<std::pair<int, int>> padded = {{75, LangFrench}, {247, LangEnglish}};

    for (int n = 0; n < TextRowCount; ++n) {
        for (int c = 0; c < 5; ++c) {
            const std::string& cell = TextCell(n, c);
            // A new trace for each cell, so a failure names its row and column.
            SCOPED_TRACE("row " + std::to_string(n) + " column " + std::to_string(c));
            EXPECT_TRUE(IsValidUtf8(cell));
            // Row 132 is empty only in the columns numbered up to LangEnglish; French, Spanish and
            // Italian hold the code there, since it sits in their placeholder sets.
            const bool empty = emptyRows.count(n) || (n == 132 && c <= LangEnglish);
            EXPECT_EQ(cell.empty(), empty);
            bool placeholder = false;
            if (c == LangFrench)
                placeholder = frenchPlaceholders.count(n) > 0;
            else if (c == LangSpanish)
                placeholder = spanishPlaceholders.count(n) > 0;
            else if (c == LangItalian)
                placeholder = !italianTexts.count(n) && !emptyRows.count(n);
            // Any cell equal to a code must be a listed placeholder and every listed one must be a
            // code; the next check ties each code to its own column.
            EXPECT_EQ(cell == "fr" || cell == "es" || cell == "it", placeholder);
            if (placeholder) {
                EXPECT_EQ(cell, c == LangFrench ? "fr" : c == LangSpanish ? "es" : "it");
            }
            // A leading or trailing blank is allowed only in the two listed cells.
            if (!cell.empty() && !padded.count({n, c})) {
                EXPECT_TRUE(cell.front() != ' ' && cell.back() != ' ') << '[' << cell << ']';
            }
        }
    }
    // The range labels and the two short words are shared by every column but English.
    for (int n : {136, 143, 202, 203, 204, 205, 206, 275, 276}) {
        // For these rows the Italian, French and Spanish cells repeat the German one exactly.
        EXPECT_EQ(TextCell(n, LangItalian), TextCell(n, LangGerman)) << n;
        EXPECT_EQ(TextCell(n, LangFrench), TextCell(n, LangGerman)) << n;
        EXPECT_EQ(TextCell(n, LangSpanish), TextCell(n, LangGerman)) << n;
    }
}

// As the cases show, only an exact "SL" as the first argument lets the second argument override
// the locale. That text is matched case-sensitively and may hold more than the code: "deutsch"
// picks German, " es " picks Spanish, "french" picks English and "it" never picks Italian.
TEST(LanguageChoice, FromLocaleAndCommandLine) {
    using Args = std::vector<std::string>;
    struct Case {
        const char* combined;
        const char* language;
        Args args;
        int expected;
    };
    const Case cases[] = {
        // Locale only.
        {"de_DE", "de", {}, LangGerman},
        {"de_AU", "de", {}, LangGerman}, // Austria: the first two letters of AUT
        {"de_CH", "de", {}, LangGerman},
        {"en_US", "en", {}, LangEnglish},
        {"fr_FR", "fr", {}, LangFrench},
        {"fr_CH", "fr", {}, LangFrench},
        {"es_ES", "es", {}, LangSpanish},
        {"sv_SW", "sv", {}, LangEnglish},
        {"it_IT", "it", {}, LangEnglish},
        {"pt_PT", "pt", {}, LangEnglish},
        {"ca_ES", "ca", {}, LangEnglish}, // case-sensitive: the country's ES does not count
        {"", "", {}, LangEnglish},
        // "SL" and a code as the first two parameters override the locale.
        {"de_DE", "de", {"SL", "fr"}, LangFrench},
        {"de_DE", "de", {"SL", "es"}, LangSpanish},
        {"de_DE", "de", {"SL", "it"}, LangEnglish},
        {"de_DE", "de", {"SL", "french"}, LangEnglish}, // "en" is searched before "fr"
        {"de_DE", "de", {"SL", "DE"}, LangEnglish},
        {"en_US", "en", {"SL", "de"}, LangGerman},
        {"en_US", "en", {"SL", "deutsch"}, LangGerman},
        {"en_US", "en", {"SL", " es "}, LangSpanish},
        {"de_DE", "de", {"SL", "fr", "file.txt"}, LangFrench},
        {"de_DE", "de", {"SL"}, LangEnglish}, // no code: the empty text
        {"de_DE", "de", {"SL", ""}, LangEnglish},
        // Anything else leaves the locale in charge.
        {"de_DE", "de", {"sl", "fr"}, LangGerman},
        {"de_DE", "de", {"file.txt", "SL", "fr"}, LangGerman},
        {"de_DE", "de", {"-e"}, LangGerman},
    };
    for (const Case& c : cases) {
        std::string argText;
        // Each argument is bracketed so that empty or blank-padded ones can be seen in a failure
        // message.
        for (const auto& a : c.args) argText += " [" + a + "]";
        EXPECT_EQ(ChooseLanguage(c.combined, c.language, c.args), c.expected)
            << c.combined << " " << c.language << argText;
    }
}
