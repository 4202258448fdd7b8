#pragma once
// The rows of the language table that the viewer's later commands added (a failed load, Fit to
// data, recent files, reload), by name: numbered after the export rows, at the table's end.
namespace dz::rows {

constexpr int CouldNotBeLoaded = 335;   // "%0 konnte nicht geladen werden": the title after a failed load
constexpr int NoMeasurements = 336;     // "Die Datei enthält keine Messwerte."
constexpr int FitToData = 337;          // View -> Y-Scale
constexpr int RecentFiles = 338;        // File -> Recent files
constexpr int VanishedRecentFile = 339; // %0 = the path
constexpr int Reload = 340;             // File menu and the changed-file bar
constexpr int FileChangedOutside = 341; // the changed-file bar

} // namespace dz::rows
