/*
 * Tests the viewer's mouse-gesture layer: helpers that turn movement vectors into angles,
 * direction letters, gesture codes, circle or hook matches, zoom factors and press modes, and the
 * GestureTracker that collects points after a press and answers each Move with a GestureAction.
 * Path drives the tracker like a user. It presses at (500,300) and then moves 10 pixels per
 * direction letter in a fixed 1000 by 414 pixel GestureView spanning 2000 samples, keeping every
 * returned action and mode. Down must come before Move, and Reset clears the mode and the points.
 */
#include "viewer/Gestures.h"

#include "recording/Recording.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <string>
#include <vector>

using namespace dz;

namespace {

constexpr double pi = std::numbers::pi;

// One movement of 10 pixels per direction letter (screen coordinates, y downwards).
GesturePoint StepOf(char letter) {
    // Letters run counter-clockwise on the screen in eighth turns, starting from right (A), so y
    // is negative for the upward B, C and D; any other letter gives no movement.
    switch (letter) {
    case 'A':
        return {10, 0};
    case 'B':
        return {10, -10};
    case 'C':
        return {0, -10};
    case 'D':
        return {-10, -10};
    case 'E':
        return {-10, 0};
    case 'F':
        return {-10, 10};
    case 'G':
        return {0, 10};
    case 'H':
        return {10, 10};
    default:
        return {0, 0};
    }
}

// A recorded mouse path: the press point, then one movement per letter.
struct Path {
    // The tracker keeps its points, sums and code across Walk calls, so a later walk continues the
    // same gesture.
    GestureTracker t;
    GestureView g;
    // Changing these after construction moves where the next Walk starts without a new press, as
    // the threshold test does.
    int x = 500, y = 300;
    std::vector<GestureAction> actions;
    std::vector<int32_t> modes;

    // The view range also goes to Down, which fixes the drag's starting centre: 1000 for the
    // default 0..2000.
    Path(int32_t mode, ViewRange view = {0, 2000}) {
        g.Width = 1000;
        g.Height = 414;
        g.View = view;
        g.ChannelCount = 2;
        g.YTop = 100;
        g.YBottom = 0;
        g.HaveSelectedChannel = true;
        t.Down(x, y, mode, view);
    }
    void Walk(const std::string& letters) {
        for (char l : letters) {
            const GesturePoint d = StepOf(l);
            x += d.X;
            y += d.Y;
            // Each step is passed as pressed, so no release happens inside Walk.
            actions.push_back(t.Move(x, y, true, g));
            modes.push_back(t.MouseMode);
        }
    }
};

} // namespace

TEST(Gestures, AnglesAndDirectionLetters) {
    struct Case {
        double dx, dy;
        double angle;
        char letter;
    };
    // Angle covers (-pi/2, 3pi/2], so up-left gives 5pi/4 rather than -3pi/4; a zero vector gives
    // angle 0 and the letter '0'.
    const Case cases[] = {
        {0, 0, 0, '0'},
        {5, 0, 0, 'A'},
        {5, -5, -pi / 4, 'B'},
        {0, -5, -pi / 2, 'C'},
        {-5, -5, 5 * pi / 4, 'D'},
        {-5, 0, pi, 'E'},
        {-5, 5, 3 * pi / 4, 'F'},
        {0, 5, pi / 2, 'G'},
        {5, 5, pi / 4, 'H'},
        {10, -3, std::atan(-0.3), 'A'},
        {3, -10, std::atan(-10.0 / 3), 'C'},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Angle(c.dx, c.dy), c.angle, 1e-12) << c.dx << "," << c.dy;
        EXPECT_EQ(DirectionLetter(c.dx, c.dy), c.letter) << c.dx << "," << c.dy;
    }
}

TEST(Gestures, TurnAngleStaysWithinHalfATurn) {
    // Right to down is a quarter turn clockwise on the screen.
    EXPECT_NEAR(TurnAngle(0, 1, 1, 0), pi / 2, 1e-12);
    // Swapping the two vectors flips the sign.
    EXPECT_NEAR(TurnAngle(1, 0, 0, 1), -pi / 2, 1e-12);
    // Across the left direction, where Angle jumps from 3pi/2 to -pi/2.
    EXPECT_NEAR(TurnAngle(-1, 0.1, -1, -0.1), -2 * std::atan(0.1), 1e-12);
    // Angle(-1,-1) is 5pi/4 and Angle(1,-1) is -pi/4, a raw difference of 3pi/2 that comes back
    // into range as -pi/2.
    EXPECT_NEAR(TurnAngle(-1, -1, 1, -1), -pi / 2, 1e-12);
    // Here the raw difference -pi/2 - 3pi/4 = -5pi/4 becomes 3pi/4.
    EXPECT_NEAR(TurnAngle(0, -1, -1, 1), 3 * pi / 4, 1e-12);
}

