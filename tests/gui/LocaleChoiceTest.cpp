// The language chosen at start from a system locale (as main() reads it) and the command line.
#include "gui/GuiSupport.h"
#include "base/Language.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace dz;

namespace {

// Each case gives a Qt locale name, the two codes SystemLocaleCodes is expected to take from it,
// and the language ChooseLanguage then picks. Swedish, Italian and Portuguese locales get English,
// and so does the "C" locale, whose two codes are both "c".
TEST(LocaleChoice, SystemLocaleGivesTheLanguage) {
    const struct {
        const char* locale;
        const char* language;
        const char* combined;
        int chosen;
    } cases[] = {
        {"de_DE", "de", "de_DE", LangGerman},  {"de_AT", "de", "de_AT", LangGerman},
        {"de_CH", "de", "de_CH", LangGerman},  {"en_US", "en", "en_US", LangEnglish},
        {"fr_FR", "fr", "fr_FR", LangFrench},  {"fr_CA", "fr", "fr_CA", LangFrench},
        {"es_ES", "es", "es_ES", LangSpanish}, {"es_MX", "es", "es_MX", LangSpanish},
        {"sv_SE", "sv", "sv_SE", LangEnglish}, {"it_IT", "it", "it_IT", LangEnglish},
        {"pt_PT", "pt", "pt_PT", LangEnglish}, {"C", "c", "c", LangEnglish},
    };
    for (const auto& c : cases) {
        // The locale name is turned into a QString from Latin-1 before QLocale parses it.
        const LocaleCodes codes = SystemLocaleCodes(QLocale(QString::fromLatin1(c.locale)));
        EXPECT_EQ(codes.Language, c.language) << c.locale;
        EXPECT_EQ(codes.Combined, c.combined) << c.locale;
        // The argument list is empty, so only the two locale codes decide the language.
        EXPECT_EQ(ChooseLanguage(codes.Combined, codes.Language, {}), c.chosen) << c.locale;
    }
    // "SL" xx overrides the locale.
    const LocaleCodes german = SystemLocaleCodes(QLocale(QStringLiteral("de_DE")));
    // "SL" followed by a code picks that language, so French wins over the German locale here.
    EXPECT_EQ(ChooseLanguage(german.Combined, german.Language, {"SL", "fr", "-e"}), LangFrench);
    // With the same words in another order the test expects the locale's German, so where "SL"
    // stands among the arguments matters.
    EXPECT_EQ(ChooseLanguage(german.Combined, german.Language, {"-e", "SL", "fr"}), LangGerman);
}

// The formats the windows use, from the system locale: decimal separator, four-digit short
// dates in the core's pattern letters, times, and the day names.
TEST(LocaleFormats, FromTheSystemLocale) {
    const struct {
        const char* locale;
        char decimal;
        const char *shortDate, *longTime, *sunday;
    } cases[] = {
        {"de_DE", ',', "dd.mm.yyyy", "hh:nn:ss", "Sonntag"},
        {"en_US", '.', "m/d/yyyy", "h:nn:ss ampm", "Sunday"},
        {"fr_FR", ',', "dd/mm/yyyy", "hh:nn:ss", "dimanche"},
    };
    for (const auto& c : cases) {
        const QLocale locale(QString::fromLatin1(c.locale));
        const FormatSettings fs = FormatSettingsFromLocale(locale);
        EXPECT_EQ(fs.DecimalSeparator, c.decimal) << c.locale;
        EXPECT_EQ(fs.ShortDateFormat, c.shortDate) << c.locale;
        // Only the start of the long time format, as long as the expected text, is compared;
        // whatever follows it is not checked.
        EXPECT_EQ(fs.LongTimeFormat.substr(0, std::string(c.longTime).size()), c.longTime) << c.locale;
        EXPECT_EQ(fs.LongDayNames[0], c.sunday) << c.locale;
        // Only the presence of "yyyy" in the Qt date format is checked, not the rest of its
        // pattern.
        EXPECT_TRUE(FourDigitYearDateFormat(locale).contains(QStringLiteral("yyyy"))) << c.locale;
    }
}

} // namespace
