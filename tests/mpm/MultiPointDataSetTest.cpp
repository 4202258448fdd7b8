// Data set values, display modes, value texts, the colour scale and the layout fills.
#include "mpm/MultiPointDataSet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace dz {
namespace {

// Values go to indices 0, 1, 2 and so on in order. PointCount defaults to how many values were
// given. Unit 'B' thresholds are set last; the scaling test shows them as 20, 100 and 500.
TMPDataSet MakeSet(std::initializer_list<double> values, int32_t points = -1) {
    TMPDataSet ds;
    int32_t i = 0;
    for (double v : values) ds.SetValue(i++, v);
    ds.PointCount = points < 0 ? i : points;
    SetThresholdsOfUnit(ds, 'B');
    return ds;
}

TEST(MPDataSet, StartsWithDefinedValues) {
    TMPDataSet ds;
    EXPECT_EQ(ds.Thresholds, (std::array<double, 3>{0.0, 1.0, 2.0}));
    EXPECT_EQ(ds.RelMode(), 0);
    EXPECT_EQ(ds.PointCount, 0);
    EXPECT_EQ(ds.UnitCode, '\0');
    EXPECT_TRUE(ds.Cache.Empty());
    // An entry that was never set reads as 0.
    EXPECT_EQ(ds.DisplayValue(3), 0.0);
}

TEST(MPDataSet, DisplayValueFollowsTheModeOverTheCountedPoints) {
    // Entry 3 lies beyond PointCount: it does not count for the reference but is still shown
    // relative to it.
    TMPDataSet ds = MakeSet({1, 3, 2, 100}, 3);
    // Each mode takes its reference from the counted values 1, 3 and 2. Mode 1 subtracts 2, mode 2
    // subtracts the largest (3) and mode 3 the smallest (1). Mode 7 shows the raw values, like
    // mode 0. Had entry 3 been counted, mode 2 would subtract 100.
    struct Case {
        int mode;
        std::array<double, 4> expected;
    };
    for (const Case& c : {Case{0, {1, 3, 2, 100}}, Case{1, {-1, 1, 0, 98}}, Case{2, {-2, 0, -1, 97}},
                          Case{3, {0, 2, 1, 99}}, Case{7, {1, 3, 2, 100}}}) {
        ds.SetRelMode(c.mode);
        for (int k = 0; k < 4; ++k) EXPECT_DOUBLE_EQ(ds.DisplayValue(k), c.expected[k]) << c.mode << " " << k;
    }
}

TEST(MPDataSet, ChangesDiscardThePicture) {
    TMPDataSet ds = MakeSet({1, 2, 3, 4});
    // Puts a 1x1 picture into the cache, so the test can see that each following change empties it
    // again.
    auto fill = [&] {
        ds.Cache.Width = ds.Cache.Height = 1;
        ds.Cache.Pixels = {0xFFFFFFFF};
    };
    fill();
    ds.SetValue(0, 5);
    EXPECT_TRUE(ds.Cache.Empty());
    fill();
    ds.SetRelMode(2);
    EXPECT_TRUE(ds.Cache.Empty());
    fill();
    ds.ScaleBy(2);
    EXPECT_TRUE(ds.Cache.Empty());
}

TEST(MPDataSet, ScaleByScalesCountedValuesAndThresholds) {
    // PointCount 2 leaves entry 2 unscaled, while all three thresholds scale: 20, 100 and 500
    // times 0.01 give 0.2, 1 and 5.
    TMPDataSet ds = MakeSet({250, 10, 7}, 2);
    ds.ScaleBy(0.01);
    EXPECT_DOUBLE_EQ(ds.Values[0], 2.5);
    EXPECT_DOUBLE_EQ(ds.Values[1], 0.1);
    EXPECT_DOUBLE_EQ(ds.Values[2], 7); // beyond PointCount
    EXPECT_DOUBLE_EQ(ds.Threshold(1), 0.2);
    EXPECT_DOUBLE_EQ(ds.Threshold(2), 1);
    EXPECT_DOUBLE_EQ(ds.Threshold(3), 5);
}

// Levels 1 to 3 map to Thresholds[0..2], so level 2 writes the middle entry and levels 0 and 4
// change nothing.
TEST(MPDataSet, ThresholdLevelsOutsideOneToThreeAreIgnored) {
    TMPDataSet ds;
    ds.SetThreshold(0, 9);
    ds.SetThreshold(4, 9);
    ds.SetThreshold(2, 7);
    EXPECT_EQ(ds.Thresholds, (std::array<double, 3>{0.0, 7.0, 2.0}));
}

// The value array holds ten entries, indices 0 to 9. Any other index throws std::out_of_range
// instead of writing.
TEST(MPDataSet, SetValueRefusesIndicesOutsideTheArray) {
    TMPDataSet ds;
    EXPECT_THROW(ds.SetValue(10, 1), std::out_of_range);
    EXPECT_THROW(ds.SetValue(-1, 1), std::out_of_range);
    EXPECT_NO_THROW(ds.SetValue(9, 1));
}

TEST(FormatMPValue, WholeNumbersAboveOneThousandElseOneDecimal) {
    struct Case {
        double v;
        char sep;
        const char* text;
    };
    const double inf = std::numeric_limits<double>::infinity();
    for (const Case& c :
         {Case{-2, '.', "-2.0"}, Case{-2, ',', "-2,0"}, Case{1000, '.', "1000.0"}, Case{1000.6, '.', "1001"},
          Case{1000.5, '.', "1000"}, Case{1001.5, '.', "1002"}, Case{0, '.', "0.0"}, Case{0.04, '.', "0.0"},
          Case{12.34, ',', "12,3"}, Case{-1500, '.', "-1500.0"}, Case{1e300, '.', nullptr},
          Case{inf, '.', "+Inf"}, Case{std::nan(""), '.', "Nan"}}) {
        std::string s = FormatMPValue(c.v, c.sep);
        if (c.text)
            EXPECT_EQ(s, c.text) << c.v;
        else
            EXPECT_FALSE(s.empty()); // beyond whole numbers: no exception
    }
}

TEST(MPColor, ScaleAnchoredAtTheThresholds) {
    TMPDataSet ds = MakeSet({0});
    struct Case {
        double v;
        TColor c;
    };
    // Thresholds 20, 100 and 500 anchor the scale by magnitude. Values up to 10, and NaN, are dark
    // green. Both +20 and -20 give 0x00FFAA, 100 gives 0x00D5FF and 500 gives 0x7F00FF. 2500 and
    // anything above stays 0xFF007F.
    for (const Case& c : {Case{5, 0x007F00}, Case{10, 0x007F00}, Case{-5, 0x007F00}, Case{20, 0x00FFAA},
                          Case{-20, 0x00FFAA}, Case{100, 0x00D5FF}, Case{500, 0x7F00FF}, Case{2500, 0xFF007F},
                          Case{1e9, 0xFF007F}, Case{std::nan(""), 0x007F00}})
        EXPECT_EQ(ds.MPColor(c.v), c.c) << c.v;

    // 300 lies between I = sqrt(100*500) and t3: between red and rose.
    const TColor c300 = ds.MPColor(300);
    // With the square root about 223.6, t = ln(1.342) / ln(2.236), about 0.365, so red lands near
    // 0.365 × 127, about 46, while blue stays at 0xFF.
    const double t = std::log(300 / std::sqrt(50000.0)) / std::log(500 / std::sqrt(50000.0));
    EXPECT_EQ(c300, BlendColor(0x0000FF, 0x7F00FF, t));
    EXPECT_EQ(c300 & 0xFF, 0xFFu);
    EXPECT_GT((c300 >> 16) & 0xFF, 0u);
    EXPECT_LT((c300 >> 16) & 0xFF, 0x7Fu);
}

TEST(MPColor, HelpersAtTheirEdges) {
    // LogFraction gives 0 when lo or the hi/lo ratio is too small. It clamps to 0 and 1 outside
    // the range and otherwise gives ln(v/lo)/ln(hi/lo). For example, sqrt(20) between 2 and 10
    // gives ln(sqrt 5)/ln 5 = 0.5.
    EXPECT_EQ(LogFraction(5, 0.0005, 10), 0.0); // lo too small
    EXPECT_EQ(LogFraction(5, 1, 0.0001), 0.0);  // |hi/lo| too small
    EXPECT_EQ(LogFraction(1, 2, 10), 0.0);
    EXPECT_EQ(LogFraction(20, 2, 10), 1.0);
    EXPECT_DOUBLE_EQ(LogFraction(std::sqrt(20.0), 2, 10), 0.5);
    // BlendColor treats NaN as 0, clamps t above 1 and rounds each channel half to even.
    EXPECT_EQ(BlendColor(0x000000, 0xFFFFFF, std::nan("")), 0x000000u);
    EXPECT_EQ(BlendColor(0x000000, 0xFFFFFF, 7), 0xFFFFFFu);
    EXPECT_EQ(BlendColor(0x000000, 0x0000FF, 0.5), 0x000080u); // 127.5 to the even 128
    EXPECT_EQ(BlendColor(0x000000, 0x0000FD, 0.5), 0x00007Eu); // 126.5 to the even 126
    // ColorBetween returns its first colour at the low end and its second at the high end.
    EXPECT_EQ(ColorBetween(1, 2, 5, 5, 9), 1u);
    EXPECT_EQ(ColorBetween(1, 2, 9, 5, 9), 2u);
}

// Units 'D', 'f', blank and none give zero thresholds, so every value, whether large or negative,
// takes NoScaleColor. A zero or NaN threshold also leaves a TMPColorScale without a scale.
TEST(MPColor, ThresholdsOfZeroGiveOneNeutralColour) {
    for (char code : {'D', 'f', ' ', '\0'}) {
        TMPDataSet ds;
        SetThresholdsOfUnit(ds, code);
        for (double v : {0.0, 1.0, -3.0, 1e6})
            EXPECT_EQ(ds.MPColor(v), TMPColorScale::NoScaleColor) << code << " " << v;
    }
    EXPECT_FALSE(TMPColorScale(20, 0, 500).HasScale());
    EXPECT_FALSE(TMPColorScale(20, 100, std::nan("")).HasScale());
    EXPECT_TRUE(TMPColorScale(0.2, 1, 5).HasScale());
}

// The fills of each layout, without texts: the pixel at a point shows the point's value.
class LayoutFill : public ::testing::Test {
protected:
    static constexpr int32_t W = 200, H = 300;
    std::vector<uint32_t> pixels = std::vector<uint32_t>(W * H, 0xFFFFFFFF);
    // The raster spans the whole 200 x 300 buffer with a row stride of W. The plan runs from (50,
    // 10) to (150, 280).
    TMPRaster raster{pixels.data(), W, H, W};
    TMPPlan P{50, 10, 150, 280}; // 100 x 270, divisible by 2 and 3
    TMPColorScale scale{20, 100, 500};
    static constexpr uint32_t White = 0xFFFFFFFF;

