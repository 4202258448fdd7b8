/*
 * Tests the edge detection, which works at two levels. IsEdge decides whether the chosen criterion
 * sees a rise between two neighbouring samples. DetectEdges runs that check over a channel's
 * range: it marks the columns where edges fall, averages the peak that follows each edge and turns
 * the count into edges per hour. Detect wraps a fixture channel so each case only lists samples
 * and a criterion. PlainDetect restates the detection as a plain sample-by-sample loop, and the
 * fast version must match it exactly over random series.
 */
#include "analysis/Edges.h"
#include "AnalysisFixtures.h"
#include "analysis/Stats.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>

using namespace dz;
using namespace dz::testing;

namespace {

// Sample intervals are given in days, so one second is 1/86400; the rate multiplies the interval
// by 24 to get hours.
constexpr double kSecond = 1.0 / 86400;

// One detection's results: the indices of the nonzero EdgeMarks entries, plus the peak mean and
// the rate copied from the stats.
struct EdgeRun {
    std::vector<int> marks; // marked columns
    double peakMean;
    double perHour;
};

// The whole series analysed with as many marker columns as sample steps.
EdgeRun Detect(std::vector<float> values, int kind, double value, double interval = kSecond,
               int columns = -1) {
    // z is the last index, and the range always covers the whole series. A negative columns
    // argument means z columns, one per sample step, so a mark's column is the index of the sample
    // that rose.
    const int z = static_cast<int>(values.size()) - 1;
    auto k = MakeChannel("K", 'E', std::move(values));
    k->StatParams.KritArt = kind;
    k->StatParams.KritWert = value;
    k->StatParams.FromIndex = 0;
    k->StatParams.ToIndex = z;
    k->StatParams.Columns = columns < 0 ? z : columns;
    DetectEdges(k->Values.data(), k->StatParams, interval, k->Stats);
    EdgeRun r{{}, k->Stats.PeakMean, k->Stats.EdgesPerHour};
    for (size_t i = 0; i < k->Stats.EdgeMarks.size(); ++i)
        if (k->Stats.EdgeMarks[i]) r.marks.push_back(static_cast<int>(i));
    return r;
}

} // namespace

// The kinds as the cases show them. Kind 0 needs c - p strictly above the value. Kind 1 needs c
// strictly above value times p; with p = -3 and value 2 that bound is -6, so -5 counts. Kind 2
// needs the rise per second strictly above the value, and gives nothing at 5 or 10 ms however
// steep the rise. Kind 3 needs p strictly below and c strictly above the value. Kinds 4 and -1
// never give an edge.
TEST(IsEdge, KindsAndStrictComparisons) {
    struct Case {
        int kind;
        double value, p, c, interval;
        bool edge;
    } cases[] = {
        {0, 5, 0, 5, kSecond, false},
        {0, 5, 0, 5.001, kSecond, true},
        {1, 2, 3, 7, kSecond, true},
        {1, 2, 3, 6, kSecond, false},
        {1, 2, -3, -5, kSecond, true}, // above twice a negative sample
        {2, 5000, 0, 5001, kSecond, true},
        {2, 5000, 0, 5000, kSecond, false},
        {2, 5000, 0, 1e9, 0.005 * kSecond, false},
        {2, 5000, 0, 1e9, 0.01 * kSecond, false},
        {3, 5, 4, 6, kSecond, true},
        {3, 5, 5, 6, kSecond, false},
        {3, 5, 4, 5, kSecond, false},
        {4, 0, 0, 100, kSecond, false},
        {-1, 0, 0, 100, kSecond, false},
    };
    for (const auto& c : cases) {
        TChannelStatParams p;
        p.KritArt = c.kind;
        p.KritWert = c.value;
        EXPECT_EQ(IsEdge(p, c.p, c.c, c.interval), c.edge)
            << "kind " << c.kind << " " << c.p << " -> " << c.c;
    }
}

