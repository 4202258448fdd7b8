#pragma once
// The measurement report on A4 pages: a header with the view's facts, the graph as a vector picture,
// for every shown channel its statistics block texts and its histogram, the comments and the audio
// notes in view; each page numbered and dated. Painted on a PDF writer for files and the batch tool,
// on a printer for printing. It draws the recording as it stands (the caller brings the statistics up
// to date) and changes nothing.
#include "base/DateTime.h"
#include "viewer/ViewerPictures.h"

#include <QByteArray>

class QPageLayout;
class QPagedPaintDevice;

namespace dz {

class TRecording;

struct ReportOptions {
    PictureContext Picture; // the graph's look, the format settings and the font family
    TDateTime Made = 0;     // printed on every page
};

// The graph's width in the report, in picture pixels: the width its statistics are computed for.
constexpr int ReportGraphWidth = 860;

// A4 portrait with the report's margins.
QPageLayout ReportPageLayout();

// Lays the report out on the pages of `device`, as its page layout has them, and paints it.
// Returns the number of pages. EInOutError when the device cannot be painted on.
int PaintReport(QPagedPaintDevice& device, const TRecording& rec, const ReportOptions& options);

// The report as a PDF document on A4 pages; `pageCount` receives the number of pages.
QByteArray ReportPdf(const TRecording& rec, const ReportOptions& options, int* pageCount = nullptr);

} // namespace dz
