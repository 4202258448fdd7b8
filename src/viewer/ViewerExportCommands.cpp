// What the viewer window hands to others: clipboard pictures and texts, picture files, the value
// table, the KML export.
#include "viewer/ViewerWindow.h"

#include "analysis/HistogramText.h"
#include "analysis/Stats.h"
#include "base/ExportTexts.h"
#include "export/CsvOptionsDialog.h"
#include "export/ExportFileDialog.h"
#include "gps/KmlExportDialog.h"
#include "gui/GuiSupport.h"
#include "gui/QtText.h"
#include "mpm/ValueTableWindow.h"
#include "viewer/GraphWidget.h"
#include "viewer/ViewerPictures.h"

#include <QAction>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>

namespace dz {

// Copies the graph widget's bitmap as it stands, without flushing a pending repaint first as
// ExportGraph does.
void ViewerWindow::CopyGraph() {
    QGuiApplication::clipboard()->setImage(graphWidget->Bitmap);
}

void ViewerWindow::CopyAll() {
    // The busy cursor lasts until the function returns, so it covers both the statistics and the
    // rendering.
    WaitCursor wait;
    PictureContext ctx = MakePictureContext();
    // The picture shows the statistics as the channel tree does.
    CompleteShownStats(Rec);
    // The current widths of the tree and graph panels set the picture's layout, so the copy
    // follows the window's present proportions.
    QImage img = RenderCopyAll(Rec, ctx, treePanel->width(), graphPanel->width());
    // A null image, as when no channel is shown, leaves whatever the clipboard already held.
    if (!img.isNull()) QGuiApplication::clipboard()->setImage(img);
}

void ViewerWindow::CopyHistograms() {
    PictureContext ctx = MakePictureContext();
    // Statistics are made for the graph's present pixel width before the shown ones are completed,
    // so the histograms draw from figures that match the screen.
    makestats(Rec, true, graphWidget->width());
    CompleteShownStats(Rec);
    QImage img = RenderCopyHistograms(Rec, ctx, treePanel->width());
    if (!img.isNull()) QGuiApplication::clipboard()->setImage(img);
}

// ---- Picture files: the clipboard's pictures as PNG, the same drawing as SVG or PDF -----------

void ViewerWindow::CreateExportMenu() {
    // The submenu is parented to the File menu and placed just before Print, with the report
    // action after it, so all export entries sit above printing.
    exportMenu = new QMenu(T(text::Export), fileMenu);
    exportMenu->setObjectName(QStringLiteral("exportMenu"));
    exportMenu->addActions({exportGraphAction, exportAllAction, exportHistogramsAction});
    exportMenu->addSeparator();
    exportMenu->addAction(exportValuesAction);
    fileMenu->insertMenu(printAction, exportMenu);
    fileMenu->insertAction(printAction, reportAction);
    // Printing prints the report, through a preview.
    printAction->setText(T(text::Print) + "...");
    printAction->setShortcut(QKeySequence::Print);
    printAction->setVisible(true);
}

// Built from the log's name and the last open folder; `what` tells the pictures and the values
// apart, e.g. "graph" for the graph picture.
std::string ViewerWindow::ExportSuggestionFor(const std::string& what) const {
    return ExportSuggestion(Rec.FileName, LastOpenFolder, "DEZire", what);
}

void ViewerWindow::ExportGraph() {
    // The picture on the screen once a pending repaint is done: the one "Copy graph" then copies.
    FlushRepaint();
    // Copied before the file dialog opens, so a PNG holds the picture as it was when the command
    // ran, even if the window repaints while the dialog is up.
    const QImage bitmap = graphWidget->Bitmap;
    const QSize size = graphWidget->size();
    const PictureContext ctx = MakePictureContext();
    // ExportPicture is given both a bitmap source for pixel files and a painter callback for
    // vector files, so either kind can be written from one call.
    ExportPicture(
        this, T(text::GraphPicture), ExportSuggestionFor("graph"), size, [&] { return bitmap; },
        [&](QPainter& p) { PaintGraphPicture(p, Rec, ctx, size, true); });
}

void ViewerWindow::ExportAll() {
    const PictureContext ctx = MakePictureContext();
    CompleteShownStats(Rec);
    // Both widths are read once, so the pixel and vector drawings share the same layout.
    const int treeWidth = treePanel->width(), graphWidth = graphPanel->width();
    const QSize size = CopyAllSize(Rec);
    if (size.isEmpty()) return; // no channel shown: as "Copy all", nothing to draw
    ExportPicture(
        this, T(text::AllPicture), ExportSuggestionFor("all"), size,
        [&] { return RenderCopyAll(Rec, ctx, treeWidth, graphWidth); },
        [&](QPainter& p) { PaintCopyAll(p, Rec, ctx, treeWidth, graphWidth); });
}

void ViewerWindow::ExportHistograms() {
    const PictureContext ctx = MakePictureContext();
    // As in CopyHistograms: statistics for the graph's width first, then the shown ones completed,
    // before the size is measured.
    makestats(Rec, true, graphWidget->width());
    CompleteShownStats(Rec);
    const int treeWidth = treePanel->width();
    // The histogram picture's size depends on the tree panel's width, so it is measured with the
    // same width the drawing later uses.
    const QSize size = CopyHistogramsSize(Rec, treeWidth);
    if (size.isEmpty()) return;
    ExportPicture(
        this, T(text::HistogramsPicture), ExportSuggestionFor("histograms"), size,
        [&] { return RenderCopyHistograms(Rec, ctx, treeWidth); },
        [&](QPainter& p) { PaintCopyHistograms(p, Rec, ctx, treeWidth); });
}

// Every picture command takes its look from here: edge display, white background, the value
// scale's manual top and fit, the format settings and the graph's font.
PictureContext ViewerWindow::MakePictureContext() const {
    PictureContext ctx;
    ctx.Edges = edgeDisplayAction->isChecked();
    ctx.WhiteBackground = whiteBackgroundAction->isChecked();
    ctx.ManualTop = ManualTop;
    ctx.FitToData = FitToData;
    ctx.Fs = Fs;
    ctx.Font = graphWidget->font();
    return ctx;
}

void ViewerWindow::CopyHistogramData() {
    // Only the shown channels go into the text, formatted with the window's format settings.
    QGuiApplication::clipboard()->setText(Q(HistogramText(Rec, ShownChannelIndices(Rec), Fs)));
}

void ViewerWindow::ShowValueTable() {
    // The cast gives null at the first call and again once the table window has been destroyed,
    // because the QPointer clears itself then; a new table is made in either case.
    auto* table = qobject_cast<ValueTableWindow*>(valueTableWindow.data());
    if (!table) {
        table = new ValueTableWindow(this);
        // Format settings are given only when the table is created, not at later calls.
        table->SetFormatSettings(Fs);
        valueTableWindow = table;
    }
    // Each call points the table at the recording and rebuilds it, so a table opened again shows
    // the data as it is now.
    table->SetRecording(&Rec);
    table->BuildTable();
    table->show();
    table->raise();
    table->activateWindow();
}

void ViewerWindow::ExportKml() {
    dz::RunKmlExport(this, Rec, Fs);
}

void ViewerWindow::ExportValues() {
    // Without samples there is nothing to write, and no dialog is shown.
    if (Rec.ViewStart > Rec.ViewEnd || Rec.SampleCount() == 0) return; // nothing loaded
    ExportValuesCsv(this, Rec, Fs, ExportSuggestionFor("values"));
}

// The track file is passed on, so the KML export does not ask for one.
void ViewerWindow::ExportKmlWithTrack(const std::string& track) {
    dz::RunKmlExport(this, Rec, Fs, track);
}

} // namespace dz
