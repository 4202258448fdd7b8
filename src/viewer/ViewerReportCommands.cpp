// The measurement report of the view: written as a PDF file, or printed after a preview.
#include "viewer/ViewerWindow.h"

#include "analysis/Stats.h"
#include "base/ExportTexts.h"
#include "export/ExportFileDialog.h"
#include "gui/GuiSupport.h"
#include "gui/QtText.h"
#include "viewer/ReportContent.h"
#include "viewer/ReportPaint.h"

#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
#include <algorithm>

namespace dz {

ReportOptions ViewerWindow::MakeReportOptions() {
    // The statistics as the channel tree shows them after the pending repaint.
    FlushRepaint();
    CompleteShownStats(Rec);
    ReportOptions options;
    options.Picture = MakePictureContext();
    options.Made = Now();
    return options;
}

void ViewerWindow::WriteReport() {
    if (Rec.ViewStart >= Rec.ViewEnd) return; // nothing loaded: nothing to report
    const std::optional<ExportFileChoice> choice =
        AskExportFile(this, T(text::Report), ExportSuggestionFor("report"),
                      {{QStringLiteral("PDF (*.pdf)"), QStringLiteral("pdf")}}, "report");
    if (!choice) return;
    WaitCursor wait;
    WriteBytes(choice->Path, ReportPdf(Rec, MakeReportOptions()));
}

void ViewerWindow::Print() {
    if (Rec.ViewStart >= Rec.ViewEnd) return;
    const ReportOptions options = MakeReportOptions();
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(ReportPageLayout());
    printer.setDocName(Q(MakeReportContent(Rec, options.Picture.Fs, options.Made).DocumentTitle));
    QPrintPreviewDialog preview(&printer, this);
    preview.setObjectName(QStringLiteral("reportPreview"));
    preview.setWindowTitle(T(text::Print));
    // Large enough to read a page: most of the screen's height, an A4 page's width to it.
    if (const QScreen* screen = this->screen()) {
        const QRect free = screen->availableGeometry();
        const int h = free.height() * 9 / 10;
        preview.resize(std::min(free.width() * 9 / 10, h * 9 / 10), h);
    }
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this, &options](QPrinter* target) {
        try {
            PaintReport(*target, Rec, options);
        } catch (const std::exception& e) {
            ReportException(this, e);
        }
    });
    preview.exec();
}

} // namespace dz