// After an edge, detection stays off until some sample falls, so 0, 10, 20, 30 is one edge. In {0,
// 0, 10} the edge at step 2 maps to column 2 of 2 and is dropped. The unknown kind 7 finds
// nothing.
TEST(DetectEdges, SeriesFromTheCriteria) {
    struct Case {
        std::vector<float> values;
        int kind;
        double value;
        std::vector<int> marks;
    } cases[] = {
        {{0, 10, 0, 10, 10}, 0, 5, {1, 3}},
        {{0, 10, 20, 30, 30}, 0, 5, {1}}, // a long rise counts once
        {{4, 6, 4, 6, 6}, 3, 5, {1, 3}},
        {{6, 4, 6, 6}, 3, 5, {2}},
        {{5, 6, 6}, 3, 5, {}},
        {{3, 7, 7}, 1, 2, {1}},
        {{3, 6, 6}, 1, 2, {}},
        {{-3, -5, -5}, 1, 2, {1}},
        {{0, 5001, 5001}, 2, 5000, {1}},
        {{0, 5000, 5000}, 2, 5000, {}},
        {{0, 0, 10}, 0, 5, {}}, // the last half column is neither marked nor counted
        {{0, 10, 0, 10}, 7, 5, {}},
    };
    for (const auto& c : cases) {
        EdgeRun r = Detect(c.values, c.kind, c.value);
        EXPECT_EQ(r.marks, c.marks) << "kind " << c.kind << " first " << c.values[0];
    }
}

TEST(DetectEdges, SlopeNeedsMoreThanTenMilliseconds) {
    EXPECT_TRUE(Detect({0, 1e9, 1e9}, 2, 5000, 0.005 * kSecond).marks.empty());
}

// Edges at steps 1 and 5. The first is followed by the peak 12 (10, 12, 8), the second by 10 (then
// 9), so the average is 11. Six one-second steps are 6/3600 hours, so two edges make 1200 per
// hour.
TEST(DetectEdges, PeaksAndRate) {
    EdgeRun r = Detect({0, 10, 12, 8, 0, 10, 9}, 0, 5);
    EXPECT_EQ(r.marks, (std::vector<int>{1, 5}));
    EXPECT_DOUBLE_EQ(r.peakMean, 11.0);
    // Two edges in six one-second steps.
    EXPECT_NEAR(r.perHour, 2.0 / (6.0 / 3600.0), 1e-6);

    // No rise exceeds 5: the rate is zero and the peak mean is -1, the value for no peaks.
    EdgeRun none = Detect({1, 2, 3, 4}, 0, 5);
    EXPECT_EQ(none.perHour, 0.0);
    EXPECT_EQ(none.peakMean, -1.0);
}

// With an interval of zero or below, the duration in hours is not positive, and the earlier rate
// of 42 is left in place.
TEST(DetectEdges, RateKeptWithoutSampleInterval) {
    auto k = MakeChannel("K", 'E', {0, 10, 0, 10, 10});
    k->StatParams = {0, 4, 4, 5.0, kritAbsoluteRise};
    k->Stats.EdgesPerHour = 42;
    DetectEdges(k->Values.data(), k->StatParams, 0.0, k->Stats);
    EXPECT_EQ(k->Stats.EdgesPerHour, 42.0);
    DetectEdges(k->Values.data(), k->StatParams, -kSecond, k->Stats);
    EXPECT_EQ(k->Stats.EdgesPerHour, 42.0);
}

TEST(DetectEdges, ColumnsRoundHalfToEven) {
    // Two columns over four steps: the edge at step 1 falls on 0.5 -> column 0, the one at step 3 on
    // 1.5 -> column 2, outside.
    EdgeRun r = Detect({0, 10, 0, 10, 10}, 0, 5, kSecond, 2);
    EXPECT_EQ(r.marks, (std::vector<int>{0}));
    // Only the edge inside the columns counts: one edge over four seconds is 900 per hour.
    EXPECT_NEAR(r.perHour, 1.0 / (4.0 / 3600.0), 1e-6);
}

// The column of step 999000 is 4000 * 999000 / 999999. The product 3.996e9 lies beyond a 32-bit
// int, so column 3996 is only reached if that product does not wrap.
TEST(DetectEdges, LongRangeColumnDoesNotOverflow) {
    std::vector<float> v(1000000, 0.0f);
    v[999000] = 10;
    EdgeRun r = Detect(v, 0, 5, kSecond, 4000);
    // 4000 * 999000 / 999999 = 3996.004
    EXPECT_EQ(r.marks, (std::vector<int>{3996}));
}

