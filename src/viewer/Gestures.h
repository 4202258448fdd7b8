#pragma once
// Mouse handling of the graph without widgets: the press modes, the mouse path reduced to
// direction letters, the circle and hook gestures, and what each movement asks the window to do
// (scroll, zoom, set the edge threshold).
#include "viewer/ViewRange.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dz {

class TAudioNote;
class TRecording;

// MouseMode values.
enum TMouseMode : int32_t {
    mmIdle = 0,
    mmDragView = 1,
    mmCommentLabel = 2,
    mmDragThreshold = 3,
    mmCircleZoom = 4,
    mmAudioNote = 5,
};

// Direction of a movement in screen coordinates (y grows downwards), from -pi/2 up to 3pi/2;
// 0 for no movement.
double Angle(double dx, double dy);
// 'A' right, 'B' up-right, 'C' up ... 'H' down-right (counter-clockwise on the screen); '0' for no
// movement.
char DirectionLetter(double dx, double dy);
// How far the direction turned from the previous movement to the current one, in -pi..pi;
// positive is clockwise on the screen.
double TurnAngle(double dx, double dy, double prevDx, double prevDy);
// Adds a direction to the code: a direction stands in the code once it lasted two steps, and the
// code always ends with a copy of the current direction.
std::string AppendDirection(std::string_view code, char letter);

// The circle test during a move: the eight letters before the trailing copy form a full circle
// ("ABCDEFGH" or "EFGHABCD" counter-clockwise, "HGFEDCBA" or "DCBAHGFE" clockwise).
bool IsCircleCode(std::string_view gestureCode);
// The hook (a small letter c), tested on the whole code at release.
bool IsHookCode(std::string_view gestureCode);
// Zoom factor of one movement during circle zoom: 1.01 raised to Round(40 * |turn| + 1) + 1;
// its inverse for a clockwise turn (turn > 0), which zooms in.
double CircleZoomFactor(double turn);

// The mode a left press starts: comment label, audio note, edge strip (edge display on and y in
// the strip of 7 pixels per channel), else dragging the view.
int32_t PressMode(bool onCommentLabel, bool onAudioNote, bool edgeDisplay, int y, int32_t channelCount);
// What lies under (x, y) by the boxes of the last screen paint (boxes of what was not drawn are
// (-1, -1, -1, -1) and never hit); where boxes overlap, the last in the list wins. The comment's
// position in rec.Comments, -1 for none; the audio note, nullptr for none.
int32_t CommentLabelAt(const TRecording& rec, int x, int y);
const TAudioNote* AudioNoteAt(const TRecording& rec, int x, int y);

struct GesturePoint {
    int32_t X = 0;
    int32_t Y = 0;
};

// The graph as it stands at a mouse event.
struct GestureView {
    int Width = 0;
    int Height = 0;
    ViewRange View;
    int32_t ChannelCount = 0;
    double YTop = 0; // value scale of the last paint
    double YBottom = 0;
    bool HaveSelectedChannel = false;
};

// What a movement asks the window to do.
struct GestureAction {
    enum Kind { None, ScrollTo, SetThreshold, Zoom };
    Kind What = None;
    int32_t Centre = 0;   // ScrollTo: the view's new centre; Zoom: the sample zoomed around
    double Factor = 1;    // Zoom: the view width is multiplied by it
    double Threshold = 0; // SetThreshold: the selected channel's absolute edge threshold
    bool operator==(const GestureAction&) const = default;
};

// The state of a press: mode, recorded path and its direction code.
class GestureTracker {
public:
    int32_t MouseMode = mmIdle;
    std::vector<GesturePoint> GesturePoints; // GestureCount = its size
    int64_t GestureSumX = 0;
    int64_t GestureSumY = 0;
    std::string GestureCode; // kept after the release until the next press
    int32_t DownCentre = 0;

    int32_t GestureCount() const { return static_cast<int32_t>(GesturePoints.size()); }

    // A left press at (x, y) starting `mode`.
    void Down(int x, int y, int32_t mode, const ViewRange& view);
    // A movement while the button is held (the window has already updated MouseIndex). Movements
    // under 4 pixels from the last recorded point are ignored unless `fromRealEvent` is false
    // (the release's last position always counts, unless it is the last recorded point itself).
    // Nothing happens in mode 0.
    GestureAction Move(int x, int y, bool fromRealEvent, const GestureView& g);
    // The release: mode and path are cleared; the code stays.
    void Reset();
};

} // namespace dz
