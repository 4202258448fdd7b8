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

} // namespace dz::rows
