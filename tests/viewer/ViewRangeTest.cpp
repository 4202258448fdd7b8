/*
 * Checks the viewer's view-range arithmetic and the texts it draws: zoom and scroll commands,
 * wheel factors, pixel-to-sample mapping, the scrollbar model, time-range dialog results, scale
 * tops and their label texts, time-axis ticks, and comment, title and unit labels. Most tests are
 * tables. Each row sets up a ViewRange, a time list or a recording, calls one function and
 * compares the result with the expected value. Apply turns a command value into the matching view
 * call, so one loop can run every command row. No test shares state with another: each builds its
 * own recording, times or format settings.
 */
#include "viewer/ViewRange.h"
#include "analysis/Stats.h"
#include "base/DateTime.h"
#include "base/FormatSettings.h"
#include "recording/CommentText.h"
#include "recording/Recording.h"
#include "viewer/GraphTexts.h"
#include "viewer/TimeAxis.h"

#include <gtest/gtest.h>
#include <limits>

using namespace dz;

namespace {

// One value per view command the table can run; only ZoomHere and ScrollTo read a target sample
// from the row's arg.
enum class Op { ZoomIn, ZoomOut, Left, Right, ZoomHere, ScrollTo, All };

// One table row: a description used in failure messages, the sample count, the view before, the
// command and its argument, the expected view, and whether the call must report a change.
struct ViewCase {
    const char* what;
    int32_t samples;
    ViewRange before;
    Op op;
    // Used only by ZoomHere and ScrollTo, which truncate it to int32_t.
    double arg;
    ViewRange after;
    bool changed;
};

// Calls the view function for op and returns that function's "view changed" result; ZoomHere
// always uses the factor 0.5 around the given sample.
bool Apply(ViewRange& v, int32_t n, Op op, double arg) {
    switch (op) {
    case Op::ZoomIn:
        return RelZoom(v, n, ZoomInFactor);
    case Op::ZoomOut:
        return RelZoom(v, n, ZoomOutFactor);
    case Op::Left:
        return Scroll(v, n, -ScrollStep);
    case Op::Right:
        return Scroll(v, n, ScrollStep);
    case Op::ZoomHere:
        return RelZoomHere(v, n, static_cast<int32_t>(arg), 0.5);
    case Op::ScrollTo:
        return ScrollToPos(v, n, static_cast<int32_t>(arg));
    case Op::All:
        return ViewAll(v, n);
    }
    // Reached only for an Op outside the enumerators, which counts as no change.
    return false;
}

} // namespace

TEST(ViewRange, CommandsTable) {
    // Worked examples: zooming in on 0..999 trims 125 samples from each end, leaving 749 of 999
    // steps. The last row uses INT32_MAX samples, so any sum of Start and End done in int32_t
    // would overflow there.
    const ViewCase cases[] = {
        {"zoom in, full view of 1000", 1000, {0, 999}, Op::ZoomIn, 0, {125, 874}, true},
        {"zoom out, end cut to H - 1", 1000, {0, 999}, Op::ZoomOut, 0, {0, 998}, true},
        {"20-step view stays", 1000, {100, 120}, Op::ZoomIn, 0, {100, 120}, false},
        {"right at the end keeps the view", 1000, {500, 999}, Op::Right, 0, {500, 999}, false},
        {"left moves 30 %", 1000, {400, 500}, Op::Left, 0, {370, 470}, true},
        {"left at the start stays", 1000, {0, 100}, Op::Left, 0, {0, 100}, false},
        {"scroll past the end keeps the width", 1000, {100, 300}, Op::ScrollTo, 5000, {799, 999}, true},
        {"centre outside the recording", 1000, {0, 999}, Op::ZoomHere, -50000, {0, 500}, true},
        {"view all", 60, {3, 9}, Op::All, 0, {0, 59}, true},
        {"two samples: zoom leaves the view", 2, {0, 1}, Op::ZoomIn, 0, {0, 1}, false},
        {"two samples: scrolling leaves the view", 2, {0, 1}, Op::Right, 0, {0, 1}, false},
        {"one sample: zoom out leaves the view", 1, {0, 0}, Op::ZoomOut, 0, {0, 0}, false},
        {"three samples: zoom out ends at H - 1", 3, {0, 2}, Op::ZoomOut, 0, {0, 1}, true},
        {"huge recording, no overflow",
         INT32_MAX,
         {0, INT32_MAX - 1},
         Op::ZoomOut,
         0,
         {0, INT32_MAX - 2},
         true},
    };
    for (const auto& c : cases) {
        ViewRange v = c.before;
        bool changed = Apply(v, c.samples, c.op, c.arg);
        EXPECT_EQ(v, c.after) << c.what << ": got " << v.Start << ".." << v.End;
        EXPECT_EQ(changed, c.changed) << c.what;
        // The general bounds 0 <= Start < End <= samples - 1 are checked only from three samples
        // up; the one- and two-sample rows pin their exact result instead.
        if (c.samples >= 3) {
            EXPECT_GE(v.Start, 0) << c.what;
            EXPECT_LT(v.Start, v.End) << c.what;
            EXPECT_LE(v.End, c.samples - 1) << c.what;
        }
    }
}

