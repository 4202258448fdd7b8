/*
 * Tests the channel statistics. Compute runs the calculation over a sample range and a number of
 * marker columns. It fills min, max, mean, population standard deviation, a histogram of 10 to 399
 * bins, the 95th percentile and the edge results, and sets StatsOK only for a valid, finite range
 * that is not flat. Stats.Computed records the parameters of the last complete run, and
 * UpdateStats recomputes only when StatParams differ from it. makestats prepares the view range
 * for shown or all channels, and UpdateViewExtremes does the min and max part first.
 */
#include "analysis/Stats.h"
#include "AnalysisFixtures.h"
#include "base/Conversions.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <random>

using namespace dz;
using namespace dz::testing;

namespace {

// n samples rising evenly from lo to hi.
std::vector<float> Ramp(int n, float lo, float hi) {
    std::vector<float> v;
    for (int i = 0; i < n; ++i) v.push_back(lo + (hi - lo) * float(i) / float(n - 1));
    return v;
}

} // namespace

TEST(CalcStats, BinCountFollowsTheRange) {
    struct Case {
        float hi;
        size_t bins;
    } cases[] = {{5.0f, 10},    {9.4f, 10},     {50.5f, 50}, {51.5f, 52},
                 {398.6f, 399}, {1000.0f, 399}, {1e30f, 399}};
    for (const auto& c : cases) {
        auto k = MakeChannel("K", 'E', Ramp(100, 0.0f, c.hi));
        Compute(*k, 0, 99, 10);
        EXPECT_TRUE(k->StatsOK) << c.hi;
        ASSERT_EQ(k->Stats.Histo.size(), c.bins) << c.hi;
        // With Min at 0, the bin width is the range times the reciprocal of the bin count,
        // compared exactly.
        EXPECT_DOUBLE_EQ(k->Stats.BinWidth, k->Stats.Max * (1.0 / double(c.bins))) << c.hi;
        int64_t total = 0;
        for (int32_t h : k->Stats.Histo) total += h;
        EXPECT_EQ(total, 100) << c.hi;
    }
}

// A range of 10 gives ten bins. 2.5 lies on a half and goes to bin 2, 3.5 to bin 4, and 10 to bin
// 10, which folds into the top bin 9.
TEST(CalcStats, BinsRoundHalvesToEvenAndTopBinTakesMax) {
    auto k = MakeChannel("K", 'E', {0.0f, 2.5f, 3.5f, 10.0f});
    Compute(*k, 0, 3, 3);
    EXPECT_EQ(k->Stats.Histo, (std::vector<int32_t>{1, 0, 1, 0, 1, 0, 0, 0, 0, 1}));
}

TEST(CalcStats, MeanAndPopulationDeviation) {
    auto k = MakeChannel("K", 'E', {7.0f, 1.0f, 2.0f, 3.0f, 4.0f, 7.0f});
    // Only samples 1 to 4 count, so the mean is 2.5. The squared deviations 2.25, 0.25, 0.25, 2.25
    // sum to 5, and dividing by 4 samples (not 3) gives 1.25.
    Compute(*k, 1, 4, 3);
    ASSERT_TRUE(k->StatsOK);
    EXPECT_EQ(k->Stats.Min, 1.0);
    EXPECT_EQ(k->Stats.Max, 4.0);
    EXPECT_DOUBLE_EQ(k->Stats.Mean, 2.5);
    EXPECT_DOUBLE_EQ(k->Stats.StdDev, std::sqrt(1.25));
    EXPECT_EQ(k->Stats.Computed, k->StatParams);
}

