#pragma once
// The rows of the language table that the picture files, the measurement report and the CSV
// export added, by name: numbered after the older rows, kept together at the table's end.
namespace dz::rows {

constexpr int Export = 313;              // "Exportieren" (menu)
constexpr int GraphPicture = 314;        // "Graph als Bild"
constexpr int AllPicture = 315;          // "Alles als Bild"
constexpr int HistogramsPicture = 316;   // "Histogramme als Bild"
constexpr int ExportAllPictures = 317;   // MPM window
constexpr int ExportSinglePicture = 318; // MPM window
constexpr int UnknownPictureType = 319;  // %0 = the extension typed
constexpr int MeasurementReport = 320;   // "Messbericht": the report's heading
constexpr int Report = 321;              // "Bericht" (menu)
constexpr int Print = 322;               // "Drucken" (menu)
constexpr int Start = 323;               // "Beginn"
constexpr int End = 324;                 // "Ende"
constexpr int Duration = 325;            // "Dauer"
constexpr int Samples = 326;             // "Messwerte": their number
constexpr int Comments = 327;            // "Kommentare"
constexpr int AudioNotes = 328;          // "Audiokommentare"
constexpr int PageOf = 329;              // "Seite %0 von %1"
constexpr int CreatedOn = 330;           // "Erstellt am %0"
constexpr int ValuesAsCsv = 331;         // "Werte der Ansicht als CSV" (menu, dialog caption)
constexpr int DecimalMark = 332;         // "Dezimalzeichen"
constexpr int ShownChannelsOnly = 333;   // "Nur angezeigte Kanäle"
constexpr int SaveAsCsv = 334;           // "Als CSV speichern" (value table)

} // namespace dz::rows