TEST(ViewRange, WheelAndMouseColumns) {
    // The step grows with the visible width and is capped at 1.5; forward turns zoom in.
    EXPECT_NEAR(WheelZoomFactor({0, 100}, -120), 1.115, 0.001);
    // Width 10000 gives a larger step than width 100 (1.345 against 1.115), and width 1000000
    // reaches the 1.5 cap exactly.
    EXPECT_NEAR(WheelZoomFactor({0, 10000}, -120), 1.345, 0.001);
    EXPECT_DOUBLE_EQ(WheelZoomFactor({0, 1000000}, -120), 1.5);
    EXPECT_DOUBLE_EQ(WheelZoomFactor({0, 1000000}, 120), 1 / 1.5);
    // For a 5-sample view the same turn gives a factor below 1, the opposite side of 1 from the
    // wider views.
    EXPECT_LT(WheelZoomFactor({0, 5}, -120), 1.0);
    // Forward over the left edge zooms around the view's first sample.
    ViewRange v{200, 1200};
    // Pixel 0 of a 1000-pixel graph maps to the view's first sample, 200.
    int32_t centre = SampleAtX(0, 1000, v);
    EXPECT_EQ(centre, 200);
    // 5000 is the sample count that bounds the result; the wheel factor is taken from the view
    // before it changes.
    RelZoomHere(v, 5000, centre, WheelZoomFactor(v, 120));
    EXPECT_EQ(v.Start, 190);
    EXPECT_LT(v.End, 1200);
    // Pixels -40 and 5000 lie outside the 1000-pixel width and clamp to the view's ends, 200 and
    // 1200.
    EXPECT_EQ(SampleAtXClamped(-40, 1000, {200, 1200}), 200);
    EXPECT_EQ(SampleAtXClamped(5000, 1000, {200, 1200}), 1200);
}

TEST(ViewRange, Scrollbar) {
    // For the view 100..3100 of 10000 samples: Max is the last index 9999, PageSize is End - Start
    // = 3000, and Position is Start = 100.
    ScrollbarModel m = ComputeScrollbar({100, 3100}, 10000, 7);
    EXPECT_TRUE(m.Valid);
    EXPECT_EQ(m.Max, 9999);
    EXPECT_EQ(m.PageSize, 3000);
    EXPECT_EQ(m.Position, 100);
    EXPECT_EQ(m.LargeChange, 500); // half the view, at most 1000 / 2
    // A view of width 8 would give half = 4, but 7, the third argument, comes back, so it acts as
    // the smallest LargeChange.
    EXPECT_EQ(ComputeScrollbar({0, 8}, 100, 7).LargeChange, 7);
    // A one-sample recording has no span to scroll, so the model is marked invalid.
    EXPECT_FALSE(ComputeScrollbar({0, 0}, 1, 7).Valid);
    // The centre of a page of 3000 starting at 100 is 100 + 3000 / 2 = 1600.
    EXPECT_EQ(ScrollbarCentre(100, 3000), 1600);
}