    // Uses the row-major index y * W + x, which matches the raster's stride.
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * W + x]; }
    // This is the exact pixel a fill writes for v under the 20/100/500 scale.
    uint32_t Of(double v) const { return PixelOf(scale.Color(v)); }
    void Fill(int points, std::array<double, 10> d) { FillLayout(raster, scale, P, points, d); }
};

// Points sit row-major on a 3 x 3 grid with steps w = 50 and h = 135. The pixels one short of the
// far edges show the values of points 2, 6 and 8, while x = R stays white.
TEST_F(LayoutFill, NinePointsFillTheGrid) {
    Fill(9, {1, 100, 10000, 20, 500, 1, 1, 1, 10000});
    const int L = P.L, T = P.T, w = 50, h = 135;
    EXPECT_EQ(At(L, T), Of(1));
    EXPECT_EQ(At(L + w, T), Of(100));
    EXPECT_EQ(At(L, T + h), Of(20));
    EXPECT_EQ(At(L + w, T + h), Of(500));
    EXPECT_EQ(At(L + 2 * w - 1, T), Of(10000));             // next to point 2
    EXPECT_EQ(At(L + 2 * w - 1, T + 2 * h - 1), Of(10000)); // next to point 8
    EXPECT_EQ(At(L, T + 2 * h - 1), Of(1));                 // next to point 6
    EXPECT_EQ(At(L - 1, T), White);
    EXPECT_EQ(At(L, T - 1), White);
    EXPECT_EQ(At(L + 2 * w, T + 5), White); // the grid ends one pixel short of R
}

