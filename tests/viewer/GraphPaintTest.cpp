#include "viewer/GraphPaint.h"
#include "analysis/Stats.h"
#include "base/DateTime.h"
#include "base/FormatSettings.h"
#include "recording/Recording.h"
#include "viewer/GraphAnnotations.h"
#include "viewer/GraphAxes.h"
#include "viewer/StatusPaint.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace dz;

namespace {

constexpr int kW = 400, kH = 300;
const QColor kRed(0xFF, 0, 0);

// A recording of one E channel (red) with the given values, one sample per second.
std::unique_ptr<TRecording> MakeRecording(const std::vector<float>& values, int channels = 1) {
    auto rec = std::make_unique<TRecording>();
    rec->InitDefaultColors(1);
    for (size_t i = 0; i < values.size(); ++i)
        rec->Times.push_back(EncodeDateTime(2012, 3, 1, 10, 0, 0, 0) + static_cast<double>(i) * OneSecond);
    for (int c = 0; c < channels; ++c) {
        auto k = std::make_unique<TChannel>("K" + std::to_string(c), 'E');
        k->Values.assign(values.begin(), values.end());
        k->Invalid.assign(values.size(), 0);
        k->Color = rec->DefaultColors[static_cast<size_t>(c)];
        rec->Channels.push_back(std::move(k));
        rec->ChannelShown[static_cast<size_t>(c)] = true;
    }
    rec->ViewStart = 0;
    rec->ViewEnd = static_cast<int32_t>(values.size()) - 1;
    rec->SelectedChannel = 0;
    return rec;
}

struct Picture {
    QImage img{kW, kH, QImage::Format_RGB32};
    GraphResult result;
    QColor At(int x, int y) const { return img.pixelColor(x, y); }
};

Picture Paint(TRecording& rec, int manualTop = 10, bool edges = false, bool white = true) {
    Picture pic;
    pic.img.fill(Qt::gray);
    QPainter p(&pic.img);
    GraphState s;
    s.Rec = &rec;
    s.ManualTop = manualTop;
    s.Screen = true;
    s.Edges = edges;
    s.WhiteBackground = white;
    s.Fs = FormatSettings::German();
    pic.result = PaintGraph(p, QRect(0, 0, kW, kH), s);
    static int dumpNo = 0;
    if (qEnvironmentVariableIsSet("DZ_DUMP")) pic.img.save(QString("/tmp/vw/t%1.png").arg(dumpNo++));
    return pic;
}

// Rows where the column x has the colour c.
std::vector<int> RowsWithColour(const Picture& pic, int x, const QColor& c) {
    std::vector<int> rows;
    for (int y = 0; y < kH; ++y)
        if (pic.At(x, y) == c) rows.push_back(y);
    return rows;
}

} // namespace

TEST(PaintGraph, EmptyStateCross) {
    TRecording rec; // no samples, view 0..-1
    Picture pic = Paint(rec);
    EXPECT_FALSE(pic.result.Drawn);
    EXPECT_EQ(pic.At(200, 150), QColor(Qt::black));
    EXPECT_EQ(pic.At(kW - 200, 150), QColor(Qt::black));
    EXPECT_EQ(pic.At(20, 150), QColor(Qt::white));
}

TEST(PaintGraph, GapHasNoJoiningLine) {
    auto rec = MakeRecording({5, 5, 5});
    Picture whole = Paint(*rec);
    const int y = whole.result.Plot.bottom() + 1 - (whole.result.Plot.height() / 2 + 1);
    // Without a gap the two samples are joined straight through the middle column.
    EXPECT_EQ(whole.At(100, y), kRed);
    rec->Channels[0]->Invalid[1] = 1;
    Picture gap = Paint(*rec);
    EXPECT_TRUE(RowsWithColour(gap, 100, kRed).empty());
    EXPECT_TRUE(RowsWithColour(gap, 300, kRed).empty());
    // The samples on both sides keep their dots.
    EXPECT_FALSE(RowsWithColour(gap, kW - 2, kRed).empty());
}