TEST(ViewRange, TimeRangeDialogResult) {
    std::vector<TDateTime> times;
    // TDateTime counts days, so each sample lies OneSecond after the previous one, starting at day
    // 40000.
    for (int i = 0; i < 1000; ++i) times.push_back(40000.0 + i * OneSecond);
    // von and bis are offsets in seconds from the first sample. With samples one second apart, an
    // offset is also the index it lands on: 100 and 400 give 100..400. The short and out-of-range
    // rows show how ApplyTimeRange widens and clamps.
    struct Case {
        const char* what;
        size_t samples;
        double von, bis; // seconds after the first sample
        ViewRange after;
    } cases[] = {
        {"plain range", 1000, 100, 400, {100, 400}},
        {"reversed range is swapped", 1000, 400, 100, {100, 400}},
        {"30 samples ending at 500", 1000, 470, 500, {450, 550}},
        {"60 samples, to the last one", 60, 10, 59, {9, 59}},
        {"nearest sample, first on ties", 1000, 100.5, 400.4, {100, 400}},
        {"before the recording", 1000, -1000, 50, {0, 100}},
    };
    for (const auto& c : cases) {
        // Each case sees only its first `samples` times, so the 60-sample recording ends at index
        // 59.
        std::vector<TDateTime> t(times.begin(), times.begin() + static_cast<std::ptrdiff_t>(c.samples));
        ViewRange v{0, static_cast<int32_t>(c.samples) - 1};
        ApplyTimeRange(v, t, 40000.0 + c.von * OneSecond, 40000.0 + c.bis * OneSecond);
        EXPECT_EQ(v, c.after) << c.what << ": got " << v.Start << ".." << v.End;
    }
    // An empty recording has the view 0..-1, and with no times ApplyTimeRange reports no change.
    ViewRange empty{0, -1};
    EXPECT_FALSE(ApplyTimeRange(empty, {}, 1, 2));
}

TEST(ViewRange, AutomaticScale) {
    TRecording rec;
    rec.Channels.push_back(std::make_unique<TChannel>("A", 'E'));
    rec.Channels.push_back(std::make_unique<TChannel>("B", 'E'));
    // Only channel 0 is shown, so the huge maximum of channel 1 must be ignored.
    rec.ChannelShown[0] = true;
    auto set = [&](double lo, double hi) {
        rec.Channels[0]->Stats.Min = lo;
        rec.Channels[0]->Stats.Max = hi;
    };
    rec.Channels[1]->Stats.Max = 1e9; // hidden: does not count
    set(0, 3);
    // The largest magnitude of the shown channels is rounded up to a scale step: 3 gives 10, 10.5
    // gives 20, and -730..400 gives 1000 because the minimum's magnitude counts too.
    EXPECT_EQ(AutoScaleTop(rec), 10);
    set(0, 10.5);
    EXPECT_EQ(AutoScaleTop(rec), 20);
    set(-730, 400);
    EXPECT_EQ(AutoScaleTop(rec), 1000);
    set(0, 250000);
    EXPECT_EQ(AutoScaleTop(rec), 250000);
    // A positive manual top is used as is; zero or a negative value falls back to the automatic
    // top.
    EXPECT_EQ(ScaleTop(37, rec), 37);
    EXPECT_EQ(ScaleTop(0, rec), 250000);
    EXPECT_EQ(ScaleTop(-5, rec), 250000);
}

