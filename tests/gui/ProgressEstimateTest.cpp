/*
 * Tests ProgressEstimate with German texts and German formats. An Update with fraction 0 marks the
 * start time. Each later Update takes the finished fraction and the current time. From these it
 * gives texts for elapsed, remaining and total time, the finishing time of day, and a bar
 * position. The total is the elapsed time divided by the fraction.
 */
#include "gui/ProgressEstimate.h"
#include "base/DateTime.h"
#include "base/Errors.h"
#include "base/Language.h"
#include "support/LanguageScope.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace dz;

namespace {

class GermanTexts : public ::testing::Test {
protected:
    // LanguageScope keeps German selected for as long as each test lasts.
    test::LanguageScope german{LangGerman};
};

struct EstimateCase {
    double fraction;
    // Seconds are turned into days when the time is built, by dividing by SecsPerDay, because
    // TDateTime counts in days.
    double seconds; // since Update(0)
    const char *elapsed, *remaining, *total, *finish;
    int position;
};

TEST_F(GermanTexts, EstimateFromElapsedTimeAndFraction) {
    // Started at 23:58:00, so a finishing time after midnight shows only its time of day.
    const TDateTime start = EncodeDateTime(2012, 3, 1, 23, 58, 0, 0);
    // Worked cases: 0.5 done after 120 s gives a total of 240 s, so 4 minutes, and 23:58:00 plus 4
    // minutes finishes at 00:02:00. 0.25 done after 30 s gives a total of 120 s with 90 s left.
    // The last case gives 0.6 / 0.0009765625 = 614.4 s, which is 10 minutes 14 seconds, finishing
    // at 00:08:14.
    const EstimateCase cases[] = {
        {0.5, 120, "2 Minuten", "2 Minuten", "4 Minuten", "00:02:00", 500},
        {0.25, 30, "30,0 Sekunden", "eine Minute 30,0 Sekunden", "2 Minuten", "00:00:00", 250},
        {1, 7380, "2 Stunden 3 Minuten", "", "2 Stunden 3 Minuten", "02:01:00", 1000},
        {0.9765625 / 1000, 0.6, "0,6 Sekunden", "10 Minuten 14 Sekunden", "10 Minuten 14 Sekunden",
         "00:08:14", 1},
    };
    const FormatSettings fs = FormatSettings::German();
    for (const EstimateCase& c : cases) {
        ProgressEstimate e;
        const ProgressTexts first = e.Update(0, start, fs);
        EXPECT_FALSE(first.HasEstimate);
        EXPECT_EQ(first.Position, 0);
        EXPECT_EQ(e.StartTime(), start);
        const ProgressTexts t = e.Update(c.fraction, start + c.seconds / SecsPerDay, fs);
        EXPECT_TRUE(t.HasEstimate);
        EXPECT_EQ(t.Elapsed, c.elapsed) << c.fraction;
        EXPECT_EQ(t.Remaining, c.remaining) << c.fraction;
        EXPECT_EQ(t.Total, c.total) << c.fraction;
        EXPECT_EQ(t.Finish, c.finish) << c.fraction;
        EXPECT_EQ(t.Position, c.position) << c.fraction;
    }
}

TEST_F(GermanTexts, EstimateKeepsTheStartUntilTheNextZero) {
    const FormatSettings fs = FormatSettings::German();
    const TDateTime start = EncodeDateTime(2012, 3, 1, 8, 0, 0, 0);
    ProgressEstimate e;
    e.Update(0, start, fs);
    e.Update(0.1, start + 6 * OneSecond, fs);
    // At 60 s with 0.2 done the total is 300 s, shown as 5 minutes; the 0.1 update at 6 s did not
    // move the start.
    EXPECT_EQ(e.Update(0.2, start + 60 * OneSecond, fs).Total, "5 Minuten");
    // A fraction of 0 at 600 s starts over, so 0.5 at 720 s shows 120 s elapsed.
    e.Update(0, start + 600 * OneSecond, fs); // a new start
    EXPECT_EQ(e.Update(0.5, start + 720 * OneSecond, fs).Elapsed, "2 Minuten");
}

TEST_F(GermanTexts, BarStaysInsideItsRangeAndRefusesNoNumber) {
    const FormatSettings fs = FormatSettings::German();
    ProgressEstimate e;
    // The start is a raw TDateTime of 1000 days; only differences from it matter.
    e.Update(0, 1000, fs);
    // Fractions outside 0 to 1 are clamped to the bar's ends, while a NaN fraction is expected to
    // throw.
    EXPECT_EQ(e.Update(1.5, 1000 + 60 * OneSecond, fs).Position, ProgressBarMax);
    EXPECT_EQ(e.Update(-0.5, 1000 + 60 * OneSecond, fs).Position, 0);
    EXPECT_THROW(e.Update(std::nan(""), 1000 + 60 * OneSecond, fs), std::exception);
}

} // namespace
