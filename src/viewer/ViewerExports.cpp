/*
 * Carries out the viewer's hand-over commands for a ViewerWindow: the graph, the whole view and
 * the histograms copied to the clipboard, the histogram data as text, the same pictures as PNG,
 * SVG or PDF files, the view's values as CSV, the KML export and the value table window. The
 * recording and value scale come from the ViewerDocument, while the look, panel widths and format
 * settings come from the window; MakePictureContext gathers them once per command. Statistics are
 * brought up to date before any picture that shows them is drawn. Its own state is limited to the
 * value table window, made on first use and deleted before the document goes.
 */
#include "viewer/ViewerExports.h"

#include "analysis/HistogramText.h"
#include "analysis/Stats.h"
#include "export/CsvOptionsDialog.h"
#include "export/ExportFileDialog.h"
#include "gps/KmlExportDialog.h"
#include "gui/GuiSupport.h"
#include "gui/QtText.h"
#include "mpm/ValueTableWindow.h"
#include "viewer/GraphWidget.h"
#include "viewer/ViewerDocument.h"
#include "viewer/ViewerFiles.h"
#include "viewer/ViewerWindow.h"

#include <QAction>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>

namespace dz {

// The window is the QObject parent, so Qt deletes this object with the window; the window and
// document references must stay valid that long.
ViewerExports::ViewerExports(ViewerWindow& window, ViewerDocument& doc)
    : QObject(&window), window_(window), doc_(doc) {}

// The QPointer reads null once the table is gone, so a table already destroyed is not deleted a
// second time.
ViewerExports::~ViewerExports() {
    // The table reads the recording: it goes before the recording does.
    if (valueTable_) delete valueTable_.data();
}

// The graph's last painted bitmap, taken without waiting for a pending repaint.
void ViewerExports::CopyGraph() {
    QGuiApplication::clipboard()->setImage(window_.Graph()->Bitmap());
}

void ViewerExports::CopyAll() {
    WaitCursor wait;
    PictureContext ctx = MakePictureContext();
    // The picture shows the statistics as the channel tree does.
    CompleteShownStats(doc_.Rec());
    // Tree and graph panel widths as laid out now decide the picture's proportions.
    QImage img = RenderCopyAll(doc_.Rec(), ctx, window_.TreePanel()->width(), window_.GraphPanel()->width());
    if (!img.isNull()) QGuiApplication::clipboard()->setImage(img);
}

void ViewerExports::CopyHistograms() {
    PictureContext ctx = MakePictureContext();
    // Statistics are made for the graph's present width before the shown ones are completed, so
    // the histograms match what the screen would show.
    makestats(doc_.Rec(), true, window_.Graph()->width());
    CompleteShownStats(doc_.Rec());
    QImage img = RenderCopyHistograms(doc_.Rec(), ctx, window_.TreePanel()->width());
    if (!img.isNull()) QGuiApplication::clipboard()->setImage(img);
}

void ViewerExports::CopyHistogramData() {
    const TRecording& rec = doc_.Rec();
    // Only the shown channels are written, formatted with the window's format settings.
    QGuiApplication::clipboard()->setText(Q(HistogramText(rec, ShownChannelIndices(rec), window_.Fs())));
}

// Each field is read from the window or the document's value scale at call time, so every command
// draws with the settings in force when it runs.
PictureContext ViewerExports::MakePictureContext() const {
    PictureContext ctx;
    ctx.Edges = window_.EdgesShown();
    ctx.WhiteBackground = window_.WhiteBackground();
    ctx.ManualTop = doc_.Scale().ManualTop;
    ctx.FitToData = doc_.Scale().FitToData;
    ctx.PanePerUnit = doc_.Scale().PanePerUnit;
    ctx.Fs = window_.Fs();
    ctx.Font = window_.Graph()->font();
    return ctx;
}

// ---- Picture files: the clipboard's pictures as PNG, the same drawing as SVG or PDF -----------

std::string ViewerExports::ExportSuggestionFor(const std::string& what) const {
    // The proposed name starts from the log's file name and the folder the file part last opened
    // from.
    return ExportSuggestion(doc_.Rec().FileName, window_.Files().LastOpenFolder(), "DEZire", what);
}

void ViewerExports::ExportGraph() {
    // The picture on the screen once a pending repaint is done: the one "Copy graph" then copies.
    window_.FlushRepaint();
    // Copied before the dialog opens, so the PNG is the picture as it was when the command ran.
    const QImage bitmap = window_.Graph()->Bitmap();
    const QSize size = window_.Graph()->size();
    const PictureContext ctx = MakePictureContext();
    const TRecording& rec = doc_.Rec();
    ExportPicture(
        &window_, T(text::GraphPicture), ExportSuggestionFor("graph"), size, [&] { return bitmap; },
        [&](QPainter& p) { PaintGraphPicture(p, rec, ctx, size, true); });
}

void ViewerExports::ExportAll() {
    const PictureContext ctx = MakePictureContext();
    CompleteShownStats(doc_.Rec());
    const TRecording& rec = doc_.Rec();
    // Both widths are read once, so the pixel and vector drawings share one layout.
    const int treeWidth = window_.TreePanel()->width(), graphWidth = window_.GraphPanel()->width();
    // An empty size means nothing is shown; then no dialog appears.
    const QSize size = CopyAllSize(rec);
    if (size.isEmpty()) return; // no channel shown: as "Copy all", nothing to draw
    ExportPicture(
        &window_, T(text::AllPicture), ExportSuggestionFor("all"), size,
        [&] { return RenderCopyAll(rec, ctx, treeWidth, graphWidth); },
        [&](QPainter& p) { PaintCopyAll(p, rec, ctx, treeWidth, graphWidth); });
}

void ViewerExports::ExportHistograms() {
    const PictureContext ctx = MakePictureContext();
    makestats(doc_.Rec(), true, window_.Graph()->width());
    CompleteShownStats(doc_.Rec());
    const TRecording& rec = doc_.Rec();
    const int treeWidth = window_.TreePanel()->width();
    // Measured with the same tree width the drawing uses, so the file's size and its contents
    // agree.
    const QSize size = CopyHistogramsSize(rec, treeWidth);
    if (size.isEmpty()) return;
    ExportPicture(
        &window_, T(text::HistogramsPicture), ExportSuggestionFor("histograms"), size,
        [&] { return RenderCopyHistograms(rec, ctx, treeWidth); },
        [&](QPainter& p) { PaintCopyHistograms(p, rec, ctx, treeWidth); });
}

void ViewerExports::ExportValues() {
    const TRecording& rec = doc_.Rec();
    // Without samples there is nothing to write, and no dialog is shown.
    if (rec.ViewStart > rec.ViewEnd || rec.SampleCount() == 0) return; // nothing loaded
    ExportValuesCsv(&window_, rec, window_.Fs(), ExportSuggestionFor("values"));
}

// ---- Other windows ------------------------------------------------------------------------------

void ViewerExports::ShowValueTable() {
    // Null at first, or after the table window has been destroyed; then a new one is made.
    auto* table = qobject_cast<ValueTableWindow*>(valueTable_.data());
    if (!table) {
        table = new ValueTableWindow(&window_);
        table->SetFormatSettings(window_.Fs());
        valueTable_ = table;
    }
    // Each call points the table at the document's recording and rebuilds it before showing and
    // raising it.
    table->SetRecording(&doc_.Rec());
    table->BuildTable();
    table->show();
    table->raise();
    table->activateWindow();
}

void ViewerExports::RebuildValueTable() {
    // A hidden table is left alone; ShowValueTable rebuilds it when it is shown again.
    if (auto* table = qobject_cast<ValueTableWindow*>(valueTable_.data()); table && table->isVisible())
        table->BuildTable();
}

void ViewerExports::ExportKml() {
    RunKmlExport(&window_, doc_.Rec(), window_.Fs());
}

void ViewerExports::ExportKmlWithTrack(const std::string& track) {
    // The given track file is passed on, so the export does not ask for one.
    RunKmlExport(&window_, doc_.Rec(), window_.Fs(), track);
}

} // namespace dz
