#include "analysis/Edges.h"
#include "AnalysisFixtures.h"
#include "analysis/Stats.h"

#include <gtest/gtest.h>

using namespace dz;
using namespace dz::testing;

namespace {

constexpr double kSecond = 1.0 / 86400;

struct EdgeRun {
    std::vector<int> marks; // marked columns
    double peakMean;
    double perHour;
};

// The whole series analysed with as many marker columns as sample steps.
EdgeRun Detect(std::vector<float> values, int kind, double value, double interval = kSecond,
               int columns = -1) {
    const int z = static_cast<int>(values.size()) - 1;
    auto k = MakeChannel("K", 'E', std::move(values));
    k->StatParams.KritArt = kind;
    k->StatParams.KritWert = value;
    k->StatParams.VonIdx = 0;
    k->StatParams.BisIdx = z;
    k->StatParams.Spalten = columns < 0 ? z : columns;
    DetectEdges(k->Values.data(), k->StatParams, interval, k->Stats);
    EdgeRun r{{}, k->Stats.SpitzenMittel, k->Stats.FlankenProH};
    for (size_t i = 0; i < k->Stats.Flanken.size(); ++i)
        if (k->Stats.Flanken[i]) r.marks.push_back(static_cast<int>(i));
    return r;
}

} // namespace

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

TEST(DetectEdges, PeaksAndRate) {
    EdgeRun r = Detect({0, 10, 12, 8, 0, 10, 9}, 0, 5);
    EXPECT_EQ(r.marks, (std::vector<int>{1, 5}));
    EXPECT_DOUBLE_EQ(r.peakMean, 11.0);
    // Two edges in six one-second steps.
    EXPECT_NEAR(r.perHour, 2.0 / (6.0 / 3600.0), 1e-6);

    EdgeRun none = Detect({1, 2, 3, 4}, 0, 5);
    EXPECT_EQ(none.perHour, 0.0);
    EXPECT_EQ(none.peakMean, -1.0);
}

TEST(DetectEdges, RateKeptWithoutSampleInterval) {
    auto k = MakeChannel("K", 'E', {0, 10, 0, 10, 10});
    k->StatParams = {0, 4, 4, 5.0, kritAbsAnstieg};
    k->Stats.FlankenProH = 42;
    DetectEdges(k->Values.data(), k->StatParams, 0.0, k->Stats);
    EXPECT_EQ(k->Stats.FlankenProH, 42.0);
    DetectEdges(k->Values.data(), k->StatParams, -kSecond, k->Stats);
    EXPECT_EQ(k->Stats.FlankenProH, 42.0);
}

TEST(DetectEdges, ColumnsRoundHalfToEven) {
    // Two columns over four steps: the edge at step 1 falls on 0.5 -> column 0, the one at step 3 on
    // 1.5 -> column 2, outside.
    EdgeRun r = Detect({0, 10, 0, 10, 10}, 0, 5, kSecond, 2);
    EXPECT_EQ(r.marks, (std::vector<int>{0}));
    EXPECT_NEAR(r.perHour, 1.0 / (4.0 / 3600.0), 1e-6);
}

TEST(DetectEdges, LongRangeColumnDoesNotOverflow) {
    std::vector<float> v(1000000, 0.0f);
    v[999000] = 10;
    EdgeRun r = Detect(v, 0, 5, kSecond, 4000);
    // 4000 * 999000 / 999999 = 3996.004
    EXPECT_EQ(r.marks, (std::vector<int>{3996}));
}

TEST(DetectEdges, PartOfCalcStats) {
    auto k = MakeChannel("K", 'E', {0, 10, 12, 8, 0, 10, 9});
    k->StatParams.KritArt = kritAbsAnstieg;
    k->StatParams.KritWert = 5;
    Compute(*k, 0, 6, 6);
    ASSERT_TRUE(k->StatsOK);
    EXPECT_EQ(k->Stats.Flanken, (std::vector<uint8_t>{0, 1, 0, 0, 0, 1}));
    EXPECT_DOUBLE_EQ(k->Stats.SpitzenMittel, 11.0);
}