TEST(PaintGraph, ClippedValuesAtTheTop) {
    // 1e30 against a top of 1 must not wrap around to the bottom.
    auto rec = MakeRecording({1000, 1000, 1e30f, 0.5f});
    Picture pic = Paint(*rec, 1);
    const int top = pic.result.Plot.top();
    // Clipped neighbours are neither joined along the top edge nor dotted there...
    EXPECT_TRUE(RowsWithColour(pic, 66, kRed).empty());
    EXPECT_TRUE(RowsWithColour(pic, 133, kRed).empty());
    EXPECT_TRUE(RowsWithColour(pic, 200, kRed).empty());
    // ...the line down to the last sample leaves the top edge where sample 2 lies.
    std::vector<int> rows = RowsWithColour(pic, 270, kRed);
    ASSERT_FALSE(rows.empty());
    EXPECT_LE(rows.front(), top + 4);
    EXPECT_LT(rows.back(), top + 12);
    // A negative value is drawn at the height of its magnitude.
    auto neg = MakeRecording({-5, -5, -5});
    Picture n = Paint(*neg);
    const int y = n.result.Plot.bottom() + 1 - (n.result.Plot.height() / 2 + 1);
    EXPECT_EQ(n.At(100, y), kRed);
}

TEST(PaintGraph, CommentsAtTheViewEndsAreNotDrawn) {
    auto rec = MakeRecording({1, 2, 3, 4, 5});
    rec->ViewStart = 1;
    rec->ViewEnd = 3;
    for (int idx : {1, 2, 3}) rec->Comments.push_back({"CMark", TRect{}, idx});
    rec->Comments.push_back({"Xnot drawn", TRect{}, 2});
    Picture pic = Paint(*rec);
    const std::vector<TRect>& boxes = pic.result.CommentBoxes;
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[0], TRect{});
    EXPECT_EQ(boxes[2], TRect{});
    EXPECT_EQ(boxes[3], TRect{});
    const TRect b = boxes[1];
    ASSERT_NE(b, TRect{});
    EXPECT_NEAR((b.Left + b.Right) / 2, kW / 2, 2);
    EXPECT_EQ(b.Top, pic.result.Plot.top() + 6);
    EXPECT_EQ(pic.At(b.Left, (b.Top + b.Bottom) / 2), QColor(Qt::black)); // frame
    EXPECT_EQ(pic.At(b.Left + 2, b.Top + 2), QColor(Qt::white));
}

// A comment every sample: the labels move down instead of covering each other or the legend.
TEST(PaintGraph, CrowdedCommentLabelsDoNotOverlap) {
    auto rec = MakeRecording(std::vector<float>(40, 1.0f));
    for (int idx = 1; idx < 39; ++idx)
        rec->Comments.push_back({"CLabel " + std::to_string(idx), TRect{}, idx});
    Picture pic = Paint(*rec);
    const std::vector<TRect>& boxes = pic.result.CommentBoxes;
    int moved = 0, marks = 0;
    for (size_t i = 0; i < boxes.size(); ++i) {
        ASSERT_NE(boxes[i], TRect{}) << i;
        const bool mark = boxes[i].Right - boxes[i].Left == 8;
        marks += mark ? 1 : 0;
        moved += boxes[i].Top > pic.result.Plot.top() + 6 ? 1 : 0;
        for (size_t j = 0; j < i && !mark; ++j) {
            const TRect& o = boxes[j];
            if (o.Right - o.Left == 8) continue;
            const bool apart = boxes[i].Right <= o.Left || o.Right <= boxes[i].Left ||
                               boxes[i].Bottom + 5 <= o.Top || o.Bottom + 5 <= boxes[i].Top;
            EXPECT_TRUE(apart) << i << " and " << j;
        }
    }
    EXPECT_GT(moved, 0);
    EXPECT_GT(marks, 0);
    // The legend keeps its frame: its top right corner is not painted over.
    EXPECT_EQ(pic.At(pic.result.Plot.right() - 4, pic.result.Plot.top() + 4), QColor(Qt::black));
}

