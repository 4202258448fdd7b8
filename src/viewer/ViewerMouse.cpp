/*
 * Turns presses, moves, releases and wheel turns on the graph into gestures, view changes and
 * edits. A press gives the gesture tracker its starting mode. Each move hands the tracker a
 * snapshot of the graph and carries out what it returns: scroll, zoom or a threshold drag. The
 * release makes one last move, reads what was hit, resets the gesture and only then opens dialogs
 * or notes. A single-shot timer shows the time read-out once the mouse rests.
 */
#include "viewer/ViewerMouse.h"

#include "analysis/ChannelEdits.h"
#include "analysis/EdgeCriteria.h"
#include "base/Language.h"
#include "gui/QtText.h"
#include "viewer/GraphPaint.h"
#include "viewer/GraphTexts.h"
#include "viewer/GraphWidget.h"
#include "viewer/NoteOpening.h"
#include "viewer/StatusStrip.h"
#include "viewer/ViewerDocument.h"
#include "viewer/ViewerViewCommands.h"
#include "viewer/ViewerWindow.h"

#include <QAction>
#include <QDesktopServices>
#include <QLabel>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>

namespace dz {

// The timer fires once, HoverReadOutMs after its last start, and Move restarts it on every
// movement.
ViewerMouse::ViewerMouse(ViewerWindow& window, ViewerDocument& doc, const ViewerDelays& delays)
    : QObject(&window), window_(window), doc_(doc) {
    hoverTimer_ = new QTimer(this);
    hoverTimer_->setSingleShot(true);
    hoverTimer_->setInterval(delays.HoverReadOutMs);
    connect(hoverTimer_, &QTimer::timeout, this, [this] { ShowHoverReadOut(); });
}

void ViewerMouse::Down(Qt::MouseButton button, int x, int y) {
    const TRecording& rec = doc_.Rec();
    // Without a recording (or with a single sample) there is nothing to press on.
    if (button != Qt::LeftButton || !doc_.HasView()) return;
    const bool onComment = CommentLabelAt(rec, x, y) >= 0;
    const bool onNote = AudioNoteAt(rec, x, y) != nullptr;
    const int32_t mode = PressMode(onComment, onNote, window_.EdgesShown(), y, rec.ChannelCount());
    gestures_.Down(x, y, mode, window_.View());
}

void ViewerMouse::Move(int x, int y, bool fromRealEvent) {
    if (!doc_.HasView()) return;
    GraphWidget* graph = window_.Graph();
    // Because every move restarts it, the read-out appears only after the mouse rests for the
    // whole delay.
    hoverTimer_->start();
    const int32_t idx = SampleAtXClamped(x, graph->width(), window_.View());
    // While a comment label is pressed, the mouse index stays where it was. Up sets it to the
    // label's sample itself.
    if (gestures_.MouseMode != mmCommentLabel) doc_.SetMouseIndex(idx);
    // With no gesture running, a move only updates the mouse index and the read-out timer.
    if (gestures_.MouseMode == mmIdle) return;
    GestureView g;
    g.Width = graph->width();
    g.Height = graph->height();
    g.View = window_.View();
    g.ChannelCount = doc_.Rec().ChannelCount();
    g.YTop = doc_.Scale().Top;
    g.YBottom = doc_.Scale().Bottom;
    g.HaveSelectedChannel = SelectedChannelOf(doc_.Rec()) != nullptr;
    const GestureAction a = gestures_.Move(x, y, fromRealEvent, g);
    switch (a.What) {
    case GestureAction::ScrollTo:
        window_.ViewCommands().ScrollToPos(a.Centre);
        graph->setCursor(Qt::PointingHandCursor);
        break;
    case GestureAction::SetThreshold: {
        // With several panes the threshold reads the scale of the selected channel's pane.
        double value = a.Threshold;
        const PaneLayout& panes = doc_.Scale().Panes;
        // Used only with more than one pane. If the selected channel has no pane (k < 0), the
        // tracker's value stays.
        if (panes.Panes.size() > 1) {
            const int k = panes.PaneOfChannel(doc_.Rec().SelectedChannel);
            if (k >= 0) value = panes.Panes[static_cast<size_t>(k)].ValueAtY(y);
        }
        SetThreshold(y, value);
        break;
    }
    case GestureAction::Zoom:
        graph->setCursor(Qt::SizeAllCursor);
        window_.ViewCommands().RelZoomHere(a.Centre, a.Factor);
        break;
    case GestureAction::None:
        break;
    }
}

void ViewerMouse::SetThreshold(int y, double value) {
    TRecording& rec = doc_.Rec();
    // The drag changes the criterion as it goes; its release makes the whole drag one edit.
    if (thresholdBefore_.empty()) thresholdBefore_ = KeepStatParams(rec);
    TChannel* k = SelectedChannelOf(rec);
    k->StatParams.KritArt = kritThreshold;
    k->StatParams.KritWert = value;
    rec.Modified = true;
    GraphWidget* graph = window_.Graph();
    graph->SetMarkerLine(y);
    // The line shows the threshold in the plot's scale; the strip moves the line freely but the
    // cursor says which way it goes.
    graph->setCursor(Qt::SplitVCursor);
    window_.RepaintGraph();
}

void ViewerMouse::FinishThreshold() {
    if (thresholdBefore_.empty()) return;
    // A moved-from vector has an unspecified state, so it is cleared. The empty checks here and in
    // SetThreshold must see an empty store before the next drag.
    std::vector<TChannelStatParams> before = std::move(thresholdBefore_);
    thresholdBefore_.clear();
    // The kept and the current parameters form one edit, so a single undo takes back the whole
    // drag.
    window_.ApplyEdit(MakeThresholdEdit(std::move(before), KeepStatParams(doc_.Rec())));
}

void ViewerMouse::Up(Qt::MouseButton button, int x, int y) {
    const TRecording& rec = doc_.Rec();
    if (button != Qt::LeftButton || !doc_.HasView()) return;
    // A last move at the release point, marked as not coming from a real event, lets the gesture
    // act on where the button was let go.
    Move(x, y, false);
    // What the release asks for is done once the press is over, so that a dialog or another
    // program never sees a half-finished gesture.
    const int32_t mode = gestures_.MouseMode;
    // Everything the release needs is read before AbandonGesture resets the tracker. commentAt
    // holds the comment's sample index, not the label's index.
    int32_t commentAt = -1;
    if (mode == mmCommentLabel)
        if (const int32_t k = CommentLabelAt(rec, x, y); k >= 0)
            commentAt = rec.Comments[static_cast<size_t>(k)].Index;
    const TAudioNote* noteHit = mode == mmAudioNote ? AudioNoteAt(rec, x, y) : nullptr;
    const bool hook = IsHookCode(gestures_.GestureCode);
    // This also ends a threshold drag and turns it into one edit.
    AbandonGesture();
    QAction* comment = window_.Action(QStringLiteral("commentAction"));
    if (commentAt >= 0) {
        // Points the mouse index at the comment's sample before the comment command runs.
        doc_.SetMouseIndex(commentAt);
        comment->trigger();
    }
    if (noteHit) OpenAudioNote(*noteHit);
    // The label's own dialog already opened; the hook would only open it once more.
    if (hook && commentAt < 0) comment->trigger();
}

void ViewerMouse::AbandonGesture() {
    gestures_.Reset();
    GraphWidget* graph = window_.Graph();
    if (graph->MarkerLine() >= 0) graph->SetMarkerLine(-1);
    graph->unsetCursor();
    FinishThreshold();
}

bool ViewerMouse::OpenAudioNote(const TAudioNote& note) {
    const std::string file = AudioNoteToOpen(note.FileName, doc_.LogFolder());
    if (file.empty()) return false;
    // When the shell hook is set it is used instead of the desktop service. The return value true
    // means only that the file was handed over.
    if (openWithShell_)
        openWithShell_(file);
    else
        QDesktopServices::openUrl(UrlFromPath(file));
    return true;
}

void ViewerMouse::ShowHoverReadOut() {
    const TRecording& rec = doc_.Rec();
    window_.Strip()->update();
    const int32_t at = doc_.MouseIndex();
    // The time is shown only for a mouse index inside the samples; the tooltip is set either way.
    if (at >= 0 && at < rec.SampleCount())
        window_.StatusPanel(0)->setText(Q(HoverTimeText(rec.Times[static_cast<size_t>(at)], window_.Fs())));
    window_.Graph()->setToolTip(T(text::RightClickForComment));
    // Also stops the timer when this is called directly rather than by the timeout, so
    // HoverReadOutPending turns false.
    hoverTimer_->stop();
}

bool ViewerMouse::HoverReadOutPending() const {
    return hoverTimer_->isActive();
}

void ViewerMouse::Wheel(QWheelEvent* e) {
    if (!doc_.HasView()) return;
    const int delta = e->angleDelta().y();
    // A turn with no vertical part, such as a horizontal scroll, does nothing.
    if (delta == 0) return;
    // Zooms around the sample under the pointer. The factor comes from the view and the raw delta,
    // which Qt gives in eighths of a degree (120 per notch).
    const int32_t centre = SampleAtX(e->position().x(), window_.Graph()->width(), window_.View());
    window_.ViewCommands().RelZoomHere(centre, WheelZoomFactor(window_.View(), delta));
}

} // namespace dz
