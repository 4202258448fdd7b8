#include "base/Language.h"

#include <climits>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

using namespace dz;

namespace {

// Every test that switches the language puts the previous one back.
class LanguageGuard {
public:
    LanguageGuard() : saved_(LanguageIndex()) {}
    ~LanguageGuard() { SetLanguageIndex(saved_); }

private:
    int saved_;
};

struct Row {
    int n;
    const char* cell[5]; // German, English, French, Spanish, Italian
};

// A spread of rows, with every kind of odd character: umlauts and accents, "µ", "²", "Ø",
// typographic and plain quotes, doubled and trailing spaces, and the sheets' own typos.
const Row kRows[] = {
    {0, {"Datei", "File", "Fichier", "Archivo", "it"}},
    {2, {"Öffnen", "Open", "Ouvrir", "Abrir", "it"}},
    {6, {"Standardab.", "S.-Deviation", "Déviation stand.", "Desviación est.", "it"}},
    {13, {"Skalierung", "Scaling", "Mise à l'échelle", "Escalamiento", "it"}},
    {18,
     {"Kanal %0 wirklich endgültig löschen?", "Really delete channel %0?", "Vraiment effacer le canal %0?",
      "¿Definitivamente borrar el canal %0?", "it"}},
    {36, {"Über", "About", "Sur", "Sobre", "it"}},
    {55,
     {"relativer Anstieg", "Relative increment  X[t+a]/X[t]", "Hausse relative", "Aumento relativo", "it"}},
    {75,
     {"Exisierende Datei öffnen", "Open existing file", "Ouvrir fichier existant ", "Abrir archivo existente",
      "it"}},
    {82,
     {"Möchten Sie Ihre Änderungen an der aktuellen Datei speichern?",
      "Do you wish to save your changes to the current document?",
      "Voulez-vous enregistrer vos modifications du fichier courant?",
      "¿Quisiera Ud. guardar sus cambios en el archivo presente?", "it"}},
    {120, {"", "", "", "", ""}},
    {125, {"", "", "", "", ""}},
    {131, {"Tonsignal", "Audo signal", "Signal sonore", "Señal de sonido", "it"}},
    {132, {"", "", "fr", "es", "it"}},
    {136, {"3D", "3D", "3D", "3D", "3D"}},
    {140, {"", "", "", "", ""}},
    {143, {"Auto", "Auto", "Auto", "Auto", "Auto"}},
    {149,
     {"Holster (beeinflusst ausschließlich die E-Feldmessung (max. 10% in der Z-Achse))",
      "Holster (only influences the E-field-measurement (max. 10%, Z-axis only))",
      "Holster (influe seulement les mesures du champ électrique (max. 10% de l’axe Z))",
      "Holster (solo influye las mediciones del campo eléctrico (máx. 10% en el eje Z))", "it"}},
    {154, {R"(nur bei "log")", R"(only at "log")", R"(seulement sur "log")", R"(solo en "log")", "it"}},
    {166,
     {R"(Zusätzlich im LCD: "-" hinter der Zahl)", R"(Additionally in the LCD: "-" behind the figure)",
      R"(Additionnellement dans le ACL: "-" derrière du nombre)",
      R"(Adicionalmente en el LCD: "-" tras el número)", "it"}},
    {167,
     {R"(Zusätzlich im LCD: "t" hinter der Zahl)", R"(Additionally in the LCD: "t" behind the figure)",
      R"(Additionnellement dans le ACL: "t" derrière du nombre)",
      R"(Adicionalmente en el LCD: "t" tras el número)", "it"}},
    {181, {"Aufgezeichnet wird...", "Average/Maximum", "fr", "es", "it"}},
    {202, {"HF 2,000 µW/m²", "HF 2.000 µW/m²", "HF 2,000 µW/m²", "HF 2,000 µW/m²", "HF 2,000 µW/m²"}},
    {205, {"HF 2000 µW/m²", "HF 2000 µW/m²", "HF 2000 µW/m²", "HF 2000 µW/m²", "HF 2000 µW/m²"}},
    {206, {"HF 20,00 mW/m²", "HF 20.00 mW/m²", "HF 20,00 mW/m²", "HF 20,00 mW/m²", "HF 20,00 mW/m²"}},
    {208,
     {"Rot = >50%; gelb = <50%; grün = <10% (UNRUHIGERE Anzeige, mehr Information)",
      "red = >50%; yellow = <50%; green = <10% (UNSTEADY display, more information)",
      "rouge = >50%; jaune = <50%; vert = <10% (indication INQUIÈTE, plus d'information)",
      "rojo = >50%; amarillo = <50%; verde = <10% (indicación INTRANQUILA, más información)", "it"}},
    {221,
     {"Nur isotropen Wert (kürzere Ladezeiten bei der Auswertung)",
      "Isostopic value only, (shorter loading times while evaluating)",
      "Seulement valeur isotrope (écourte la durée de chargement pendant l'évaluation)",
      "Solamente valor isotrópico (tiempo de carga acortado durante la evaluación)", "it"}},
    {237, {"Hochfrequenz", "High frequency", "Haute fréquence", "es", "it"}},
    {239, {R"("On")", R"("On")", R"("On")", R"("On")", "it"}},
    {240, {R"("Log")", R"("Log")", R"("Log")", R"("Log")", "it"}},
    {241,
     {"Normalbetrieb: Aufzeichnung wird mit „Log“ aktiviert", "Normal mode: Recording activated with “Log”",
      "Marche normale: Activer l’enregistrement avec “Log”", "Utilización normal: Activar registro con “Log”",
      "Modalità normale: registrazione attivata con “Log”"}},
    {242,
     {"Dauernd loggen: Aufzeichnung beginnt mit dem Einschalten",
      "Permanent log: Recording starts when switching on the device",
      "Log permanent: L’enregistrement commence par la mise en marche de l’appareil",
      "Log permanente: El registro comienza al encender el medidor",
      "Log permanente: la registrazione inizia all’accensione dell’apparecchio"}},
    {247,
     {"Profi: Der prozentuale Anteil der jeweiligen Frequenz am gesamten Signal wird durch Ampelfarben "
      "signalisiert.",
      "Professional use: The percental part of each frequency on the total signal is indicated by traffic "
      "light "
      "LEDs. ",
      "Usage professionnel: La parte en pourcentage du signal total dans la fréquence respective est "
      "indiquée par "
      "DELs tricolorés",
      "Uso profesional: La parte en percentaje del señal total en la frecuencia respectiva está mostrada por "
      "LEDs "
      "tricolores",
      "it"}},
    {256,
     {"M > 50 Hz; E > 50 Hz (ruhigste Anzeige, nur ohne Bahn)",
      "M > 50 Hz; E > 50 Hz (calmest indication, but without rail",
      "M > 50 Hz; E > 50 Hz (l'indication la plus tranquille, mais sans train",
      "M > 50 Hz; E > 50 Hz (la indicación la más tranquila, pero sin tren", "it"}},
    {259,
     {"M > 5 Hz; E > 5 Hz (für Stativmessungen)", "M > 5 Hz; E > 5 Hz (for tripod measurements)",
      "5 Hz; E > 5 Hz (pour mesures avec le trépied)", "5 Hz; E > 5 Hz (para mediciones con el trípode)",
      "it"}},
    {273,
     {"Nur durch rote LEDs für „Einheit“ und „x1000“", "With red LEDs only for “unit” and “x1000”",
      "Seulement par DELs rouges pour “unité” et “x1000”", "Solo mediante LEDs rojos para “unidad” y “x1000”",
      "Solo tramite LED rossi per “unità” e “x1000”"}},
    {274,
     {"Es können nur Kanäle mit gleichen Einheiten summiert werden.",
      "Only channels with the same unit can be added", "fr", "es", "it"}},
    {276, {"HF 2000 mW/m²", "HF 2000 mW/m²", "HF 2000 mW/m²", "HF 2000 mW/m²", "HF 2000 mW/m²"}},
    {282, {"Spaltentrenner", "Field Seperator", "Séparateur de colonnes", "Separador de columnas", "it"}},
    {285, {"Strichpunkt", "Semi-Collon", "Point virgule", "Punto y coma", "it"}},
    {305, {"Ø d. Spitzen", "average of peaks", "moyenne de pics", "media de picos", "it"}},
    {309, {"Dezimaltrennzeichen", "decimal deparator", "fr", "es", "it"}},
    {311,
     {"Namen für aktuelle Voreinstellung eingeben", "Enter Name of new default setting", "fr", "es", "it"}},
};

bool IsPlaceholder(const std::string& s) {
    return s == "fr" || s == "es" || s == "it";
}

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
        if (i + len > s.size()) return false;
        for (int k = 1; k < len; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        static const unsigned kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) || cp < 0x20)
            return false; // overlong, out of range, surrogate, or a control character
        i += len;
    }
    return true;
}

} // namespace