TEST(Gestures, AppendDirectionKeepsDirectionsThatLastedTwoSteps) {
    struct Case {
        const char* letters;
        const char* code;
    };
    // The cases treat the last letter as tentative: a different letter replaces it, a repeat
    // doubles it, and a new direction after a double keeps one copy, so "AAAABCC" runs A, AA, AA,
    // AA, AB, AC, ACC.
    const Case cases[] = {
        {"A", "A"},
        {"AA", "AA"},
        {"AAAA", "AA"},
        {"AAAABCC", "ACC"}, // the single up-right step leaves no B
        {"AB", "B"},
        {"AABBCCDDEEFFGGHH", "ABCDEFGHH"},
        {"EEFFGGHHA", "EFGHA"},
        {"0", "0"},
    };
    for (const Case& c : cases) {
        std::string code;
        for (const char* p = c.letters; *p; ++p) code = AppendDirection(code, *p);
        EXPECT_EQ(code, c.code) << c.letters;
    }
}

TEST(Gestures, CircleAndHookPatterns) {
    struct Case {
        const char* code;
        bool circle;
        bool hook;
    };
    // A circle needs all eight directions in order, either way round, closed by a doubled letter;
    // the hook cases sweep through left, down and right, and "EFGHH" stops being a hook once its
    // last letter is doubled.
    const Case cases[] = {
        {"ABCDEFGHH", true, false},   {"EFGHABCDD", true, false}, {"HGFEDCBAA", true, false},
        {"DCBAHGFEE", true, false},   {"ABCDEFGH", false, false}, // the eighth direction is not confirmed yet
        {"XABCDEFGHH", false, false}, // a longer code looks one letter further back
        {"XABCDEFGHAA", true, false}, {"EFGHA", false, true},     {"EFGH", false, true},
        {"DEFGH", false, true},       {"DEFGHA", false, true},    {"FGH", false, true},
        {"EFGHH", false, false},      {"", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsCircleCode(c.code), c.circle) << c.code;
        EXPECT_EQ(IsHookCode(c.code), c.hook) << c.code;
    }
}

TEST(Gestures, CircleZoomFactor) {
    // Every expected factor is a power of 1.01: no turn still gives 1.01 squared, a negative turn
    // gives a factor above 1, and a positive turn gives the reciprocal.
    EXPECT_DOUBLE_EQ(CircleZoomFactor(0), 1.01 * 1.01);
    EXPECT_DOUBLE_EQ(CircleZoomFactor(-0.1), std::pow(1.01, 6));
    EXPECT_NEAR(CircleZoomFactor(0.1), std::pow(1.01, -6), 1e-15);
    // 40 * 0.0125 + 1 = 1.5 rounds to 2 (halves to even): three steps.
    EXPECT_NEAR(CircleZoomFactor(0.0125), std::pow(1.01, -3), 1e-15);
}

TEST(Gestures, PressModes) {
    EXPECT_EQ(PressMode(true, true, true, 0, 3), mmCommentLabel);
    EXPECT_EQ(PressMode(false, true, true, 0, 3), mmAudioNote);
    // Three channels at 7 pixels make 21, so rows 20 and 21 sit on either side of the strip's
    // lower edge.
    EXPECT_EQ(PressMode(false, false, true, 20, 3), mmDragThreshold);
    EXPECT_EQ(PressMode(false, false, true, 21, 3), mmDragView); // the strip is 7 pixels per channel
    EXPECT_EQ(PressMode(false, false, false, 0, 3), mmDragView);
}