// A label shows the first 255 bytes of a line with an ellipsis, however long the comment: its box
// stays the size of what it shows.
TEST(PaintGraph, AHugeCommentShowsABoundedLabel) {
    auto rec = MakeRecording({1, 2, 3});
    rec->Comments.push_back({"C" + std::string(200000, 'x'), TRect{}, 1});
    const Picture pic = Paint(*rec);
    const TRect b = pic.result.CommentBoxes[0];
    const QFontMetrics fm(QGuiApplication::font());
    const int most = fm.horizontalAdvance(QString(255, 'x') + QChar(0x2026)) + 8;
    EXPECT_LE(b.Right - b.Left, most + 1);
    EXPECT_GE(b.Right - b.Left, most - 1);
    EXPECT_EQ(b.Bottom - b.Top, fm.height() + 8);
}

// Texts from the log are drawn with their letters in the order they stand: a right-to-left
// override in a channel name, the title or a comment turns nothing around.
TEST(PaintGraph, DirectionOverridesFromTheLogAreNotObeyed) {
    auto plain = MakeRecording({1, 2, 3});
    auto odd = MakeRecording({1, 2, 3});
    const std::string rlo = "\xE2\x80\xAE", pdf = "\xE2\x80\xAC";
    plain->Channels[0]->Name = plain->Title = "stressed";
    plain->Comments.push_back({"Cstressed", TRect{}, 1});
    odd->Channels[0]->Name = rlo + "stressed";
    odd->Title = "stres" + rlo + "sed" + pdf;
    odd->Comments.push_back({"C" + rlo + "stressed", TRect{}, 1});
    EXPECT_EQ(Paint(*odd).img, Paint(*plain).img);
}

