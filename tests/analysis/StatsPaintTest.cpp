/*
 * Tests the statistics block of one channel. StatsBlockRows gives the label and value texts with
 * their row numbers. DrawStats paints those rows and a strip in the channel's colour, with the
 * histogram area below. The bars are coloured by unit thresholds, and marker lines appear for
 * shown channels. Paint draws channel 0 into a fixed rectangle on dark grey and works out where
 * the histogram area should lie from the row count and font height, so single pixels can be
 * checked.
 */
#include "analysis/StatsPaint.h"
#include "AnalysisFixtures.h"
#include "analysis/Stats.h"
#include "analysis/StatsBlock.h"
#include "base/Language.h"
#include "support/LanguageScope.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace dz;
using namespace dz::testing;

namespace {

// Background colour of the histogram area.
const QColor kArea(0xAA, 0xFF, 0xFF);

struct Block {
    QImage image;
    int L, R, T, Bt; // histogram area as drawn
};

// Draws channel 0 of rec into a 300 x 400 picture at (10, 20).
Block Paint(TRecording& rec, bool shown) {
    rec.ChannelShown[0] = shown;
    Block b{QImage(320, 440, QImage::Format_RGB32), 0, 0, 0, 0};
    // Dark grey marks every pixel DrawStats leaves untouched.
    b.image.fill(Qt::darkGray);
    const QRect rect(10, 20, 300, 400);
    QPainter p(&b.image);
    DrawStats(p, rect, rec, 0, FormatSettings::English());
    const int H = QFontMetrics(p.font()).height();
    // The area starts 30 pixels right of the rectangle's left edge and ends 4 left of its right
    // edge at 310. It begins 4 pixels below the last text row and ends 4 above the bottom at 420.
    b.L = 10 + 30;
    b.R = 310 - 4;
    b.T = 20 + StatsBlockRowCount(*rec.Channels[0]) * H + 4;
    b.Bt = 420 - 4;
    return b;
}

TRecording WithChannel(char unit, std::vector<float> values) {
    TRecording rec = MakeRecording(static_cast<int>(values.size()));
    // The drawing takes the colour's low byte as red, so 0x00336699 is painted as RGB 99, 66, 33.
    AddChannel(rec, "K", unit, std::move(values)).Color = 0x00336699;
    makestats(rec, true, 100);
    return rec;
}

// 4001 samples spread evenly from 0 to hi, so each of at most 399 bins gets samples.
std::vector<float> Uniform(float hi) {
    std::vector<float> v;
    for (int i = 0; i <= 4000; ++i) v.push_back(hi * float(i) / 4000.0f);
    return v;
}

} // namespace

TEST(StatsBlock, RowTexts) {
    // English labels with German number format: language and number format are set separately.
    const test::LanguageScope language(LangEnglish);
    TChannel k("K", 'E');
    k.Stats.Min = 1;
    k.Stats.Max = 5;
    k.Stats.Mean = 2.5;
    k.Stats.StdDev = 0.125;
    k.Stats.P95 = 2.5;
    k.Stats.BinWidth = 0.5;
    k.Stats.EdgesPerHour = 12.25;
    k.Stats.PeakMean = -1;
    k.StatParams.KritArt = kritSlope;
    k.StatParams.KritWert = 5000;
    auto rows = StatsBlockRows(k, FormatSettings::German());
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[0].Label, "Minimum:");
    EXPECT_EQ(rows[0].Value, "1,00 V/m");
    // 0.125 shown with two decimals becomes 0,13.
    EXPECT_EQ(rows[3].Value, "0,13 V/m");
    // The percentile carries its bin width as a spread while it lies below ten bin widths.
    EXPECT_EQ(rows[4].Value, "2,50 V/m (+-0,5)");
    EXPECT_EQ(rows[5].Value, "12,3 /h");
    EXPECT_EQ(rows[6].Label, "Slope:");
    EXPECT_EQ(rows[6].Value, "5000,00 V/m/s");
    // A peak mean of -1 leaves out the peak row, giving seven rows.
    EXPECT_EQ(StatsBlockRowCount(k), 7);

    k.Stats.P95 = 5.0; // not below ten bin widths
    k.StatParams.KritArt = kritRelativeRise;
    k.StatParams.KritWert = 2;
    k.Stats.PeakMean = 7;
    rows = StatsBlockRows(k, FormatSettings::English());
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows[4].Value, "5.00 V/m");
    // A relative rise is a factor without unit, shown with one decimal.
    EXPECT_EQ(rows[6].Value, "2.0");
    EXPECT_EQ(rows[7].Row, 7);
    EXPECT_EQ(rows[7].Label, "average of peaks:");
    EXPECT_EQ(StatsBlockRowCount(k), 8);

    k.StatParams.KritArt = 4; // no criterion row; the peak row keeps its place
    rows = StatsBlockRows(k, FormatSettings::English());
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[6].Row, 7);
}