TEST(ViewRange, FitToDataScale) {
    TRecording rec;
    rec.Channels.push_back(std::make_unique<TChannel>("A", 'E'));
    rec.Channels.push_back(std::make_unique<TChannel>("B", 'E'));
    rec.ChannelShown[0] = true;
    rec.Channels[1]->Stats.Max = 1e9; // hidden: does not count
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double min, max, top;
        int decimals;
    } cases[] = {
        {0.05, 0.15, 0.2, 2}, // a typical E-field reading
        {0, 0.05, 0.05, 3},
        {0, double(0.2f), 0.2, 2}, // a sample stored as single precision is not "above" 0.2
        {0, 1, 1, 1},
        {0, 1.01, 2, 1},
        {-3, 2, 5, 1},
        {0, 7, 10, 0},
        {-730, 400, 1000, 0},
        {0, 250000, 500000, 0},
        {0, 0, 1, 1},       // nothing to fit: 1
        {nan, 0.3, 0.5, 2}, // not a number does not count
        {-0.0004, 0.0001, 0.0005, 5},
    };
    // Unlike AutoScaleTop, the fit top follows a finer steps series: 1.01 gives 2, a span of -3..2
    // gives 5, and 250000 gives 500000 where the automatic top stays 250000.
    for (const auto& c : cases) {
        rec.Channels[0]->Stats.Min = c.min;
        rec.Channels[0]->Stats.Max = c.max;
        EXPECT_DOUBLE_EQ(FitScaleTop(rec), c.top) << c.min << " " << c.max;
        // The number of label decimals is derived from the top alone, e.g. 0.2 gives 2 and 0.0005
        // gives 5.
        EXPECT_EQ(FitLabelDecimals(FitScaleTop(rec)), c.decimals) << c.max;
    }
    // With no channel shown there is nothing to fit, and the top is 1.
    rec.ChannelShown[0] = false;
    EXPECT_EQ(FitScaleTop(rec), 1);
    // The labels of a small top tell its tenths apart; other tops keep their texts.
    const FormatSettings fs = FormatSettings::English();
    EXPECT_EQ(ValueLabelText(0.02, 0.2, 0, fs, FitLabelDecimals(0.2)), " 0.02");
    // Top 10 has 0 fit decimals, yet the label reads 3.0. This matches the one-decimal text that
    // ValueLabelText gives top 10 without the decimals argument in the GraphTexts test.
    EXPECT_EQ(ValueLabelText(3, 10, 0, fs, FitLabelDecimals(10)), "  3.0");
    EXPECT_EQ(ValueLabelText(20, 50, 0, fs, FitLabelDecimals(50)), "   20");
}

TEST(TimeAxis, TwoMinutesOver1200Pixels) {
    FormatSettings fs = FormatSettings::German();
    const TDateTime first = EncodeDateTime(2012, 3, 1, 10, 0, 0, 0);
    const TDateTime last = first + 120 * OneSecond;
    auto width8 = [](const std::string& s) { return static_cast<int>(s.size()) * 8; };
    // 120 seconds over 1200 pixels is 10 pixels a second, so 15-second ticks are 150 pixels apart
    // and 8 intervals give 9 ticks. The span is passed as last, then first. width8 measures every
    // character as 8 pixels.
    std::vector<TimeTick> ticks = ComputeTimeTicks(1200, last, first, true, 8, width8, fs);
    // 1-second ticks are 10 pixels apart and not drawn; 15-second ticks every 150 pixels.
    ASSERT_EQ(ticks.size(), 9u);
    for (size_t k = 0; k < ticks.size(); ++k) EXPECT_EQ(ticks[k].X, static_cast<int>(k) * 150);
    EXPECT_EQ(ticks[0].Level, 1); // 10:00 is an hour tick
    EXPECT_FALSE(ticks[0].Label); // it would stick out on the left
    EXPECT_EQ(ticks[1].Level, 4);
    EXPECT_EQ(ticks[1].Text, "10:00:15");
    // The tick 60 seconds in falls on a whole minute and is labelled without seconds.
    EXPECT_EQ(ticks[4].Text, "10:01");
    // The first label carries the date, and only the first.
    EXPECT_TRUE(ticks[0].Date.empty());
    // German settings write the date as day.month.year.
    EXPECT_EQ(ticks[1].Date, "01.03.2012");
    for (size_t k = 2; k < ticks.size(); ++k) EXPECT_TRUE(ticks[k].Date.empty()) << k;
    // Its own date: a view that starts just before midnight is labelled first on the next day.
    const TDateTime late = EncodeDateTime(2012, 3, 1, 23, 59, 58, 0);
    // Starting at 23:59:58, the first labelled tick falls after midnight, so its date is the next
    // day.
    for (const auto& t : ComputeTimeTicks(1200, late + 120 * OneSecond, late, true, 8, width8, fs))
        if (t.Label) {
            EXPECT_EQ(t.Date, "02.03.2012");
            break;
        }
    // Level-4 tick lines are drawn in grey 170.
    EXPECT_EQ(TimeTickGrey(4), 170);
    // Without labels only the lines.
    for (const auto& t : ComputeTimeTicks(1200, last, first, false, 8, width8, fs)) EXPECT_FALSE(t.Label);
}