TEST(PaintGraph, ThreeTitleLinesBelowThePlot) {
    auto rec = MakeRecording({1, 2, 3});
    Picture plain = Paint(*rec);
    rec->Title = "Room,\"North wall\",Third";
    Picture titled = Paint(*rec);
    const int h = QFontMetrics(QGuiApplication::font()).height();
    EXPECT_EQ(plain.result.Plot.height() - titled.result.Plot.height(), 3 * h);
    // The band is white with dark text centred under the plot.
    const int bandTop = titled.result.Plot.bottom() + 1;
    int left = kW, right = -1;
    for (int y = bandTop; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if (titled.At(x, y).lightness() < 100) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_LT(left, right);
    EXPECT_NEAR((left + right) / 2, kW / 2, 4);
    EXPECT_EQ(titled.At(2, kH - 1), QColor(Qt::white));
}

TEST(PaintGraph, BandsAndWhiteBackground) {
    QImage img(100, 200, QImage::Format_RGB32);
    img.fill(Qt::gray);
    {
        QPainter p(&img);
        PaintBands(p, 'E', QRect(0, 0, 100, 200), 20, 0); // limits 0.3, 1.5, 10 of 20
    }
    EXPECT_EQ(img.pixelColor(50, 199), ColorOf(BandColors[0]));
    EXPECT_EQ(img.pixelColor(50, 190), ColorOf(BandColors[1]));
    EXPECT_EQ(img.pixelColor(50, 150), ColorOf(BandColors[2]));
    EXPECT_EQ(img.pixelColor(50, 99), ColorOf(BandColors[3]));
    EXPECT_EQ(img.pixelColor(50, 0), ColorOf(BandColors[3]));
    {
        QPainter p(&img);
        PaintBands(p, 'f', QRect(0, 0, 100, 200), 20, 0); // no limits: white
    }
    EXPECT_EQ(img.pixelColor(50, 100), QColor(Qt::white));

    auto rec = MakeRecording({0, 0, 0});
    const int y = 300 - 6 * 10 - 3; // between two grid lines, above the time labels
    EXPECT_EQ(Paint(*rec, 20, false, false).At(150, y - 40), ColorOf(BandColors[2]));
    EXPECT_EQ(Paint(*rec, 20, false, true).At(150, y - 40), QColor(Qt::white));
}

TEST(PaintGraph, EdgeStripRowsPerChannel) {
    auto rec = MakeRecording({1, 2, 3}, 3);
    rec->Channels[1]->Stats.EdgeMarks = {0, 0, 1, 0, 0};
    Picture pic = Paint(*rec, 10, true);
    EXPECT_EQ(pic.result.Plot.top(), 21);
    // Channel 1's mark sits in its own 7-pixel row; the other rows stay white.
    const int x = static_cast<int>(std::lround(1.0 / 4 * kW));
    EXPECT_EQ(pic.At(x, 7), ColorOf(rec->Channels[1]->Color));
    EXPECT_EQ(pic.At(x, 13), ColorOf(rec->Channels[1]->Color));
    EXPECT_EQ(pic.At(x, 3), QColor(Qt::white));
    EXPECT_EQ(pic.At(x, 17), QColor(Qt::white));
}

// E-Feld at 0.15 V/m beside B-Feld at 90 nT. On one axis E-Feld is a flat line at the bottom and
// its bands, read against the nT scale, turn the plot pink. Each unit gets its own pane instead.
TEST(PaintGraph, TwoUnitsGiveTwoPanesWithTheirOwnScalesAndBands) {
    auto rec = MakeRecording({0.15f, 0.15f, 0.15f}, 2);
    TChannel& b = *rec->Channels[1];
    b.SetUnitCode('B');
    b.Values = {90, 90, 90};
    makestats(*rec, false, kW);
    const QColor eColour = ColorOf(rec->Channels[0]->Color), bColour = ColorOf(b.Color);
    auto paint = [&](bool panes) {
        Picture pic;
        pic.img.fill(Qt::gray);
        QPainter p(&pic.img);
        GraphState s;
        s.Rec = rec.get();
        s.FitToData = true;
        s.PanePerUnit = panes;
        s.Fs = FormatSettings::German();
        pic.result = PaintGraph(p, QRect(0, 0, kW, kH), s);
        return pic;
    };
    // The colours of column x from row top to bottom (exclusive).
    auto coloursIn = [](const Picture& pic, int x, int top, int bottom) {
        std::vector<QRgb> c;
        for (int y = top; y < bottom; ++y) c.push_back(pic.img.pixel(x, y));
        return c;
    };
    auto has = [](const std::vector<QRgb>& c, TColor band) {
        return std::find(c.begin(), c.end(), ColorOf(band).rgb()) != c.end();
    };
    auto nearRow = [](const std::vector<int>& rows, int y) {
        return std::any_of(rows.begin(), rows.end(), [&](int r) { return std::abs(r - y) <= 1; });
    };

    const Picture split = paint(true);
    const std::vector<GraphPane>& panes = split.result.Panes.Panes;
    ASSERT_EQ(panes.size(), 2u);
    EXPECT_DOUBLE_EQ(panes[0].YTop, 0.2);
    EXPECT_DOUBLE_EQ(panes[1].YTop, 100);
    EXPECT_EQ(panes[0].Top, split.result.Plot.top());
    EXPECT_EQ(panes[1].Bottom, split.result.Plot.bottom() + 1);
    // Each curve at its value in its own pane's scale: E-Feld three quarters up, B-Feld at nine
    // tenths.
    EXPECT_TRUE(nearRow(RowsWithColour(split, 200, eColour), panes[0].YOfValue(0.15)));
    EXPECT_TRUE(nearRow(RowsWithColour(split, 200, bColour), panes[1].YOfValue(90)));
    for (int y : RowsWithColour(split, 200, eColour)) EXPECT_LT(y, panes[0].Bottom + 2);
    // Low E-Feld is green all over its pane; B-Feld shows green below 20 nT and yellow above.
    const auto top = coloursIn(split, 150, panes[0].Top, panes[0].Bottom);
    EXPECT_TRUE(has(top, BandColors[0]));
    EXPECT_FALSE(has(top, BandColors[1]) || has(top, BandColors[2]) || has(top, BandColors[3]));
    const auto bottom = coloursIn(split, 150, panes[1].Top, panes[1].Bottom);
    EXPECT_TRUE(has(bottom, BandColors[0]) && has(bottom, BandColors[1]));
    EXPECT_FALSE(has(bottom, BandColors[2]) || has(bottom, BandColors[3]));

    // Switched off: one axis and no bands at all, since not every channel has E-Feld's unit.
    const Picture one = paint(false);
    ASSERT_EQ(one.result.Panes.Panes.size(), 1u);
    EXPECT_EQ(one.result.YTop, 100);
    const auto all = coloursIn(one, 150, one.result.Plot.top(), one.result.Plot.bottom());
    for (const TColor band : BandColors) EXPECT_FALSE(has(all, band));

    // With one unit shown the panes change nothing.
    rec->ChannelShown[1] = false;
    makestats(*rec, false, kW);
    EXPECT_EQ(paint(true).img, paint(false).img);
}

TEST(DrawAudioNote, NarrowBoxIsWidened) {
    TAudioNote note;
    note.FileName = "/x/note.wav";
    note.StartTime = 1;
    note.EndTime = 2;
    QImage img(200, 100, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    const TRect box = DrawAudioNote(p, note, QRect(100, 20, 5, 20), 1, 2, true, QColor(0xEF, 0xEF, 0xEF));
    EXPECT_EQ(box.Right, 100 + 20 - 1);
    EXPECT_LT(box.Left, 100 - 15); // the play button in front of the box
}

TEST(StatusStrip, ChipsAndEmptyStates) {
    FormatSettings de = FormatSettings::German();
    EXPECT_EQ(StatusChipText("E", 1234.6, "V/m", de), "E: 1235V/m");
    EXPECT_EQ(StatusChipText("E", 0.25, "V/m", de), "E: 0,250V/m");

    auto rec = MakeRecording({1, 2, 3}, 3);
    rec->ChannelShown[1] = false;
    QImage img(600, 21, QImage::Format_RGB32);
    auto paint = [&](int mouseIndex) {
        img.fill(Qt::black);
        QPainter p(&img);
        StatusState s;
        s.Rec = rec.get();
        s.MouseIndex = mouseIndex;
        s.Fs = de;
        PaintStatusBox(p, img.rect(), s);
    };
    auto columnsWith = [&](const QColor& c) {
        int n = 0;
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, 20) == c) ++n;
        return n;
    };
    paint(7); // beyond the recording: plain strip
    EXPECT_EQ(columnsWith(QColor(0xEF, 0xEF, 0xEF)), 600);
    paint(1);
    // Chips of channels 0 and 2 only, in their colours, with no gap for the hidden one.
    int red = columnsWith(ColorOf(rec->Channels[0]->Color));
    int green = columnsWith(ColorOf(rec->Channels[2]->Color));
    EXPECT_GT(red, 20);
    EXPECT_GT(green, 20);
    EXPECT_EQ(columnsWith(ColorOf(rec->Channels[1]->Color)), 0);
    int lastRed = 0, firstGreen = 600;
    for (int x = 0; x < 600; ++x) {
        if (img.pixelColor(x, 20) == ColorOf(rec->Channels[0]->Color)) lastRed = x;
        if (img.pixelColor(x, 20) == ColorOf(rec->Channels[2]->Color)) firstGreen = std::min(firstGreen, x);
    }
    EXPECT_EQ(firstGreen - lastRed, 3); // chips 2 pixels apart
}