TEST_F(LayoutFill, FourPointsFillAZigZagBand) {
    Fill(4, {10000, 100, 500, 1});
    // H3 = 270 / 3 = 90. Points alternate right, left, right, left at heights 0, 90, 180 and 270,
    // so the two corners off the zigzag stay white.
    const int L = P.L, T = P.T, R = P.R, B = P.B, H3 = 90;
    EXPECT_EQ(At(R, T), Of(10000));                     // point 0, top right
    EXPECT_EQ(At(L, T + H3), Of(100));                  // point 1, left at a third
    EXPECT_EQ(At(R, T + 2 * H3), Of(500));              // point 2, right at two thirds
    EXPECT_EQ(At(L, B), Of(1));                         // point 3, bottom left
    EXPECT_EQ(At(L + 2, T + 2), White);                 // upper-left corner stays white
    EXPECT_EQ(At(R - 2, B - 2), White);                 // lower-right corner stays white
    EXPECT_NE(At((L + R) / 2, T + H3 + H3 / 2), White); // the band's middle
}

TEST_F(LayoutFill, SixPointsFillTwoColumns) {
    // Points 0 to 2 run down the right column and 3 to 5 continue in the left one. This leaves the
    // top-left corner and the area right of xB white.
    Fill(6, {10000, 500, 20, 100, 1, 5});
    const int xA = 65, xB = 135;            // L + 0.15 * 100, L + 0.85 * 100
    const int yA = 10 + 106, yB = 10 + 164; // T + round(0.393 * 270), T + round(0.607 * 270)
    EXPECT_EQ(At(xB, P.T), Of(10000));      // point 0
    EXPECT_EQ(At(xB, yA), Of(500));         // point 1
    EXPECT_EQ(At(xB, yB), Of(20));          // point 2
    EXPECT_EQ(At(xA, yA), Of(100));         // point 3
    EXPECT_EQ(At(xA, yB), Of(1));           // point 4
    EXPECT_EQ(At(xA, P.B), Of(5));          // point 5
    EXPECT_EQ(At(P.L, P.T), White);
    EXPECT_EQ(At(xB + 2, P.T + 2), White);
    EXPECT_EQ(At(xA - 1, P.B), White);
}