TEST(Gestures, DragViewFollowsTheMouseFromThePress) {
    // 100 pixels to the right in a 1000 pixel graph of 2000 steps: 200 steps earlier.
    Path p(mmDragView);
    // The press centre is the middle of the 0..2000 view.
    EXPECT_EQ(p.t.DownCentre, 1000);
    p.Walk("AAAAAAAAAA");
    // Ten A steps move 100 pixels right, and 100 / 1000 * 2000 = 200 samples, so the centre goes
    // from 1000 to 800 with a factor of 1.
    EXPECT_EQ(p.actions.back(), (GestureAction{GestureAction::ScrollTo, 800, 1, 0}));
    // Eleven points: the press and each of the ten moves; the sum adds their x values.
    EXPECT_EQ(p.t.GestureCount(), 11);
    EXPECT_EQ(p.t.GestureSumX, 500 + 510 + 520 + 530 + 540 + 550 + 560 + 570 + 580 + 590 + 600);
}

TEST(Gestures, ShortMovementsAreIgnoredExceptAtTheRelease) {
    Path p(mmDragView);
    // Moves of (2,1) and (3,2) from the press are too short to record or act on.
    EXPECT_EQ(p.t.Move(502, 301, true, p.g).What, GestureAction::None);
    EXPECT_EQ(p.t.Move(503, 302, true, p.g).What, GestureAction::None);
    EXPECT_EQ(p.t.GestureCount(), 1);
    EXPECT_EQ(p.t.GestureCode, "");
    const GestureAction a = p.t.Move(503, 302, false, p.g);
    EXPECT_EQ(a.What, GestureAction::ScrollTo);
    // At the release the 3-pixel move counts: 3 / 1000 * 2000 = 6 samples back, and its down-right
    // direction adds H.
    EXPECT_EQ(a.Centre, 1000 - 6);
    EXPECT_EQ(p.t.GestureCount(), 2);
    EXPECT_EQ(p.t.GestureCode, "H");
    // A release where the path was last recorded adds no letter (it would spoil a hook).
    Path still(mmDragView);
    EXPECT_EQ(still.t.Move(500, 300, false, still.g).What, GestureAction::None);
    EXPECT_EQ(still.t.GestureCode, "");
    Path hook(mmDragView);
    hook.Walk("EEFFGGHHA");
    hook.t.Move(hook.x, hook.y, false, hook.g);
    EXPECT_EQ(hook.t.GestureCode, "EFGHA");
}

TEST(Gestures, CircleZoomStartsWhenTheEighthDirectionIsConfirmed) {
    Path p(mmDragView);
    // Fifteen letters leave the final H single, so the code is not yet a circle and the mode stays
    // a drag.
    p.Walk("AABBCCDDEEFFGGH");
    EXPECT_EQ(p.t.MouseMode, mmDragView);
    p.Walk("H");
    EXPECT_EQ(p.t.GestureCode, "ABCDEFGHH");
    EXPECT_EQ(p.t.MouseMode, mmCircleZoom);
    EXPECT_EQ(p.actions.back().What, GestureAction::Zoom);
    // Carrying on counter-clockwise zooms out, clockwise zooms in; the mode stays until release.
    p.Walk("AB");
    // "AB" keeps the same turning sense and gives a factor above 1; "AHG" reverses it for a factor
    // below 1.
    EXPECT_GT(p.actions.back().Factor, 1.0);
    p.Walk("AHG");
    EXPECT_LT(p.actions.back().Factor, 1.0);
    EXPECT_EQ(p.t.MouseMode, mmCircleZoom);
    // Reset returns to idle and drops every recorded point.
    p.t.Reset();
    EXPECT_EQ(p.t.MouseMode, mmIdle);
    EXPECT_EQ(p.t.GestureCount(), 0);
}

TEST(Gestures, CircleZoomAroundTheCentroid) {
    Path p(mmDragView);
    p.Walk("AABBCCDDEEFFGGHH");
    ASSERT_EQ(p.t.MouseMode, mmCircleZoom);
    const int64_t n = p.t.GestureCount();
    // Integer division of the sums gives the centroid that the zoom is expected to turn around.
    const int64_t cx = p.t.GestureSumX / n, cy = p.t.GestureSumY / n;
    const GesturePoint last = p.t.GesturePoints.back();
    const GestureAction a = p.t.Move(last.X + 10, last.Y, true, p.g);
    // The zoom centre is the centroid's x mapped into the view, cx / 1000 of the 2000 samples,
    // rounded.
    EXPECT_EQ(a.Centre, static_cast<int32_t>(std::lround(static_cast<double>(cx) / 1000 * 2000)));
    // The turn runs from the last recorded point to the new one, both taken relative to the
    // centroid.
    const double turn = TurnAngle(last.X + 10 - cx, last.Y - cy, last.X - cx, last.Y - cy);
    EXPECT_DOUBLE_EQ(a.Factor, CircleZoomFactor(turn));
}