// With six columns over steps 0..6, the edges at steps 1 and 5 land in columns 6*1/6 = 1 and 6*5/6
// = 5, with the same peak mean as in PeaksAndRate.
TEST(DetectEdges, PartOfCalcStats) {
    auto k = MakeChannel("K", 'E', {0, 10, 12, 8, 0, 10, 9});
    k->StatParams.KritArt = kritAbsoluteRise;
    k->StatParams.KritWert = 5;
    Compute(*k, 0, 6, 6);
    ASSERT_TRUE(k->StatsOK);
    EXPECT_EQ(k->Stats.EdgeMarks, (std::vector<uint8_t>{0, 1, 0, 0, 0, 1}));
    EXPECT_DOUBLE_EQ(k->Stats.PeakMean, 11.0);
}

namespace {

// The detection one sample after the other, as it is written down: the reference for the fast
// loop.
EdgeRun PlainDetect(const std::vector<float>& v, int kind, double w, double interval, int columns) {
    // a is the range start, always 0 here, so the column and rate formulas read as they would for
    // any range.
    const int a = 0, z = static_cast<int>(v.size()) - 1;
    TChannelStatParams params;
    params.KritArt = kind;
    params.KritWert = w;
    // One flag per column. Several edges in one column set it once but are each counted.
    std::vector<int> marked(static_cast<size_t>(columns), 0);
    int64_t count = 0, peaks = 0;
    double peakSum = 0, p = v[0], q = v[0];
    // armed means an edge may be taken; rising means an edge was found and its peak is not yet
    // recorded.
    bool armed = true, rising = false;
    for (int i = a + 1; i <= z; ++i) {
        const double c = v[static_cast<size_t>(i)];
        // Any fall re-arms detection. A comparison with NaN is false, so NaN never arms it.
        armed |= c < p;
        if (armed && IsEdge(params, p, c, interval)) {
            // The step's share of the range, scaled to columns, in double. nearbyint rounds halves
            // to even under the default rounding mode.
            const double exact = double(columns) * (i - a) / (z - a);
            const int64_t k = static_cast<int64_t>(std::nearbyint(exact));
            // An edge whose column rounds to columns or beyond is neither marked nor counted, but
            // it still disarms detection and starts a peak search.
            if (k >= 0 && k <= columns - 1) {
                marked[static_cast<size_t>(k)] = 1;
                ++count;
            }
            armed = false;
            rising = true;
        }
        // p is a peak when it is at least the sample before it and above the next one. Only the
        // first such point after an edge is taken.
        if (rising && p >= q && p > c) {
            ++peaks;
            peakSum += p;
            rising = false;
        }
        // q and p slide along as the two samples before c.
        q = p;
        p = c;
    }
    EdgeRun r{
        {}, peaks > 0 ? peakSum / double(peaks) : -1.0, double(count) / ((double(z) - a) * interval * 24)};
    for (int k = 0; k < columns; ++k)
        if (marked[static_cast<size_t>(k)]) r.marks.push_back(k);
    return r;
}

} // namespace

TEST(DetectEdges, AsThePlainLoopForEveryCriterion) {
    // Noise, slow waves, flat stretches, NaN and both even and odd lengths, with criteria that
    // find edges rarely and often.
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> noise(0.0f, 10.0f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (int n : {2, 3, 4, 5, 1000, 1001, 20000}) {
        std::vector<float> v(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            v[static_cast<size_t>(i)] = (i / 50) % 7 == 3 ? 5.0f : 10.0f * std::sin(i / 40.0f) + noise(rng);
        if (n > 100) v[77] = nan;
        // At least one column, and never more than the sample steps or 997.
        const int columns = std::max(1, std::min(n - 1, 997));
        // Kind 9 names no criterion. The values run from negative to 8, so a criterion can pass at
        // nearly every step or almost never.
        for (int kind : {int{kritAbsoluteRise}, int{kritRelativeRise}, int{kritSlope}, int{kritThreshold}, 9})
            for (double w : {-2.0, 0.5, 3.0, 8.0})
                for (double interval : {kSecond, 0.1 * kSecond}) {
                    const EdgeRun fast = Detect(v, kind, w, interval, columns);
                    const EdgeRun plain = PlainDetect(v, kind, w, interval, columns);
                    // Doubles are compared for equality, so the fast loop must reproduce the
                    // reference's arithmetic, not merely come close.
                    ASSERT_EQ(fast.marks, plain.marks) << n << " kind " << kind << " w " << w;
                    ASSERT_EQ(fast.peakMean, plain.peakMean) << n << " kind " << kind << " w " << w;
                    ASSERT_EQ(fast.perHour, plain.perHour) << n << " kind " << kind << " w " << w;
                }
    }
}