TEST(LanguageTable, CellsOfSelectedRowsAreExact) {
    for (const Row& r : kRows)
        for (int c = 0; c < 5; ++c)
            EXPECT_EQ(TextCell(r.n, c), r.cell[c]) << "row " << r.n << " column " << c;
}

TEST(LanguageTable, TextInEachLanguageFallsBackToEnglishOnPlaceholders) {
    LanguageGuard guard;
    for (int lang : {LangGerman, LangEnglish, LangFrench, LangSpanish}) {
        SetLanguageIndex(lang);
        for (const Row& r : kRows) {
            const std::string cell = r.cell[lang];
            EXPECT_EQ(text(r.n), IsPlaceholder(cell) ? std::string(r.cell[LangEnglish]) : cell)
                << "row " << r.n << " language " << lang;
        }
    }

    SetLanguageIndex(LangFrench);
    EXPECT_EQ(text(2), "Ouvrir");
    EXPECT_EQ(text(274), "Only channels with the same unit can be added");
    EXPECT_EQ(text(237), "Haute fréquence");
    EXPECT_EQ(text(132), "");
    SetLanguageIndex(LangSpanish);
    EXPECT_EQ(text(2), "Abrir");
    EXPECT_EQ(text(237), "High frequency");
    EXPECT_EQ(text(274), "Only channels with the same unit can be added");
    EXPECT_EQ(text(132), "");
    // An empty cell is not a placeholder: it stays empty in every language.
    for (int lang : {LangGerman, LangEnglish, LangFrench, LangSpanish}) {
        SetLanguageIndex(lang);
        EXPECT_EQ(text(132), "") << lang;
        EXPECT_EQ(text(140), "") << lang;
    }
    // The Italian column is never chosen at start-up, but works the same way when set.
    SetLanguageIndex(LangItalian);
    EXPECT_EQ(text(0), "File");
    EXPECT_EQ(text(136), "3D");
    EXPECT_EQ(text(273), "Solo tramite LED rossi per “unità” e “x1000”");
}

