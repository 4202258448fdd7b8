/*
 * Turns mouse presses and moves over the graph into window actions. Down stores the press point
 * and the view's centre; each Move appends a point, whose running sums give the path's centroid,
 * extends the direction code and returns a scroll, threshold or zoom action by mode. A circle
 * found in the code switches the press to circle zoom. Reset ends the press but keeps the code,
 * and the hit tests look up comment labels and audio notes by their painted boxes.
 */
#include "viewer/Gestures.h"

#include "base/Conversions.h"
#include "recording/Recording.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

namespace dz {

double Angle(double dx, double dy) {
    constexpr double pi = std::numbers::pi;
    if (dx > 0) return std::atan(dy / dx);
    if (dx < 0) return std::atan(dy / dx) + pi;
    if (dy > 0) return pi / 2;
    if (dy < 0) return -pi / 2;
    return 0;
}

char DirectionLetter(double dx, double dy) {
    if (dx == 0 && dy == 0) return '0';
    // The offset of 10 keeps the product positive. Right (angle 0) gives 80, so 'A'; up-right
    // (angle -pi/4) gives 81, so 'B'; down (angle pi/2) gives 78, so 'G'.
    const int64_t octant = Round((10 - Angle(dx, dy) / (2 * std::numbers::pi)) * 8);
    return static_cast<char>('A' + ((octant % 8) + 8) % 8);
}

double TurnAngle(double dx, double dy, double prevDx, double prevDy) {
    constexpr double pi = std::numbers::pi;
    double d = Angle(dx, dy) - Angle(prevDx, prevDy);
    while (d > pi) d -= 2 * pi;
    while (d < -pi) d += 2 * pi;
    return d;
}

std::string AppendDirection(std::string_view code, char letter) {
    const char last = code.empty() ? ' ' : code.back();
    // The last letter is provisional: "AB" plus 'B' gives "ABB", "ABB" plus 'B' stays "ABB", and
    // "ABB" plus 'C' gives "ABC". An empty code plus 'A' gives "A".
    std::string rest(code.substr(0, code.empty() ? 0 : code.size() - 1));
    if (letter != last) return rest + letter; // a direction seen once gives way to the next
    if (rest.empty() || rest.back() != letter) return rest + letter + letter;
    return rest + letter;
}

bool IsCircleCode(std::string_view gestureCode) {
    if (gestureCode.empty()) return false;
    const std::string_view c = gestureCode.substr(0, gestureCode.size() - 1);
    // Eight letters ending one before the end of c, or all of a shorter c.
    const size_t from = c.size() > 8 ? c.size() - 9 : 0;
    // For the code "ABCDEFGHAB", c is "ABCDEFGHA" and the window is "ABCDEFGH", a circle.
    const std::string_view w = c.substr(from, 8);
    return w == "ABCDEFGH" || w == "EFGHABCD" || w == "HGFEDCBA" || w == "DCBAHGFE";
}

bool IsHookCode(std::string_view gestureCode) {
    return gestureCode == "EFGHA" || gestureCode == "EFGH" || gestureCode == "DEFGH" ||
           gestureCode == "DEFGHA" || gestureCode == "FGH";
}

double CircleZoomFactor(double turn) {
    const int64_t n = Round(std::abs(turn) * 40 + 1);
    double f = 1;
    // The loop runs n + 1 times: a turn of 0.1 gives n = 5 and a factor of 1/1.01^6, about 0.942.
    for (int64_t i = 0; i <= n; ++i) f = turn > 0 ? f / 1.01 : f * 1.01;
    return f;
}

int32_t PressMode(bool onCommentLabel, bool onAudioNote, bool edgeDisplay, int y, int32_t channelCount) {
    if (onCommentLabel) return mmCommentLabel;
    if (onAudioNote) return mmAudioNote;
    // 64-bit arithmetic keeps 7 * channelCount from overflowing.
    if (edgeDisplay && static_cast<int64_t>(y) < 7 * static_cast<int64_t>(channelCount))
        return mmDragThreshold;
    return mmDragView;
}

void GestureTracker::Down(int x, int y, int32_t mode, const ViewRange& view) {
    // The sum is taken in 64 bits so that Start + End cannot overflow.
    DownCentre = static_cast<int32_t>((static_cast<int64_t>(view.End) + view.Start) / 2);
    GesturePoints.assign(1, GesturePoint{x, y});
    GestureSumX = x;
    GestureSumY = y;
    GestureCode.clear();
    MouseMode = mode;
}

GestureAction GestureTracker::Move(int x, int y, bool fromRealEvent, const GestureView& g) {
    GestureAction action;
    if (MouseMode == mmIdle || GesturePoints.empty()) return action;
    const GesturePoint last = GesturePoints.back();
    const double dx = static_cast<double>(x) - last.X;
    const double dy = static_cast<double>(y) - last.Y;
    // 16 is the squared length of 4 pixels.
    if (dx * dx + dy * dy < 16 && fromRealEvent) return action;
    // A release exactly where the path was last recorded adds nothing: a "no movement" letter
    // would take the place of the last direction and spoil the hook.
    if (dx == 0 && dy == 0) return action;

    GestureCode = AppendDirection(GestureCode, DirectionLetter(dx, dy));
    // Once recognised, circle zoom lasts until the release.
    if (IsCircleCode(GestureCode)) MouseMode = mmCircleZoom;

    const double span = static_cast<double>(g.View.End) - g.View.Start;
    switch (MouseMode) {
    case mmDragView:
        if (g.Width > 0) {
            // Pixels moved since the press, scaled to samples: with a width of 1000 and a span of
            // 5000, a drag of 100 pixels gives 500, and the centre moves the other way.
            const int64_t shift = Round((static_cast<double>(x) - GesturePoints.front().X) / g.Width * span);
            action.What = GestureAction::ScrollTo;
            action.Centre = static_cast<int32_t>(
                std::clamp<int64_t>(static_cast<int64_t>(DownCentre) - shift, INT32_MIN, INT32_MAX));
        }
        break;
    case mmDragThreshold: {
        const double s = 7.0 * g.ChannelCount;
        const double h = g.Height - s;
        if (g.HaveSelectedChannel && h > 0) {
            action.What = GestureAction::SetThreshold;
            // Linear over the plot below the strip: y = s gives YTop and y = Height gives YBottom.
            action.Threshold = (h - (y - s)) / h * (g.YTop - g.YBottom) + g.YBottom;
        }
        break;
    }
    case mmCircleZoom:
        if (g.Width > 0) {
            // The centroid of the recorded points; the count is at least 1 because the path is not
            // empty. The turn is measured around it.
            const int64_t cx = GestureSumX / GestureCount();
            const int64_t cy = GestureSumY / GestureCount();
            action.What = GestureAction::Zoom;
            action.Centre = RoundClamped(static_cast<double>(cx) / g.Width * span + g.View.Start);
            const double turn = TurnAngle(static_cast<double>(x - cx), static_cast<double>(y - cy),
                                          static_cast<double>(last.X - cx), static_cast<double>(last.Y - cy));
            action.Factor = CircleZoomFactor(turn);
        }
        break;
    default:
        break;
    }

    // The point is added only after the action, so last and the centroid above leave the current
    // point out.
    GesturePoints.push_back(GesturePoint{x, y});
    GestureSumX += x;
    GestureSumY += y;
    return action;
}

void GestureTracker::Reset() {
    GesturePoints.clear();
    GestureSumX = 0;
    GestureSumY = 0;
    MouseMode = mmIdle;
}

namespace {

bool BoxHit(const TRect& box, int x, int y) {
    // A box equal to TRect{} never hits.
    return box != TRect{} && box.Contains(x, y);
}

} // namespace

int32_t CommentLabelAt(const TRecording& rec, int x, int y) {
    int32_t hit = -1;
    // No early exit: where boxes overlap, the last one wins.
    for (size_t i = 0; i < rec.Comments.size(); ++i)
        if (BoxHit(rec.Comments[i].Box, x, y)) hit = static_cast<int32_t>(i);
    return hit;
}

const TAudioNote* AudioNoteAt(const TRecording& rec, int x, int y) {
    const TAudioNote* hit = nullptr;
    for (const auto& note : rec.AudioNotes)
        if (note && BoxHit(note->Box, x, y)) hit = note.get();
    return hit;
}

} // namespace dz