TEST(CalcStats, Percentile) {
    // One sample per bin: the boundary below the bin where the running total reaches Round(0.95*99).
    auto even = MakeChannel("K", 'E', Ramp(100, 0.0f, 99.0f));
    Compute(*even, 0, 99, 10);
    // Samples 0..99 give 99 bins of width 1, one sample each, except the top bin, which also takes
    // 99. The rank 94 is reached in bin 93, whose lower boundary is 93.
    EXPECT_NEAR(even->Stats.P95, 93.0, 1e-9);

    // The bin before the one reaching the rank is empty: its middle.
    std::vector<float> gap(17, 0.0f);
    gap.insert(gap.end(), 3, 5.0f);
    auto k = MakeChannel("K", 'E', gap);
    Compute(*k, 0, 19, 10);
    // Range 5 gives ten bins of 0.5: 17 zeros in bin 0 and three fives in bin 9. The rank
    // Round(0.95 * 19) = 18 is first reached in bin 9, so the empty bin 8 before it gives its
    // middle, 8.5 * 0.5 = 4.25.
    EXPECT_DOUBLE_EQ(k->Stats.P95, 4.25);

    // The first bin already holds the rank: its lower boundary, not a value of an earlier range.
    std::vector<float> first(19, 0.0f);
    first.push_back(5.0f);
    k->Values.assign(first.begin(), first.end());
    // Invalid is resized along with the values.
    k->Invalid.assign(first.size(), 0);
    Compute(*k, 0, 19, 11);
    // Bin 0 already holds 19 samples, more than the rank 18.
    EXPECT_EQ(k->Stats.P95, 0.0);
}

TEST(CalcStats, DefaultCriterionOnlyWhenUnset) {
    auto k = MakeChannel("K", 'E', {1, 2, 3, 4});
    Compute(*k, 0, 3, 3);
    // A fresh channel's criterion becomes a threshold at mean plus standard deviation, 2.5 +
    // sqrt(1.25).
    EXPECT_EQ(k->StatParams.KritArt, kritThreshold);
    EXPECT_DOUBLE_EQ(k->StatParams.KritWert, 2.5 + std::sqrt(1.25));

    auto zero = MakeChannel("K", 'E', {1, 2, 3, 4});
    zero->StatParams.KritWert = 0;
    zero->StatParams.KritArt = kritAbsoluteRise;
    Compute(*zero, 0, 3, 3);
    // A criterion that was given is kept, even with the value 0.
    EXPECT_EQ(zero->StatParams.KritWert, 0.0);
    EXPECT_EQ(zero->StatParams.KritArt, kritAbsoluteRise);
}

TEST(CalcStats, FlatRangeIsIncomplete) {
    auto k = MakeChannel("K", 'E', {0, 0, 10, 0, 10, 10});
    Compute(*k, 0, 5, 5);
    ASSERT_TRUE(k->StatsOK);
    const TChannelStatParams before = k->Stats.Computed;

    // The new samples span only 0.009, which counts as flat.
    k->Values = {5.0f, 5.004f, 5.009f, 5.0f, 5.0f, 5.0f};
    Compute(*k, 0, 5, 4);
    EXPECT_FALSE(k->StatsOK);
    EXPECT_EQ(k->Stats.Min, 5.0);
    EXPECT_EQ(k->Stats.Max, double(5.009f));
    // Min, max and mean are still filled; the mean of these six is 30.013 / 6.
    EXPECT_NEAR(k->Stats.Mean, 5.0022, 1e-4);
    EXPECT_EQ(k->Stats.Histo, std::vector<int32_t>(10, 0));
    // Nothing of the earlier range stays: no spread, no edges, no marks.
    EXPECT_EQ(k->Stats.StdDev, 0.0);
    EXPECT_EQ(k->Stats.EdgesPerHour, 0.0);
    EXPECT_EQ(k->Stats.PeakMean, -1.0);
    EXPECT_TRUE(k->Stats.EdgeMarks.empty());
    // Not recorded as computed, so the next UpdateStats tries again.
    EXPECT_EQ(k->Stats.Computed, before);
}

TEST(CalcStats, RangeOutsideTheSamplesOnlyClearsStatsOK) {
    struct Case {
        int from, to;
    } cases[] = {{2, 2}, {3, 2}, {-1, 2}, {0, 4}};
    for (const auto& c : cases) {
        auto k = MakeChannel("K", 'E', {1, 2, 3, 4});
        Compute(*k, 0, 3, 3);
        const TChannelStats before = k->Stats;
        Compute(*k, c.from, c.to, 3);
        EXPECT_FALSE(k->StatsOK) << c.from << ".." << c.to;
        // Only the flag changes; histogram, min and Computed keep their earlier values.
        EXPECT_EQ(k->Stats.Histo, before.Histo);
        EXPECT_EQ(k->Stats.Min, before.Min);
        EXPECT_EQ(k->Stats.Computed, before.Computed);
    }
}