// A negative index, an index past the end, or a single-sample recording draws no statistics. The
// expected picture is black near both upper corners and white between them.
TEST(DrawStats, CrossForAMissingChannel) {
    TRecording rec = MakeRecording(5);
    AddChannel(rec, "K", 'E', {1, 2, 3, 4, 5});
    TRecording single = MakeRecording(1);
    AddChannel(single, "K", 'E', {1});
    struct Case {
        TRecording* rec;
        int index;
    } cases[] = {{&rec, 1}, {&rec, -1}, {&single, 0}};
    for (const auto& c : cases) {
        QImage img(100, 100, QImage::Format_RGB32);
        img.fill(Qt::darkGray);
        {
            QPainter p(&img);
            DrawStats(p, img.rect(), *c.rec, c.index, FormatSettings::English());
        }
        EXPECT_EQ(img.pixelColor(10, 10), QColor(Qt::black));
        EXPECT_EQ(img.pixelColor(89, 10), QColor(Qt::black));
        EXPECT_EQ(img.pixelColor(50, 10), QColor(Qt::white));
    }
}

TEST(DrawStats, StripAreaAndThresholdColours) {
    TRecording rec = WithChannel('B', Uniform(1000)); // nT: 20, 100, 500
    Block b = Paint(rec, false);
    // Top left, the strip in the channel's colour.
    EXPECT_EQ(b.image.pixelColor(15, 30), QColor(0x99, 0x66, 0x33)); // $00336699
    EXPECT_EQ(b.image.pixelColor(b.L + 5, b.T), kArea);
    EXPECT_EQ(b.image.pixelColor(b.L + 5, b.T - 1), QColor(Qt::black)); // outline
    // The picture is white just left of the area.
    EXPECT_EQ(b.image.pixelColor(b.L - 2, b.T + 5), QColor(Qt::white));

    const int W = b.R - b.L + 1;
    // Values 0 to 1000 run across the area's width.
    auto columnOf = [&](double v) { return b.L + int(v / 1000.0 * W); };
    // Each bar's colour follows the band its value falls in: 10 green, 60 yellow, 300 red, 800
    // magenta.
    struct Case {
        double value;
        QColor color;
    } cases[] = {{10, QColor(0, 255, 0)},
                 {60, QColor(255, 255, 0)},
                 {300, QColor(255, 0, 0)},
                 {800, QColor(255, 0, 255)}};
    for (const auto& c : cases)
        EXPECT_EQ(b.image.pixelColor(columnOf(c.value), b.Bt - 2), c.color) << c.value;
}

TEST(DrawStats, UnitWithoutThresholdsDrawsBlue) {
    TRecording rec = WithChannel('f', Uniform(50));
    Block b = Paint(rec, false);
    // A unit without thresholds draws all bars blue.
    for (int x : {b.L + 2, (b.L + b.R) / 2, b.R - 2})
        EXPECT_EQ(b.image.pixelColor(x, b.Bt - 2), QColor(0, 0, 255));
}

TEST(DrawStats, MarkersOnlyForShownChannels) {
    std::vector<float> v(50, -10.0f);
    v.insert(v.end(), 50, 10.0f);
    TRecording rec = WithChannel('E', v);
    // Half the samples at -10 and half at 10 put both 0 and the mean at the middle of the range.
    const int middle = (Paint(rec, false).L + Paint(rec, false).R) / 2;
    auto blackInColumn = [](const Block& b, int x) {
        int n = 0;
        for (int y = b.T + 20; y < b.Bt - 5; ++y) n += b.image.pixelColor(x, y) == QColor(Qt::black);
        return n;
    };
    Block hidden = Paint(rec, false);
    EXPECT_EQ(blackInColumn(hidden, middle), 0);
    Block shown = Paint(rec, true);
    int best = 0;
    // The line may land one pixel either side of the computed middle.
    for (int x = middle - 1; x <= middle + 1; ++x) best = std::max(best, blackInColumn(shown, x));
    EXPECT_EQ(best, shown.Bt - 5 - (shown.T + 20)); // the solid line of 0 and the mean
}

TEST(DrawStats, FlatRangeDrawsNoBars) {
    // Twenty equal samples form a flat range, so the statistics stay incomplete.
    TRecording rec = WithChannel('E', std::vector<float>(20, 3.0f));
    ASSERT_FALSE(rec.Channels[0]->StatsOK);
    Block b = Paint(rec, true);
    // Every seventh column along the bottom shows the bare area.
    for (int x = b.L; x < b.R; x += 7) EXPECT_EQ(b.image.pixelColor(x, b.Bt - 2), kArea) << x;
}

TEST(DrawStats, PeakRowMovesTheArea) {
    // 0, 10 rises: edges with peaks, so the block has the row of the average of peaks.
    TRecording rec = WithChannel('E', {0, 10, 0, 10, 0, 10, 0, 10, 0});
    ASSERT_GT(rec.Channels[0]->Stats.PeakMean, 0);
    Block b = Paint(rec, false);
    EXPECT_EQ(b.image.pixelColor(b.L + 5, b.T), kArea);
    EXPECT_EQ(b.image.pixelColor(b.L + 5, b.T - 1), QColor(Qt::black));
    // b.T already counts the peak row, and the pixels a little above the outline are no longer
    // area.
    EXPECT_NE(b.image.pixelColor(b.L + 5, b.T - 4), kArea);
}