TEST(Gestures, ClockwiseCircleAlsoZooms) {
    Path p(mmDragView);
    // The same loop walked in reverse, starting down-right.
    p.Walk("HHGGFFEEDDCCBBAA");
    EXPECT_EQ(p.t.MouseMode, mmCircleZoom);
}

TEST(Gestures, HookCodesAtTheRelease) {
    Path hook(mmDragView);
    hook.Walk("EEFFGGHHA");
    EXPECT_TRUE(IsHookCode(hook.t.GestureCode));
    Path trailing(mmDragView);
    trailing.Walk("EEFFGGHH");
    // Ending on the doubled H means the code is no longer a hook.
    EXPECT_EQ(trailing.t.GestureCode, "EFGHH");
    EXPECT_FALSE(IsHookCode(trailing.t.GestureCode));
}

TEST(Gestures, DragThresholdInThePlotScale) {
    // Two channels: the strip is 14 pixels, the plot below it 400.
    Path p(mmDragThreshold);
    // Two channels give a 14-pixel strip, so the plot spans rows 14 to 414; one G step lands on
    // row 214, its middle.
    p.y = 214 - 10;
    p.Walk("G");
    EXPECT_EQ(p.actions.back().What, GestureAction::SetThreshold);
    // (414 - 214) / 400 of the 0..100 scale is 50.
    EXPECT_DOUBLE_EQ(p.actions.back().Threshold, 50.0);
    Path none(mmDragThreshold);
    // Without a selected channel, the threshold drag yields no action.
    none.g.HaveSelectedChannel = false;
    none.Walk("GG");
    EXPECT_EQ(none.actions.back().What, GestureAction::None);
}

TEST(Gestures, CommentAndNotePressesOnlyRecord) {
    for (int32_t mode : {mmCommentLabel, mmAudioNote}) {
        Path p(mode);
        p.Walk("AAGG");
        EXPECT_EQ(p.actions.back().What, GestureAction::None);
        // Five points: the press and four moves are still recorded, though no action follows from
        // them.
        EXPECT_EQ(p.t.GestureCount(), 5);
    }
    Path idle(mmIdle);
    // Set again directly so the tracker is idle whatever Down chose for that mode.
    idle.t.MouseMode = mmIdle;
    idle.Walk("AA");
    // In idle only the press point stays; the moves add nothing.
    EXPECT_EQ(idle.t.GestureCount(), 1);
}

TEST(Gestures, HitsOnCommentLabelsAndAudioNotes) {
    TRecording rec;
    rec.Comments.push_back({"Ca", TRect{10, 10, 50, 30}, 4});
    rec.Comments.push_back({"Cb", TRect{}, 6}); // not drawn
    rec.Comments.push_back({"Cc", TRect{40, 20, 80, 40}, 8});
    rec.AudioNotes.push_back(nullptr);
    rec.AudioNotes.push_back(std::make_unique<TAudioNote>());
    rec.AudioNotes.back()->Box = TRect{100, 50, 140, 70};
    EXPECT_EQ(CommentLabelAt(rec, 10, 10), 0);  // edges belong to the box
    EXPECT_EQ(CommentLabelAt(rec, 45, 25), 2);  // overlap: the last one
    EXPECT_EQ(CommentLabelAt(rec, -1, -1), -1); // the box of what was not drawn never hits
    EXPECT_EQ(CommentLabelAt(rec, 90, 25), -1);
    // The point lies inside the second note's box, so that note's pointer comes back.
    EXPECT_EQ(AudioNoteAt(rec, 120, 60), rec.AudioNotes[1].get());
    // Row 71 is one below the box's bottom edge at 70.
    EXPECT_EQ(AudioNoteAt(rec, 120, 71), nullptr);
    rec.AudioNotes[1]->Box = TRect{};
    // With an empty box even (-1,-1) misses, as it does for the comment that was not drawn.
    EXPECT_EQ(AudioNoteAt(rec, -1, -1), nullptr);
}