TEST(CalcStats, NonFiniteSamplesGiveIncompleteStatistics) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        std::vector<float> values;
        bool ok;
    } cases[] = {
        {{1, inf, 2, 3}, false},    {{nan, 1, 2, 3}, false},       {{1, nan, 2, 30}, false},
        {{-inf, inf, 0, 1}, false}, {{-3e38f, 3e38f, 0, 1}, true}, // widest finite range: 399 bins
    };
    for (const auto& c : cases) {
        auto k = MakeChannel("K", 'E', c.values);
        k->StatParams.KritArt = kritRelativeRise;
        Compute(*k, 0, 3, 3);
        // Any infinity or NaN leaves the statistics incomplete, yet the histogram size stays
        // within 10 to 399. The span 6e38 is still finite.
        EXPECT_EQ(k->StatsOK, c.ok);
        EXPECT_GE(k->Stats.Histo.size(), 10u);
        EXPECT_LE(k->Stats.Histo.size(), 399u);
    }
}

TEST(CalcStats, HistogramAsTheDefinitionHasIt) {
    // Every sample in bin Round((x - Min) / Range * Bins), computed here with the division: random
    // samples over ranges of every bin count, and samples placed right at and next to the halfway
    // points between bins, where the bins are decided by the last bits.
    std::mt19937 rng(3);
    for (const float range : {10.3f, 57.0f, 123.456f, 398.7f, 1.0e4f}) {
        // 0 and range are included, so every series has Min 0 and Max equal to the range.
        std::vector<float> v = {0.0f, range};
        std::uniform_real_distribution<float> any(0.0f, range);
        for (int i = 0; i < 20000; ++i) v.push_back(any(rng));
        // The bin count rule again: 10.3 gives 10, while 398.7 and 1e4 give 399.
        const int bins = std::clamp(static_cast<int>(std::lround(range)), MinHistoBins, MaxHistoBins);
        for (int k = 0; k < bins; ++k) {
            // The halfway point between bins k and k + 1. Five floats follow, starting two steps
            // below it.
            const float half = static_cast<float>((k + 0.5) * double(range) / bins);
            for (float x = std::nextafter(std::nextafter(half, 0.0f), 0.0f), s = 0; s < 5;
                 ++s, x = std::nextafter(x, range))
                v.push_back(x);
        }
        std::vector<int32_t> expected(static_cast<size_t>(bins), 0);
        for (const float x : v) {
            const int32_t bin = static_cast<int32_t>(Round((double(x) - 0.0) / double(range) * bins));
            // The top value falls on bin bins, which folds into the last bin.
            ++expected[static_cast<size_t>(std::clamp(bin, 0, bins - 1))];
        }
        auto k = MakeChannel("K", 'E', v);
        Compute(*k, 0, static_cast<int>(v.size()) - 1, 100);
        ASSERT_TRUE(k->StatsOK) << range;
        EXPECT_EQ(k->Stats.Histo, expected) << range;
    }
}

TEST(UpdateStats, RecomputesOnlyWhenAParameterChanged) {
    auto k = MakeChannel("K", 'E', {0, 10, 0, 10, 10, 3});
    Compute(*k, 0, 4, 4);
    ASSERT_TRUE(k->StatsOK);
    const double mean = k->Stats.Mean;
    k->Values[0] = 100; // not noticed while the parameters stay
    k->UpdateStats();
    EXPECT_EQ(k->Stats.Mean, mean);

    using Change = void (*)(TChannelStatParams&);
    Change changes[] = {
        [](TChannelStatParams& p) { p.FromIndex = 1; }, [](TChannelStatParams& p) { p.ToIndex = 5; },
        [](TChannelStatParams& p) { p.Columns = 3; },   [](TChannelStatParams& p) { p.KritWert = 2; },
        [](TChannelStatParams& p) { p.KritArt = 1; },
    };
    for (Change change : changes) {
        auto c = MakeChannel("K", 'E', {0, 10, 0, 10, 10, 3});
        Compute(*c, 0, 4, 4);
        c->Values[2] = 1;
        change(c->StatParams);
        c->UpdateStats();
        EXPECT_EQ(c->Stats.Computed, c->StatParams);
        EXPECT_NE(c->Stats.Histo, k->Stats.Histo);
    }
}

