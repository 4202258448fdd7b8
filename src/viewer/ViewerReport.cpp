// The measurement report of the view: written as a PDF file, or printed after a preview.
#include "viewer/ViewerExports.h"

#include "analysis/Stats.h"
#include "export/ExportFileDialog.h"
#include "gui/GuiSupport.h"
#include "gui/QtText.h"
#include "viewer/ReportContent.h"
#include "viewer/ReportPaint.h"
#include "viewer/ViewerDocument.h"
#include "viewer/ViewerWindow.h"

#include <QPrintPreviewDialog>
#include <QToolBar>
#include <QPrinter>
#include <QScreen>
#include <algorithm>

namespace dz {

ReportOptions ViewerExports::MakeReportOptions() {
    // The statistics as the channel tree shows them after the pending repaint.
    window_.FlushRepaint();
    CompleteShownStats(doc_.Rec());
    ReportOptions options;
    options.Picture = MakePictureContext();
    options.Made = Now();
    return options;
}

void ViewerExports::WriteReport() {
    if (!doc_.HasView()) return; // nothing loaded: nothing to report
    const std::optional<ExportFileChoice> choice =
        AskExportFile(&window_, T(text::Report), ExportSuggestionFor("report"),
                      {{QStringLiteral("PDF (*.pdf)"), QStringLiteral("pdf")}}, "report");
    if (!choice) return;
    WaitCursor wait;
    WriteBytes(choice->Path, ReportPdf(doc_.Rec(), MakeReportOptions()));
}

void ViewerExports::Print() {
    if (!doc_.HasView()) return;
    const ReportOptions options = MakeReportOptions();
    const TRecording& rec = doc_.Rec();
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(ReportPageLayout());
    printer.setDocName(Q(MakeReportContent(rec, options.Picture.Fs, options.Made).DocumentTitle));
    QPrintPreviewDialog preview(&printer, &window_);
    preview.setObjectName(QStringLiteral("reportPreview"));
    preview.setWindowTitle(T(text::Print));
    // Large enough to read a page: most of the screen's height, an A4 page's width to it, and at
    // least the whole toolbar, whose Print button would otherwise hide behind its overflow.
    if (const QScreen* screen = window_.screen()) {
        const QRect free = screen->availableGeometry();
        const int h = free.height() * 9 / 10;
        int w = h * 9 / 10;
        if (const QToolBar* bar = preview.findChild<QToolBar*>()) {
            const QMargins m = preview.contentsMargins();
            w = std::max(w, bar->sizeHint().width() + m.left() + m.right() + 16);
        }
        preview.resize(std::min(free.width(), w), h);
    }
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this, &rec, &options](QPrinter* target) {
        try {
            PaintReport(*target, rec, options);
        } catch (const std::exception& e) {
            ReportException(&window_, e);
        }
    });
    preview.exec();
}

} // namespace dz