TEST(TimeAxis, DegenerateSpans) {
    FormatSettings fs;
    auto w = [](const std::string&) { return 10; };
    // An empty span, a reversed span, an infinite end and a zero-pixel width each produce no
    // ticks.
    EXPECT_TRUE(ComputeTimeTicks(1000, 5.0, 5.0, true, 8, w, fs).empty());
    EXPECT_TRUE(ComputeTimeTicks(1000, 4.0, 5.0, true, 8, w, fs).empty());
    EXPECT_TRUE(ComputeTimeTicks(1000, std::numeric_limits<double>::infinity(), 5.0, true, 8, w, fs).empty());
    EXPECT_TRUE(ComputeTimeTicks(0, 6.0, 5.0, true, 8, w, fs).empty());
    // 1000 days over 1000 pixels: only day ticks could qualify, and they are 1 pixel apart.
    EXPECT_TRUE(ComputeTimeTicks(1000, 41000.0, 40000.0, true, 8, w, fs).empty());
    // A week over 1400 pixels: day ticks with weekday names.
    auto ticks = ComputeTimeTicks(1400, 40007.0, 40000.0, true, 8, w, fs);
    ASSERT_FALSE(ticks.empty());
    EXPECT_EQ(ticks[1].Level, 0);
    // DayOfWeek is 1-based, hence the - 1 when indexing LongDayNames.
    EXPECT_EQ(ticks[1].Text, fs.LongDayNames[static_cast<size_t>(DayOfWeek(40001.0) - 1)]);
}

TEST(GraphTexts, CommentsTitleAndScale) {
    // Both spaces and commas split a C comment into label lines, and quotes keep "Room 3"
    // together.
    EXPECT_EQ(CommentLabelLines("CRoom 3,North"), (std::vector<std::string>{"Room", "3", "North"}));
    EXPECT_EQ(CommentLabelLines("C\"Room 3\",North"), (std::vector<std::string>{"Room 3", "North"}));
    EXPECT_EQ(CommentLabelLines("c41420D0A43440D0A"), (std::vector<std::string>{"AB", "CD"}));
    // Text without a C or c prefix, and the empty string, give no label.
    EXPECT_TRUE(CommentLabelLines("Xyz").empty());
    EXPECT_TRUE(CommentLabelLines("").empty());
    EXPECT_EQ(TitleLines("\"Room 3\",\"North wall\""), (std::vector<std::string>{"Room 3", "North wall"}));
    EXPECT_TRUE(TitleLines("").empty());
    FormatSettings de = FormatSettings::German();
    EXPECT_EQ(ValueLabelText(1.5, 10, 0, de), "  1,5");
    EXPECT_EQ(ValueLabelText(200, 1000, 0, de), "  200");
    // A value wider than five characters is not cut, so 180000 gives six characters.
    EXPECT_EQ(ValueLabelText(180000, 200000, 0, de), "180000");
    EXPECT_EQ(UnitLabelText("uW/m^2"), "\xC2\xB5W/m\xC2\xB2");
    EXPECT_EQ(UnitLabelText("mW/m^2"), "mW/m\xC2\xB2");
    // Plain units, a lone u and a trailing ^ pass through unchanged.
    for (const char* kept : {"V/m", "nT", "\xC2\xB5T", "mG", "u", "", "x^"})
        EXPECT_EQ(UnitLabelText(kept), kept);
}