TEST(LanguageTable, OutOfRangeRowsAndLanguagesAreHarmless) {
    LanguageGuard guard;
    for (int n : {-1, TextRowCount, INT_MIN, INT_MAX}) {
        EXPECT_EQ(text(n), "") << n;
        EXPECT_EQ(TextCell(n, LangEnglish), "") << n;
    }
    EXPECT_EQ(TextCell(0, -1), "");
    EXPECT_EQ(TextCell(0, 5), "");
    for (int lang : {-1, 5, 99}) {
        SetLanguageIndex(lang);
        EXPECT_EQ(LanguageIndex(), LangEnglish) << lang;
        EXPECT_EQ(text(0), "File");
    }
}

// Checks the whole table for the shape the sheets describe, so that a slipped row or a
// mangled character anywhere shows up, not only in the rows listed above.
TEST(LanguageTable, WholeTableHasTheDescribedShape) {
    std::set<int> emptyRows = {120, 121, 122, 123, 124, 125, 140};
    std::set<int> frenchPlaceholders = {132, 181, 274, 306, 307, 308, 309, 310, 311};
    std::set<int> spanishPlaceholders = frenchPlaceholders;
    spanishPlaceholders.insert(237);
    std::set<int> italianTexts = {136, 143, 202, 203, 204, 205, 206, 241, 242, 273, 275, 276};
    // The only cells that start or end with a blank, as the sheets have them.
    std::set<std::pair<int, int>> padded = {{75, LangFrench}, {247, LangEnglish}};

    for (int n = 0; n < TextRowCount; ++n) {
        for (int c = 0; c < 5; ++c) {
            const std::string& cell = TextCell(n, c);
            SCOPED_TRACE("row " + std::to_string(n) + " column " + std::to_string(c));
            EXPECT_TRUE(IsValidUtf8(cell));
            const bool empty = emptyRows.count(n) || (n == 132 && c <= LangEnglish);
            EXPECT_EQ(cell.empty(), empty);
            bool placeholder = false;
            if (c == LangFrench)
                placeholder = frenchPlaceholders.count(n) > 0;
            else if (c == LangSpanish)
                placeholder = spanishPlaceholders.count(n) > 0;
            else if (c == LangItalian)
                placeholder = !italianTexts.count(n) && !emptyRows.count(n);
            EXPECT_EQ(cell == "fr" || cell == "es" || cell == "it", placeholder);
            if (placeholder) {
                EXPECT_EQ(cell, c == LangFrench ? "fr" : c == LangSpanish ? "es" : "it");
            }
            if (!cell.empty() && !padded.count({n, c})) {
                EXPECT_TRUE(cell.front() != ' ' && cell.back() != ' ') << '[' << cell << ']';
            }
        }
    }
    // The range labels and the two short words are shared by every column but English.
    for (int n : {136, 143, 202, 203, 204, 205, 206, 275, 276}) {
        EXPECT_EQ(TextCell(n, LangItalian), TextCell(n, LangGerman)) << n;
        EXPECT_EQ(TextCell(n, LangFrench), TextCell(n, LangGerman)) << n;
        EXPECT_EQ(TextCell(n, LangSpanish), TextCell(n, LangGerman)) << n;
    }
}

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
        for (const auto& a : c.args) argText += " [" + a + "]";
        EXPECT_EQ(ChooseLanguage(c.combined, c.language, c.args), c.expected)
            << c.combined << " " << c.language << argText;
    }
}
