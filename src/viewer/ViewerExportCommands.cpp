// What the viewer window hands to others: clipboard pictures and texts, the value table, the KML export.
#include "viewer/ViewerWindow.h"

#include "analysis/HistogramText.h"
#include "analysis/Stats.h"
#include "gps/KmlExportDialog.h"
#include "gui/GuiSupport.h"
#include "gui/QtText.h"
#include "mpm/ValueTableWindow.h"
#include "viewer/GraphWidget.h"
#include "viewer/ViewerPictures.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>

namespace dz {

void ViewerWindow::CopyGraph() {
    QGuiApplication::clipboard()->setImage(graphWidget->Bitmap);
}

void ViewerWindow::CopyAll() {
    WaitCursor wait;
    PictureContext ctx = MakePictureContext();
    // The picture shows the statistics as the channel tree does.
    CompleteShownStats(Rec);
    QImage img = RenderCopyAll(Rec, ctx, treePanel->width(), graphPanel->width());
    if (!img.isNull()) QGuiApplication::clipboard()->setImage(img);
}

void ViewerWindow::CopyHistograms() {
    PictureContext ctx = MakePictureContext();
    makestats(Rec, true, graphWidget->width());
    CompleteShownStats(Rec);
    QImage img = RenderCopyHistograms(Rec, ctx, treePanel->width());
    if (!img.isNull()) QGuiApplication::clipboard()->setImage(img);
}

PictureContext ViewerWindow::MakePictureContext() const {
    PictureContext ctx;
    ctx.Edges = edgeDisplayAction->isChecked();
    ctx.WhiteBackground = whiteBackgroundAction->isChecked();
    ctx.ManualTop = ManualTop;
    ctx.Fs = Fs;
    ctx.Font = graphWidget->font();
    return ctx;
}

void ViewerWindow::CopyHistogramData() {
    QGuiApplication::clipboard()->setText(Q(HistogramText(Rec, ShownChannelIndices(Rec), Fs)));
}

void ViewerWindow::ShowValueTable() {
    auto* table = qobject_cast<ValueTableWindow*>(valueTableWindow.data());
    if (!table) {
        table = new ValueTableWindow(this);
        table->SetFormatSettings(Fs);
        valueTableWindow = table;
    }
    table->SetRecording(&Rec);
    table->BuildTable();
    table->show();
    table->raise();
    table->activateWindow();
}

void ViewerWindow::ExportKml() {
    dz::A_KMLerzeugen2Execute(this, Rec, Fs);
}

} // namespace dz
