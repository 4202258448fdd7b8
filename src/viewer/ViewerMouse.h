#pragma once
// The mouse over the viewer's graph, in graph-widget pixels: presses, paths and releases (dragging
// the view, circles that zoom, the hook that opens the comment editor, the threshold dragged in
// the edge strip, comment labels and audio notes), the wheel and the hover read-out.
#include "recording/Channel.h"
#include "viewer/Gestures.h"
#include "viewer/ViewerDelays.h"

#include <QObject>
#include <functional>
#include <string>
#include <vector>

class QTimer;
class QWheelEvent;

namespace dz {

class TAudioNote;
class ViewerDocument;
class ViewerWindow;

class ViewerMouse : public QObject {
    Q_OBJECT
public:
    ViewerMouse(ViewerWindow& window, ViewerDocument& doc, const ViewerDelays& delays);

    void Down(Qt::MouseButton button, int x, int y);
    // `fromRealEvent` false: the release's call, which is never ignored as too short.
    void Move(int x, int y, bool fromRealEvent = true);
    void Up(Qt::MouseButton button, int x, int y);
    void Wheel(QWheelEvent* e);
    // Ends a press without what its release would do. A threshold dragged so far is kept (as one
    // edit).
    void AbandonGesture();
    // The time under the mouse into the first status panel, once the mouse rests.
    void ShowHoverReadOut();
    bool HoverReadOutPending() const;
    // Opens an audio note's sound file when it may be opened (a .wav file of the log's folder that
    // is a RIFF/WAVE file); false when refused.
    bool OpenAudioNote(const TAudioNote& note);
    // Opens a file with the program the system associates with it; the desktop's way by default.
    void SetShellOpener(std::function<void(const std::string&)> open) { openWithShell_ = std::move(open); }

    // The press under way (TMouseMode) and the direction code of the last path.
    int32_t Mode() const { return gestures_.MouseMode; }
    const std::string& GestureCode() const { return gestures_.GestureCode; }

private:
    void SetThreshold(int y, double value);
    // The threshold dragged so far becomes one edit.
    void FinishThreshold();

    ViewerWindow& window_;
    ViewerDocument& doc_;
    GestureTracker gestures_;
    QTimer* hoverTimer_ = nullptr;
    std::function<void(const std::string&)> openWithShell_;
    // The criteria before a threshold drag began; empty when none is under way.
    std::vector<TChannelStatParams> thresholdBefore_;
};

} // namespace dz
