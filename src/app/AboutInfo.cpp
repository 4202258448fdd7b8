/*
 * Holds the change notes and builds the version texts and the language file path from the build
 * constants and the configuration folder.
 */
#include "app/AboutInfo.h"

#include "base/ConfigFolder.h"

namespace dz {

// Oldest first; the about window reverses them.
const std::array<std::string_view, 10> ChangeNotes = {
    "163 Splitter eingefuegt",
    "164 Fehler bei Werteskala beseitigt; Breite von HIstogrammen an Einstellung angeglichen",
    "165 einheitenumrechnung nT mG",
    "166 Besserer Umgang mit kaputten Tondateien",
    "167 MacOSX Problem geloest",
    "168 Timer eingeschaltet, Werte in Hints abgeschaltet",
    "169 Umgang mit negativen GPS-Koordinaten geaendert",
    "170 Umrechnung Intensitaet in Feldstaerke; Zeitsetzen ueber Kommentar",
    "171 Grenzwerte Magnetostatik geaendert",
    "172 Grenzwerte Magnetostatik geaendert",
};

std::string VersionLabelText() {
    return "Version: " + std::to_string(ProgramVersion);
}

std::string AboutVersionText() {
    return VersionLabelText() + " " + std::string(BuildDate) + " " + std::string(BuildTime);
}

std::string LanguageFilePath() {
    // The file name is appended to ConfigFolder() exactly as returned, with no separator added
    // here.
    return ConfigFolder() + "sprache.txt";
}

} // namespace dz