TEST(Makestats, PreparesTheVisibleRange) {
    // The second argument is the sample spacing in seconds, as SampleInterval * 86400 shows.
    TRecording rec = MakeRecording(6, 2.0);
    AddChannel(rec, "A", 'E', {0, 10, 0, 10, 10, 3});
    AddChannel(rec, "B", 'E', {0, 10, 0, 10, 10, 3});
    rec.ChannelShown[0] = true;
    rec.ViewStart = 1;
    rec.ViewEnd = 5;

    // false computes only shown channels.
    makestats(rec, false, 1000);
    const TChannel& a = *rec.Channels[0];
    EXPECT_TRUE(a.StatsOK);
    EXPECT_EQ(a.StatParams.FromIndex, 1);
    EXPECT_EQ(a.StatParams.ToIndex, 5);
    // 1000 columns were asked for, but there are only four steps from 1 to 5.
    EXPECT_EQ(a.StatParams.Columns, 4); // capped at the sample steps
    EXPECT_NEAR(a.SampleInterval * 86400, 2.0, 1e-6);
    EXPECT_FALSE(rec.Channels[1]->StatsOK); // not shown

    // true includes hidden channels.
    makestats(rec, true, 3);
    EXPECT_TRUE(rec.Channels[1]->StatsOK);
    EXPECT_EQ(rec.Channels[1]->StatParams.Columns, 3);
}

