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

void ViewerWindow::A_CopyImageExecute() {
    QGuiApplication::clipboard()->setImage(GraphPaintbox->Bitmap);
}

void ViewerWindow::A_CopyAllExecute() {
    WaitCursor wait;
    PictureContext ctx = MakePictureContext();
    QImage img = RenderCopyAll(Rec, ctx, Panel1->width(), RightPanel->width());
    if (!img.isNull()) QGuiApplication::clipboard()->setImage(img);
}

void ViewerWindow::A_CopyHistoExecute() {
    PictureContext ctx = MakePictureContext();
    makestats(Rec, true, GraphPaintbox->width());
    QImage img = RenderCopyHistograms(Rec, ctx, Panel1->width());
    if (!img.isNull()) QGuiApplication::clipboard()->setImage(img);
}

PictureContext ViewerWindow::MakePictureContext() const {
    PictureContext ctx;
    ctx.Edges = A_Edge->isChecked();
    ctx.WhiteBackground = A_schraffierung->isChecked();
    ctx.ManualTop = ManualTop;
    ctx.Fs = Fs;
    ctx.Font = GraphPaintbox->font();
    return ctx;
}

void ViewerWindow::A_CopyHistoDateExecute() {
    QGuiApplication::clipboard()->setText(Q(HistogramText(Rec, ShownChannelIndices(Rec), Fs)));
}

// ---- Other windows ------------------------------------------------------------------------------

void ViewerWindow::A_WertetabelleExecute() {
    auto* table = qobject_cast<ValueTableWindow*>(ValueTableForm.data());
    if (!table) {
        table = new ValueTableWindow(this);
        table->SetFormatSettings(Fs);
        ValueTableForm = table;
    }
    table->SetRecording(&Rec);
    table->BuildTable();
    table->show();
    table->raise();
    table->activateWindow();
}

void ViewerWindow::A_KMLerzeugen2Execute() {
    dz::A_KMLerzeugen2Execute(this, Rec, Fs);
}

} // namespace dz
