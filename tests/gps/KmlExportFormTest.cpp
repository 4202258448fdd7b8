// The KML export dialog's form: its lists and time-shift edit as export options, and the proposed
// time shift.
#include "gps/KmlExportForm.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace dz {
namespace {

// Base time in days; the tracks below start here, and a second is OneSecond or 1/SecsPerDay.
constexpr TDateTime T0 = 45000;

// Each case sets the four list indices of the form and checks the options that Options() derives
// from them.
TEST(KmlExportForm, ListChoicesGiveTheOptions) {
    struct Case {
        // List indices: -1 is nothing selected, and indices past the last entry (2, 9, 3, 3) give
        // the same options as no selection.
        int channels, scale, value, step;
        bool all;
        double scaling;
        int valueChoice;
        // The expected step in seconds, since the option holds it in days.
        double timeStepSeconds;
    } cases[] = {
        {0, 4, 1, 2, true, 1, 1, 0.1}, // the dialog's defaults
        {1, 0, 0, 0, false, 0.0001, 0, 10}, {0, 8, 2, 1, true, 10000, 2, 1},
        {-1, -1, -1, -1, false, 1, 1, 0.1}, // nothing selected
        {2, 9, 3, 3, false, 1, 1, 0.1},
    };
    for (const Case& c : cases) {
        KmlExportForm form;
        form.ChannelsIndex = c.channels;
        form.ScaleIndex = c.scale;
        form.ValueIndex = c.value;
        form.StepIndex = c.step;
        // A fractional negative shift; it must arrive in days whatever the lists say.
        form.ShiftSeconds = -36.5;
        const KmlExportOptions o = form.Options();
        EXPECT_EQ(o.AllChannels, c.all) << c.channels;
        EXPECT_EQ(o.Scaling, c.scaling) << c.scale;
        EXPECT_EQ(o.ValueChoice, c.valueChoice) << c.value;
        // Scaling back from days to seconds can change the last bits, so the doubles are compared
        // to within a few units in the last place.
        EXPECT_DOUBLE_EQ(o.TimeStep * SecsPerDay, c.timeStepSeconds) << c.step;
        EXPECT_DOUBLE_EQ(o.TimeShift, -36.5 / SecsPerDay);
    }
}

// ShiftEditSeconds rounds to one decimal by the exact binary value, takes true halves away from
// zero, clamps to plus or minus 1000000, and turns infinity and NaN into 1000000.
TEST(KmlExportForm, ShiftEditHoldsOneDecimalWithinItsRange) {
    struct Case {
        double given, held;
    } cases[] = {
        {0, 0},
        {7200, 7200},
        {0.25, 0.3}, // a true half goes away from zero
        {-0.25, -0.3},
        {0.35, 0.3}, // 0.34999999999999997...: below the half
        {-0.35, -0.3},
        {0.05, 0.1}, // 0.05000000000000000277...: above it
        {1.45, 1.4},
        {7200.05, 7200.1},
        {123456.75, 123456.8},
        {999999.95, 999999.9},
        {999999.96, 1000000},
        {2500000, 1000000},
        {-2500000, -1000000},
        {std::numeric_limits<double>::infinity(), 1000000},
        {std::nan(""), 1000000},
    };
    // Hexfloat prints the exact binary value of a failing input, which is what decides the
    // rounding.
    for (const Case& c : cases) EXPECT_EQ(ShiftEditSeconds(c.given), c.held) << std::hexfloat << c.given;
}

// With no timed waypoint, the proposal is the time given minus the track start, rounded to whole
// hours: 2 h 20 s gives 7200 s, 40 min gives 0, and 90 min 1 s gives 7200 s.
TEST(ProposeTimeShift, WholeHoursFromTheTrackOrNoteAgainstWaypoint) {
    TGpsTrack pos("x");
    pos.AddTrackPoint(1, 1, T0);
    pos.AddTrackPoint(1, 1, T0 + OneSecond);
    // An hour, a minute and a second expressed in days.
    const double h = 1.0 / 24, m = h / 60, s = m / 60;
    EXPECT_NEAR(ProposeTimeShift(T0 + 2 * h + 20 * s, {}, pos) * SecsPerDay, 7200, 1e-6);
    EXPECT_NEAR(ProposeTimeShift(T0 - 2 * h - 20 * s, {}, pos) * SecsPerDay, -7200, 1e-6);
    EXPECT_EQ(ProposeTimeShift(T0 + 40 * m, {}, pos), 0);
    EXPECT_NEAR(ProposeTimeShift(T0 + 90 * m + s, {}, pos) * SecsPerDay, 7200, 1e-6);
    // Notes but no timed waypoint: still the hour rule.
    pos.AddWaypoint(1, 1, std::nan(""));
    // A waypoint whose time is NaN does not count, so the hour rule still applies.
    EXPECT_NEAR(ProposeTimeShift(T0 + 2 * h, {T0 + 5 * s}, pos) * SecsPerDay, 7200, 1e-6);
    // Note against waypoint, not rounded.
    pos.AddWaypoint(1, 1, T0 + 100 * s);
    // The result is the first note minus the timed waypoint: 137 - 100 = 37 s, kept exact rather
    // than rounded to hours.
    EXPECT_NEAR(ProposeTimeShift(T0 + 2 * h, {T0 + 137 * s, T0}, pos) * SecsPerDay, 37, 1e-6);
    TGpsTrack none("x");
    // An empty track has nothing to compare against, so it gives 0.
    EXPECT_EQ(ProposeTimeShift(T0, {}, none), 0);
}

// ProposedShiftSeconds is the proposal in seconds, passed through the same rounding and clamping
// as the edit.
TEST(ProposeTimeShift, TheEditShowsTheProposalRoundedAndHeld) {
    TGpsTrack pos("x");
    pos.AddTrackPoint(1, 1, T0);
    pos.AddTrackPoint(1, 1, T0 + OneSecond);
    pos.AddWaypoint(1, 1, T0);
    // 37.34 s is held as 37.3.
    EXPECT_EQ(ProposedShiftSeconds(T0, {T0 + 37.34 * OneSecond}, pos), 37.3);
    // A note thirty days before the waypoint is -2592000 s, which is clamped to -1000000.
    EXPECT_EQ(ProposedShiftSeconds(T0, {T0 - 30}, pos), -1000000);
    TGpsTrack none("x");
    // With an empty track the result is 0 even when the given time is two hours off.
    EXPECT_EQ(ProposedShiftSeconds(T0 + 2.0 / 24, {}, none), 0);
}

} // namespace
} // namespace dz