TEST_F(LayoutFill, OtherCountsAndDegenerateShapesFillNothing) {
    // Counts other than 4, 6 and 9 fill nothing. A plan with no area fills nothing for any count.
    // Both cases leave every pixel white.
    Fill(5, {1, 1, 1, 1, 1});
    Fill(10, {1, 1, 1, 1, 1});
    P = {50, 10, 50, 10}; // no area at all
    Fill(4, {1, 1, 1, 1});
    Fill(6, {1, 1, 1, 1, 1, 1});
    Fill(9, {1, 1, 1, 1, 1, 1, 1, 1, 1});
    for (uint32_t px : pixels) ASSERT_EQ(px, White);
}

TEST_F(LayoutFill, FillsOutsideTheRasterAreDropped) {
    // The raster sits inside a larger buffer whose margins must stay as they are.
    constexpr uint32_t Guard = 0x12345678;
    // Four rows of guard sit before and after the raster. A plan far larger than the raster must
    // be clipped to it for every layout and for the legend.
    constexpr size_t Margin = W * 4;
    std::vector<uint32_t> buffer(Margin + W * H + Margin, Guard);
    std::fill(buffer.begin() + Margin, buffer.end() - Margin, White);
    TMPRaster inner{buffer.data() + Margin, W, H, W};
    const TMPPlan huge{-500, -400, 700, 900};
    for (int n : {4, 6, 9}) {
        FillLayout(inner, scale, huge, n, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
        EXPECT_NE(buffer[Margin + W * H / 2], White) << n; // the visible part is filled
    }
    std::fill(buffer.begin() + Margin, buffer.end() - Margin, White);
    FillLegend(inner, scale, {-10, -10, 500, 500}, 20, 100, 500);
    EXPECT_NE(buffer[Margin], White);                 // the legend reaches the first row
    EXPECT_NE(buffer[Margin + W * H - 1], White);     // and the last
    for (size_t i = 0; i < Margin; ++i) {
        ASSERT_EQ(buffer[i], Guard) << i;
        ASSERT_EQ(buffer[buffer.size() - 1 - i], Guard) << i;
    }
}

TEST_F(LayoutFill, LegendRunsFromJAtTheTopToATenthOfT1AtTheBottom) {
    // The box is 280 high, so Q = 70 and the bands meet at rows 80, 150 and 220, where the colours
    // of 500, 100 and 20 appear. The bottom row nears 2, a tenth of 20, and x = 159 to the left of
    // the box stays white.
    const TMPPlan box{160, 10, 200, 290}; // Q = 70
    FillLegend(raster, scale, box, 20, 100, 500);
    EXPECT_EQ(At(170, 10), Of(2500));     // J
    EXPECT_EQ(At(199, 10 + 70), Of(500)); // t3 at the top of band 1
    EXPECT_EQ(At(170, 10 + 140), Of(100));
    EXPECT_EQ(At(170, 10 + 210), Of(20));
    EXPECT_EQ(At(170, 289), Of(2)); // towards t1 / 10
    EXPECT_EQ(At(159, 100), White);
}

} // namespace
} // namespace dz
