// The mouse over the viewer's graph: presses, paths and releases, the hover read-out, the wheel.
#include "viewer/ViewerWindow.h"

#include "base/Language.h"
#include "gui/QtText.h"
#include "viewer/GraphTexts.h"
#include "viewer/GraphWidget.h"
#include "viewer/NoteOpening.h"
#include "viewer/StatusStrip.h"

#include <QAction>
#include <QDesktopServices>
#include <QLabel>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>

namespace dz {

void ViewerWindow::GraphMouseDown(Qt::MouseButton button, int x, int y) {
    // Without a recording (or with a single sample) there is nothing to press on.
    if (button != Qt::LeftButton || Rec.ViewStart >= Rec.ViewEnd) return;
    const bool onComment = CommentLabelAt(Rec, x, y) >= 0;
    const bool onNote = AudioNoteAt(Rec, x, y) != nullptr;
    const int32_t mode = PressMode(onComment, onNote, edgeDisplayAction->isChecked(), y, Rec.ChannelCount());
    Gestures.Down(x, y, mode, View());
}

void ViewerWindow::GraphMouseMove(int x, int y, bool fromRealEvent) {
    if (Rec.ViewStart >= Rec.ViewEnd) return;
    hoverReadOutTimer->start();
    const int32_t idx = SampleAtXClamped(x, graphWidget->width(), View());
    if (MouseMode != mmCommentLabel) MouseIndex = idx;
    if (MouseMode == mmIdle) return;
    GestureView g;
    g.Width = graphWidget->width();
    g.Height = graphWidget->height();
    g.View = View();
    g.ChannelCount = Rec.ChannelCount();
    g.YTop = YTop;
    g.YBottom = YBottom;
    g.HaveSelectedChannel = SelectedChannelOf(Rec) != nullptr;
    const GestureAction a = Gestures.Move(x, y, fromRealEvent, g);
    switch (a.What) {
    case GestureAction::ScrollTo:
        ScrollToPos(a.Centre);
        graphWidget->setCursor(Qt::PointingHandCursor);
        break;
    case GestureAction::SetThreshold: {
        TChannel* k = SelectedChannelOf(Rec);
        k->StatParams.KritArt = kritThreshold;
        k->StatParams.KritWert = a.Threshold;
        graphWidget->MarkerLineY = y;
        graphWidget->update();
        // The line shows the threshold in the plot's scale; the strip moves the line freely
        // but the cursor says which way it goes.
        graphWidget->setCursor(Qt::SplitVCursor);
        Rec.Modified = true;
        RepaintGraph();
        break;
    }
    case GestureAction::Zoom:
        graphWidget->setCursor(Qt::SizeAllCursor);
        RelZoomHere(a.Centre, a.Factor);
        break;
    case GestureAction::None:
        break;
    }
}

void ViewerWindow::GraphMouseUp(Qt::MouseButton button, int x, int y) {
    if (button != Qt::LeftButton || Rec.ViewStart >= Rec.ViewEnd) return;
    GraphMouseMove(x, y, false);
    // What the release asks for is done once the press is over, so that a dialog or another
    // program never sees a half-finished gesture.
    const int32_t mode = MouseMode;
    int32_t commentAt = -1;
    if (mode == mmCommentLabel)
        if (const int32_t k = CommentLabelAt(Rec, x, y); k >= 0)
            commentAt = Rec.Comments[static_cast<size_t>(k)].Index;
    const TAudioNote* noteHit = mode == mmAudioNote ? AudioNoteAt(Rec, x, y) : nullptr;
    const bool hook = IsHookCode(Gestures.GestureCode);
    AbandonGesture();
    if (commentAt >= 0) {
        MouseIndex = commentAt;
        commentAction->trigger();
    }
    if (noteHit) OpenAudioNote(*noteHit);
    // The label's own dialog already opened; the hook would only open it once more.
    if (hook && commentAt < 0) commentAction->trigger();
}

void ViewerWindow::AbandonGesture() {
    Gestures.Reset();
    if (graphWidget->MarkerLineY >= 0) {
        graphWidget->MarkerLineY = -1;
        graphWidget->update();
    }
    graphWidget->unsetCursor();
}

bool ViewerWindow::OpenAudioNote(const TAudioNote& note) {
    const std::string file = AudioNoteToOpen(note.FileName, LogFolder);
    if (file.empty()) return false;
    if (OpenWithShell)
        OpenWithShell(file);
    else
        QDesktopServices::openUrl(UrlFromPath(file));
    return true;
}

void ViewerWindow::ShowHoverReadOut() {
    statusStrip->update();
    if (MouseIndex >= 0 && MouseIndex < Rec.SampleCount())
        statusPanels[0]->setText(Q(HoverTimeText(Rec.Times[static_cast<size_t>(MouseIndex)], Fs)));
    graphWidget->setToolTip(T(text::RightClickForComment));
    hoverReadOutTimer->stop();
}

void ViewerWindow::GraphWheel(QWheelEvent* e) {
    if (Rec.ViewStart >= Rec.ViewEnd) return;
    const int delta = e->angleDelta().y();
    if (delta == 0) return;
    const int32_t centre = SampleAtX(e->position().x(), graphWidget->width(), View());
    RelZoomHere(centre, WheelZoomFactor(View(), delta));
}

} // namespace dz
