// The rendered picture: fills, figures, labels and legend at known places, the fallback without
// thresholds, and the cache.
#include "mpm/MultiPointPaint.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <algorithm>

namespace dz {
namespace {

constexpr int kSize = 350;
constexpr QRgb kWhite = 0xFFFFFFFF;
const QRgb kDarkGreen = PixelOf(0x007F00);
const QRgb kBrown = qRgb(0x90, 0x70, 0x00);

TMPDataSet MakeSet(int points, std::array<double, 10> values, char unit = 'B') {
    TMPDataSet ds;
    for (int k = 0; k < 10; ++k) ds.SetValue(k, values[static_cast<size_t>(k)]);
    ds.PointCount = points;
    ds.UnitCode = unit;
    SetThresholdsOfUnit(ds, unit);
    return ds;
}

QImage Render(TMPDataSet& ds, int w = kSize, int h = kSize) {
    RenderMPPicture(ds, w, h, '.');
    return CacheImage(ds);
}

QRgb At(const QImage& img, int x, int y) {
    return img.pixel(x, y) | 0xFF000000;
}

// Black text, also where it is smoothed into the colour under it.
bool IsDark(QRgb c) {
    return std::max({qRed(c), qGreen(c), qBlue(c)}) < 90;
}

// Counts pixels of a rectangle that satisfy pred.
template <class Pred> int Count(const QImage& img, QRect r, Pred pred) {
    int n = 0;
    r = r.intersected(img.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (pred(At(img, x, y))) ++n;
    return n;
}

// The value of every point is written near its place, in a white box with dark text and no fill
// colour, and no two boxes overlap.
void ExpectLabels(const QImage& img, const TMPDataSet& ds, const char* what) {
    const TMPPlan P = PicturePlan(kSize, kSize);
    const std::vector<TMPLabelPlace> places = LabelPlaces(ds.PointCount);
    const std::vector<QRect> boxes = ValueLabelBoxes(ds, kSize, kSize, '.');
    ASSERT_EQ(boxes.size(), places.size()) << what;
    for (size_t k = 0; k < boxes.size(); ++k) {
        const QPoint place(P.L + qRound(places[k].fx * (P.R - P.L)),
                           P.T + qRound(places[k].fy * (P.B - P.T)));
        EXPECT_LE((boxes[k].center() - place).manhattanLength(), boxes[k].width() + boxes[k].height())
            << what << k;
        EXPECT_GT(Count(img, boxes[k], IsDark), 5) << what << k;
        EXPECT_EQ(Count(img, boxes[k], [](QRgb c) { return c == kDarkGreen; }), 0) << what << k;
        for (size_t j = k + 1; j < boxes.size(); ++j)
            EXPECT_FALSE(boxes[k].intersects(boxes[j])) << what << k << j;
    }
}

void ExpectLegend(const QImage& img) {
    const TMPPlan box = LegendBox(kSize, kSize);
    EXPECT_EQ(At(img, box.L + 2, box.T), PixelOf(0xFF007F)); // J at the top
    EXPECT_EQ(At(img, box.R - 2, box.B - 3), kDarkGreen);    // towards t1/10 at the bottom
    // The three threshold texts stand right of the bar, at the borders of the bands, inside the
    // picture; the bar itself carries no text.
    const int Q = (box.B - box.T) / 4;
    EXPECT_LT(box.R + 30, kSize);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_GT(Count(img, QRect(box.R + 2, box.T + k * Q - 4, kSize - box.R - 2, 9), IsDark), 3)
            << "legend text " << k;
        EXPECT_EQ(Count(img, QRect(box.L, box.T + k * Q - 4, box.R - box.L, 9), IsDark), 0) << "bar " << k;
    }
    EXPECT_EQ(At(img, box.L - 3, (box.T + box.B) / 2 + 30), kWhite);
}

TEST(MPPicture, NinePointsColourTheWholePlan) {
    TMPDataSet ds = MakeSet(9, {5, 5, 5, 5, 5, 5, 5, 5, 3000});
    const QImage img = Render(ds);
    const TMPPlan P = PicturePlan(kSize, kSize);
    const int w = (P.R - P.L) / 2, h = (P.B - P.T) / 2;
    EXPECT_EQ(At(img, P.L + w / 2, P.T + h / 2), kDarkGreen);  // all four corners at 5
    const QRgb br = At(img, P.L + w + w / 2, P.T + h + h / 2); // towards point 8 at 3000
    EXPECT_EQ(qGreen(br), 0);
    EXPECT_GE(qBlue(br), 0x7F);
    EXPECT_EQ(At(img, P.L - 2, P.T + h / 2), kWhite);
    EXPECT_EQ(At(img, P.L + w / 2, P.T - 2), kWhite);
    ExpectLabels(img, ds, "9 points");
    ExpectLegend(img);
}

TEST(MPPicture, FourPointsShowABandAndASeatedPerson) {
    TMPDataSet ds = MakeSet(4, {5, 5, 5, 5});
    const QImage img = Render(ds);
    const TMPPlan P = PicturePlan(kSize, kSize);
    const int W4 = P.R - P.L, H3 = (P.B - P.T) / 3, W20 = W4 / 20;
    EXPECT_EQ(At(img, (P.L + P.R) / 2, P.T + H3 + H3 / 2 + 10), kDarkGreen); // the band
    EXPECT_EQ(At(img, P.L + 3, P.T + 3), kWhite);                            // upper-left corner
    EXPECT_EQ(At(img, P.R - 15, P.B - 5), kWhite);                           // lower-right corner
    EXPECT_EQ(At(img, P.R, P.B - 3), kBrown);                                // chair leg
    EXPECT_EQ(At(img, P.L, P.T + 2 * H3 + H3 / 2), kBrown);                  // front leg
    EXPECT_EQ(At(img, P.R - W20, P.T + H3 + H3 / 2), qRgb(0, 0, 0));         // the back
    ExpectLabels(img, ds, "4 points");
    ExpectLegend(img);
}

TEST(MPPicture, SixPointsShowTwoColumnsAndAChair) {
    TMPDataSet ds = MakeSet(6, {5, 5, 5, 5, 5, 5});
    const QImage img = Render(ds);
    const TMPPlan P = PicturePlan(kSize, kSize);
    const int W6 = P.R - P.L, H6 = P.B - P.T;
    const int xA = qRound(P.L + 0.15 * W6), xB = qRound(P.L + 0.85 * W6);
    const int yA = qRound(P.T + 0.393 * H6), yB = qRound(P.T + 0.607 * H6);
    const int u = qRound(W6 * 10.0 / 70), xc = xB + 3 * u / 2;
    EXPECT_EQ(At(img, (xA + xB) / 2, (yA + yB) / 2), kDarkGreen);
    EXPECT_EQ(At(img, xB - 10, (P.T + yA) / 2), kDarkGreen); // upper triangle
    EXPECT_EQ(At(img, xA + 10, (yB + P.B) / 2), kDarkGreen); // lower triangle
    EXPECT_EQ(At(img, P.L + 2, P.T + 2), kWhite);
    EXPECT_EQ(At(img, xB + 3, (P.T + yA) / 2), kWhite);
    EXPECT_EQ(At(img, xc, P.B - 2 * u), kBrown); // the chair's back
    ExpectLabels(img, ds, "6 points");
    ExpectLegend(img);
}

TEST(MPPicture, LongValuesOfOneRowDoNotRunIntoEachOther) {
    TMPDataSet ds = MakeSet(9, {-999.9, -999.9, -999.9, 5, 5, 5, 5, 5, 5});
    const QImage img = Render(ds);
    const TMPPlan P = PicturePlan(kSize, kSize);
    const int w = (P.R - P.L) / 2;
    // Half way between the labels of points 0 and 1 the plan's colour shows.
    EXPECT_EQ(At(img, P.L + w / 2, P.T + 1), PixelOf(ds.MPColor(-999.9)));
    EXPECT_EQ(At(img, P.L + w + w / 2, P.T + 1), PixelOf(ds.MPColor(-999.9)));
}

TEST(MPPicture, OtherPointCountsShowTheLegendOnly) {
    TMPDataSet ds = MakeSet(5, {50, 50, 50, 50, 50});
    const QImage img = Render(ds);
    const TMPPlan P = PicturePlan(kSize, kSize);
    EXPECT_EQ(Count(img, QRect(P.L, P.T, P.R - P.L + 1, P.B - P.T + 1), [](QRgb c) { return c != kWhite; }),
              0);
    ExpectLegend(img);
}

TEST(MPPicture, WithoutThresholdsEverythingIsOneNeutralColour) {
    TMPDataSet ds = MakeSet(9, {0, 1, 2, 3, 4, 5, 6, 7, 1e6}, 'D');
    const QImage img = Render(ds);
    const TMPPlan P = PicturePlan(kSize, kSize), box = LegendBox(kSize, kSize);
    const QRgb grey = PixelOf(TMPColorScale::NoScaleColor);
    const int w = (P.R - P.L) / 2, h = (P.B - P.T) / 2;
    EXPECT_EQ(At(img, P.L + w / 2, P.T + h / 2), grey);
    EXPECT_EQ(At(img, P.L + w + w / 2, P.T + h + h / 2), grey);
    EXPECT_EQ(
        Count(img, QRect(box.L, box.T, box.R - box.L, box.B - box.T), [&](QRgb c) { return c != grey; }), 0)
        << "a bar without texts";
}

TEST(MPPicture, RelativeModesColourTheMeasuredValues) {
    // Only the numbers are relative: the place of 5 stays dark green and the fill towards 3000
    // keeps its colour whichever value is the reference.
    QRgb towards3000 = 0;
    for (int mode : {0, 1, 2, 3}) {
        TMPDataSet ds = MakeSet(9, {5, 5, 5, 5, 5, 5, 5, 5, 3000});
        ds.SetRelMode(mode);
        const QImage img = Render(ds);
        const TMPPlan P = PicturePlan(kSize, kSize);
        const int w = (P.R - P.L) / 2, h = (P.B - P.T) / 2;
        EXPECT_EQ(At(img, P.L + w / 2, P.T + h / 2), kDarkGreen) << mode;
        const QRgb c = At(img, P.L + w + w / 2, P.T + h + h / 2);
        if (mode == 0) towards3000 = c;
        EXPECT_EQ(c, towards3000) << mode;
    }
    TMPDataSet ds = MakeSet(9, {700, 700, 700, 700, 700, 700, 700, 700, 700});
    ds.SetRelMode(1);
    const QImage img = Render(ds);
    const TMPPlan P = PicturePlan(kSize, kSize);
    EXPECT_EQ(At(img, P.L + 5, P.T + (P.B - P.T) / 4), PixelOf(ds.MPColor(700)));
    EXPECT_EQ(FormatMPValue(ds.DisplayValue(4), '.'), "0.0");
}

TEST(MPPicture, ValuesStayClearOfTheFigure) {
    // Long values at the places where the chair and the person stand.
    for (int points : {4, 6}) {
        TMPDataSet ds = MakeSet(points, {1234.5, 2345.6, 3456.7, 4567.8, 5678.9, 6789.1});
        const TMPPlan P = PicturePlan(kSize, kSize);
        std::vector<QRect> lines;
        if (points == 4) {
            const int H3 = (P.B - P.T) / 3, pen = (P.R - P.L) / 20;
            lines = {QRect(P.R - pen / 2, P.T + H3, pen, P.B - P.T - H3),
                     QRect(P.L, P.T + 2 * H3 - pen / 2, P.R - P.L, pen),
                     QRect(P.L - pen / 2, P.T + 2 * H3, pen, P.B - P.T - 2 * H3)};
        } else {
            const int W6 = P.R - P.L, u = qRound(W6 * 10.0 / 70), xc = qRound(P.L + 0.85 * W6) + 3 * u / 2;
            const int pen = W6 / 20;
            lines = {QRect(xc - pen / 2, P.B - 10 * u, pen, 10 * u),
                     QRect(xc - 5 * u, P.B - 4 * u - pen / 2, 5 * u, pen)};
        }
        for (const QRect& box : ValueLabelBoxes(ds, kSize, kSize, '.'))
            for (const QRect& line : lines) EXPECT_FALSE(box.intersects(line)) << points << " points";
        TMPDataSet shown = ds;
        ExpectLabels(Render(shown), ds, "long values");
    }
}

TEST(MPPicture, DrawRendersOncePerSizeAndCopiesAtTheRectangle) {
    TMPDataSet ds = MakeSet(9, {5, 5, 5, 5, 5, 5, 5, 5, 5});
    QImage canvas(400, 400, QImage::Format_RGB32);
    canvas.fill(Qt::red);
    {
        QPainter p(&canvas);
        Draw(ds, p, QRect(20, 30, kSize, kSize), '.');
        ASSERT_EQ(ds.Cache.Width, kSize);
        ds.Cache.Pixels[0] = 0xFF123456; // a mark that a new rendering would wipe out
        Draw(ds, p, QRect(20, 30, kSize, kSize), '.');
    }
    EXPECT_EQ(At(canvas, 20, 30), 0xFF123456u) << "the second draw only copied";
    EXPECT_EQ(At(canvas, 19, 30), qRgb(255, 0, 0));
    const TMPPlan P = PicturePlan(kSize, kSize);
    EXPECT_EQ(At(canvas, 20 + P.L + 20, 30 + P.T + 40), kDarkGreen);

    QPainter p(&canvas);
    Draw(ds, p, QRect(0, 0, 200, 150), '.');
    EXPECT_EQ(ds.Cache.Width, 200);
    EXPECT_EQ(ds.Cache.Height, 150);
    EXPECT_NE(ds.Cache.Pixels[0], 0xFF123456u);
    ds.SetValue(0, 6);
    EXPECT_TRUE(ds.Cache.Empty());
}

// The data set's name comes from a file: a right-to-left override in it turns no letters around.
TEST(MPPicture, DirectionOverridesInTheNameAreNotObeyed) {
    TMPDataSet plain = MakeSet(4, {1, 2, 3, 4}), odd = MakeSet(4, {1, 2, 3, 4});
    plain.Name = "stressed [nT]";
    odd.Name = "\xE2\x80\xAEstressed [nT]";
    EXPECT_EQ(RenderSinglePicture(&odd, '.'), RenderSinglePicture(&plain, '.'));
}

TEST(MPPicture, TinyAndEmptyRectanglesDoNotFail) {
    TMPDataSet ds = MakeSet(4, {1, 2, 3, 4});
    const QRgb background = qRgb(1, 2, 3);
    for (QSize s : {QSize(0, 0), QSize(1, 1), QSize(3, 40), QSize(40, 3), QSize(-5, 10)})
        for (int n : {4, 6, 9}) {
            QImage canvas(50, 50, QImage::Format_RGB32);
            canvas.fill(background);
            {
                QPainter p(&canvas);
                ds.PointCount = n;
                ds.DiscardCache();
                Draw(ds, p, QRect(QPoint(0, 0), s), '.');
            }
            // Nothing is drawn outside the rectangle, and the data set keeps its values.
            EXPECT_EQ(canvas.pixel(45, 45), background) << s.width() << "x" << s.height() << " " << n;
            EXPECT_EQ(ds.Values[3], 4) << n;
        }
}

} // namespace
} // namespace dz