TEST(Makestats, ChannelsOnSeveralThreadsAsOneAfterTheOther) {
    // Long enough for the computation on several threads: each channel's statistics exactly as its
    // own computation gives them, with an edge criterion to be found and with one given, and with
    // a flat channel among them.
    const int n = 150000;
    TRecording rec = MakeRecording(n, 0.1);
    std::mt19937 rng(8);
    std::uniform_real_distribution<float> noise(0.0f, 5.0f);
    for (int c = 0; c < 4; ++c) {
        std::vector<float> v(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            v[static_cast<size_t>(i)] =
                c == 3 ? 7.0f : float(20 * (c + 1) * (1.2 + std::sin(i / 900.0))) + noise(rng);
        AddChannel(rec, "K" + std::to_string(c), 'E', v);
    }
    rec.Channels[1]->StatParams.KritWert = 30;
    rec.Channels[1]->StatParams.KritArt = kritAbsoluteRise;
    rec.Channels[2]->StatParams.KritWert = 3;
    rec.Channels[2]->StatParams.KritArt = kritSlope;
    // Channel 3 gets a value but keeps its kind.
    rec.Channels[3]->StatParams.KritWert = 5;
    // Copies with the same samples and parameters, each computed on its own for comparison.
    std::vector<std::unique_ptr<TChannel>> alone;
    for (const auto& k : rec.Channels) {
        alone.push_back(MakeChannel(k->Name, 'E', std::vector<float>(k->Values.begin(), k->Values.end())));
        alone.back()->StatParams = k->StatParams;
    }
    rec.ViewStart = 17;
    rec.ViewEnd = n - 5;
    makestats(rec, true, 1000);
    for (size_t c = 0; c < alone.size(); ++c) {
        const TChannel& k = *rec.Channels[c];
        TChannel& a = *alone[c];
        a.SampleInterval = k.SampleInterval;
        // The same range, columns and sample interval that makestats used.
        Compute(a, 17, n - 5, 1000, k.SampleInterval);
        EXPECT_EQ(k.StatsOK, a.StatsOK) << c;
        EXPECT_EQ(k.StatParams, a.StatParams) << c;
        const TChannelStats &x = k.Stats, &y = a.Stats;
        EXPECT_EQ(x.Histo, y.Histo) << c;
        EXPECT_EQ(x.EdgeMarks, y.EdgeMarks) << c;
        // Every statistic must match exactly.
        for (const auto& [p, q] : {std::pair{x.Min, y.Min},
                                   {x.Max, y.Max},
                                   {x.Mean, y.Mean},
                                   {x.StdDev, y.StdDev},
                                   {x.P95, y.P95},
                                   {x.BinWidth, y.BinWidth},
                                   {x.EdgesPerHour, y.EdgesPerHour},
                                   {x.PeakMean, y.PeakMean}})
            EXPECT_EQ(p, q) << c;
        EXPECT_EQ(x.Computed, y.Computed) << c;
    }
    // The flat channel stays incomplete and leaves no marks.
    EXPECT_FALSE(rec.Channels[3]->StatsOK);
    EXPECT_TRUE(rec.Channels[3]->Stats.EdgeMarks.empty());
}

TEST(Makestats, EmptyOrBadViewChangesNothing) {
    struct Case {
        int start, end;
    } cases[] = {{2, 2}, {3, 1}, {-1, 3}, {0, 6}};
    for (const auto& c : cases) {
        TRecording rec = MakeRecording(6);
        AddChannel(rec, "A", 'E', {0, 10, 0, 10, 10, 3});
        rec.ViewStart = c.start;
        rec.ViewEnd = c.end;
        makestats(rec, true, 100);
        const TChannel& a = *rec.Channels[0];
        EXPECT_FALSE(a.StatsOK);
        EXPECT_EQ(a.StatParams.ToIndex, 0);
        // Nothing is prepared: ToIndex and SampleInterval keep their initial zero.
        EXPECT_EQ(a.SampleInterval, 0.0);
    }
}

TEST(UpdateViewExtremes, TheBitsOfMakestatsAndTheRestStaysDue) {
    // Where the order of the comparisons shows: NaN first or later, zeros of both signs in either
    // order, infinities, and lengths around the four-lane steps.
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const std::vector<std::vector<float>> cases = {
        {3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5},
        {nan, 1, 2, 3, 4, 5, 6},
        {1, 2, nan, 3, -4, 5, nan, 6, 7},
        {0.0f, -0.0f, 0.0f, -0.0f, 0.0f, -0.0f, 0.0f, -0.0f, 0.0f},
        {-0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
        {-0.0f, 1, 2, 3, 4, 0.0f, 5, 6, 7, 8},
        {5, 5, 5, -inf, 5, 5, inf, 5},
        {2, 1},
        {7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 8},
    };
    for (size_t c = 0; c < cases.size(); ++c) {
        const int n = static_cast<int>(cases[c].size());
        TRecording rec = MakeRecording(n);
        AddChannel(rec, "A", 'E', cases[c]);
        rec.ChannelShown[0] = true;
        rec.ViewStart = 0;
        rec.ViewEnd = n - 1;
        TRecording whole = MakeRecording(n);
        AddChannel(whole, "A", 'E', cases[c]);
        whole.ChannelShown[0] = true;
        whole.ViewStart = 0;
        whole.ViewEnd = n - 1;
        makestats(whole, false, 1000);

        // Returns n on the first pass over a view of n samples, and 0 once nothing is due.
        EXPECT_EQ(UpdateViewExtremes(rec, false, 1000), n) << c;
        const TChannel& k = *rec.Channels[0];
        const TChannelStats& x = whole.Channels[0]->Stats;
        // Bytes are compared, because == treats 0.0 and -0.0 as equal and NaN as unequal to
        // itself.
        EXPECT_EQ(std::memcmp(&k.Stats.Min, &x.Min, sizeof x.Min), 0) << c;
        EXPECT_EQ(std::memcmp(&k.Stats.Max, &x.Max, sizeof x.Max), 0) << c;
        EXPECT_EQ(k.StatParams.FromIndex, 0) << c;
        EXPECT_EQ(k.StatParams.ToIndex, n - 1) << c;
        EXPECT_FALSE(k.StatsOK) << c; // the rest is still to come
        // makestats finishes the rest and must give what a single makestats gave.
        makestats(rec, false, 1000);
        EXPECT_EQ(k.StatsOK, whole.Channels[0]->StatsOK) << c;
        EXPECT_EQ(std::memcmp(&k.Stats.Mean, &x.Mean, sizeof x.Mean), 0) << c;
        // Nothing left once the statistics are complete for the view.
        if (k.StatsOK) {
            EXPECT_EQ(UpdateViewExtremes(rec, false, 1000), 0) << c;
        }
    }
}

TEST(RoundHalfEvenSmall, AgreesWithRound) {
    for (int i = -4000; i <= 4000; ++i) {
        const double x = i / 8.0;
        // Multiples of 1/8 from -500 to 500 include every half, where the two ways of rounding
        // could differ.
        EXPECT_EQ(RoundHalfEvenSmall(x), double(Round(x))) << x;
    }
}
