/*
 * Renders one data set's floor-plan picture. The colour fills from MultiPointDataSet write
 * straight into ds.Cache, then a QPainter wrapped around the same buffer adds the legend values,
 * the figure and the value labels. Draw renders again only when the cache is empty or has another
 * size, so anything else that changes the picture must discard the cache. Label layout is shared
 * by rendering and ValueLabelBoxes, and text is measured against a bitmap device. The copy
 * functions set 500-pixel pictures under a name row, one alone or many in a grid.
 */
#include "mpm/MultiPointPaint.h"

#include "base/Conversions.h"
#include "gui/DrawnText.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace dz {

namespace {

// TColor keeps red in its low byte and blue in bits 16..23.
QColor QColorOf(TColor c) {
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

QImage WrapCache(TMPDataSet& ds) {
    // Nothing is copied: the image borrows ds.Cache.Pixels and must not be used after that vector
    // is reassigned or freed. Each 0xFFRRGGBB word is one RGB32 pixel, so a row is Width*4 bytes.
    return QImage(reinterpret_cast<uchar*>(ds.Cache.Pixels.data()), ds.Cache.Width, ds.Cache.Height,
                  static_cast<qsizetype>(ds.Cache.Width) * 4, QImage::Format_RGB32);
}

void SetPen(QPainter& p, TColor color, int width) {
    QPen pen(QColorOf(color));
    // A width of 0 is raised to 1, for example W/20 for a plan narrower than 20 pixels.
    pen.setWidth(std::max(width, 1));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
}

// A line of the figures drawn over the plan.
struct FigureLine {
    QLine line;
    TColor color;
    int width;
};

// The chair and the seated person of the 4-point layout, the chair of the 6-point one.
std::vector<FigureLine> FigureLines(int32_t pointCount, const TMPPlan& P) {
    const int L = P.L, T = P.T, R = P.R, B = P.B;
    if (pointCount == 4) {
        // Example: a plan 200 wide and 300 high gives H3=100 and W20=H30=10, chair pen 10 and
        // person pen 4. The seat line lies at T+200, and the person's lines partly reach left of
        // L.
        const int W4 = R - L, H3 = (B - T) / 3, W20 = W4 / 20, H30 = (B - T) / 30;
        const int chair = W4 / 20, person = W4 / 50;
        return {
            {{R, T + H3, R, B}, 0x007090, chair},
            {{L, T + 2 * H3, R, T + 2 * H3}, 0x007090, chair},
            {{L, T + 2 * H3, L, B}, 0x007090, chair},
            {{R - W20, T + H30, R - W20, T + 2 * H3 - H30}, 0x000000, person},
            {{L - W20, T + 2 * H3 - H30, R - W20, T + 2 * H3 - H30}, 0x000000, person},
            {{L - W20, T + 2 * H3 - H30, L - 2 * W20, B - H30}, 0x000000, person},
            {{R - W20, T + 2 * H30, R - 4 * W20, T + H3 - H30}, 0x000000, person},
            {{R - 4 * W20, T + H3 - H30, L + 2 * W20, T + H3 - H30}, 0x000000, person},
        };
    }
    if (pointCount == 6) {
        const int W6 = R - L;
        // Example: W6=140 gives xB=L+119, u=20 and xc=L+149. The chair stands right of the plan's
        // right edge, and its back rises 200 pixels above B.
        const int xB = RoundClamped(L + 0.85 * W6);
        const int u = RoundClamped(W6 * 10.0 / 70.0), xc = xB + (3 * u) / 2;
        return {
            {{xc, B - 10 * u, xc, B}, 0x007090, W6 / 20},
            {{xc, B - 4 * u, xc - 5 * u, B - 4 * u}, 0x007090, W6 / 20},
            {{xc - 5 * u, B - 4 * u, xc - 5 * u, B}, 0x007090, W6 / 20},
        };
    }
    // Other point counts get no figure, so their labels only avoid the legend and each other.
    return {};
}

// The head of the seated person: a circle, empty when the layout has none.
QRect HeadOf(int32_t pointCount, const TMPPlan& P) {
    if (pointCount != 4) return {};
    const int W20 = (P.R - P.L) / 20, H30 = (P.B - P.T) / 30;
    // The circle is centred on (R-W20, T+H30), the top end of the person's vertical line, with a
    // diameter of 2*H30+1.
    return QRect(P.R - W20 - H30, P.T + H30 - H30, 2 * H30 + 1, 2 * H30 + 1);
}

void DrawFigure(QPainter& p, int32_t pointCount, const TMPPlan& P) {
    p.save();
    for (const FigureLine& f : FigureLines(pointCount, P)) {
        SetPen(p, f.color, f.width);
        p.drawLine(f.line);
    }
    const QRect head = HeadOf(pointCount, P);
    if (!head.isEmpty()) {
        SetPen(p, 0x000000, (P.R - P.L) / 50);
        // The white brush hides the plan's colours under the head; save and restore give the
        // caller back its pen and brush.
        p.setBrush(Qt::white);
        p.drawEllipse(head.center(), head.width() / 2, head.height() / 2);
    }
    p.restore();
}

// Whether a line of the given width touches the rectangle.
bool LineTouches(const FigureLine& f, const QRectF& box) {
    // The margin is half the pen width plus 2 pixels, so labels keep a small gap from the stroke.
    // Example: width 10 gives m=7.
    const double m = std::max(f.width, 1) / 2.0 + 2;
    const QRectF r = box.adjusted(-m, -m, m, m);
    // Liang-Barsky clipping of the segment against r.
    const double x0 = f.line.x1(), y0 = f.line.y1(), dx = f.line.x2() - x0, dy = f.line.y2() - y0;
    // t0..t1 is the part of the segment still inside r. A zero p[k] means the segment runs
    // parallel to that edge, and q[k] < 0 puts it wholly outside.
    double t0 = 0, t1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - r.left(), r.right() - x0, y0 - r.top(), r.bottom() - y0};
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0) {
            if (q[k] < 0) return false;
        } else {
            const double t = q[k] / p[k];
            if (p[k] < 0)
                t0 = std::max(t0, t);
            else
                t1 = std::min(t1, t);
            // Once t0 passes t1, no part of the segment lies inside r.
            if (t0 > t1) return false;
        }
    }
    return true;
}

// The box of a label centred on (x, y) moved as little as it takes to keep clear of the figure's
// lines and head, of the boxes already taken, and inside `area`. Where nothing nearby is free it
// stays where it belongs.
QRect PlaceLabel(QRect box, const std::vector<FigureLine>& lines, const std::vector<QRect>& taken,
                 const QRect& area) {
    const auto free = [&](const QRect& b) {
        if (!area.contains(b)) return false;
        for (const FigureLine& f : lines)
            if (LineTouches(f, b)) return false;
        for (const QRect& t : taken)
            if (t.intersects(b)) return false;
        return true;
    };
    if (free(box)) return box;
    // Offsets are tried up to reach in each direction, in steps of 2. Example: a 60x30 box gives
    // reach 60, so 61 x 61 = 3721 offsets.
    const int reach = std::max(box.width(), box.height());
    std::vector<QPoint> moves;
    for (int dy = -reach; dy <= reach; dy += 2)
        for (int dx = -reach; dx <= reach; dx += 2) moves.emplace_back(dx, dy);
    // The sort is stable and goes by squared distance, so the nearest free offset wins. Among
    // equal distances, the scanning order decides: upper rows first, then left.
    std::stable_sort(moves.begin(), moves.end(), [](const QPoint& a, const QPoint& b) {
        return a.x() * a.x() + a.y() * a.y() < b.x() * b.x() + b.y() * b.y();
    });
    for (const QPoint& d : moves)
        if (free(box.translated(d))) return box.translated(d);
    // When no offset is free, the label keeps its own place even if it overlaps something.
    return box;
}

// The box of a value label at its place; the text is drawn into it.
QRect LabelBox(const QString& text, const QFontMetrics& fm, const TMPPlan& P, double fx, double fy) {
    const int x = P.L + RoundClamped(fx * (P.R - P.L)), y = P.T + RoundClamped(fy * (P.B - P.T));
    const int tw = fm.horizontalAdvance(text), th = fm.height();
    return QRect(QPoint(x - tw / 2, y - th / 2), QPoint(x + tw / 2, y + th / 2));
}

void DrawLabel(QPainter& p, const QString& text, const QRect& box) {
    p.fillRect(box, Qt::white);
    // The box is widened by one pixel on the right, and TextDontClip lets glyphs run past it
    // instead of being cut.
    p.drawText(box.adjusted(0, 0, 1, 0), Qt::AlignCenter | Qt::TextDontClip, text);
}

// The label font, smaller where two labels of one row would run into each other (long values in
// a narrow picture), so that every value stays readable on its own.
QFont FittedLabelFont(const QFont& labelFont, const QStringList& texts,
                      const std::vector<TMPLabelPlace>& places, const TMPPlan& P, const QImage& device) {
    // kGap, a third of a label line, is kept free between two neighbouring labels.
    const int kGap = QFontMetrics(labelFont, &device).height() / 3;
    constexpr double kSmallest = 8.0;
    const QFontMetrics fm(labelFont, &device);
    double scale = 1.0;
    for (size_t a = 0; a < places.size(); ++a)
        for (size_t b = a + 1; b < places.size(); ++b) {
            // Only labels on exactly the same row are compared.
            if (places[a].fy != places[b].fy) continue;
            // Both labels are centred on their places, so each needs half its width. Example:
            // centres 100 pixels apart with a gap of 10 and texts 120 and 100 wide give room 90
            // and need 110, so scale is about 0.82.
            const double room = std::fabs(places[a].fx - places[b].fx) * (P.R - P.L) - kGap;
            const double need = (fm.horizontalAdvance(texts[static_cast<qsizetype>(a)]) +
                                 fm.horizontalAdvance(texts[static_cast<qsizetype>(b)])) /
                                2.0;
            if (need > 0 && room < need) scale = std::min(scale, std::max(room, 0.0) / need);
        }
    if (scale >= 1.0) return labelFont;
    QFont f = labelFont;
    // labelFont comes from LabelFont, which always sets a point size. The result never goes below
    // 8 pt.
    f.setPointSizeF(std::max(labelFont.pointSizeF() * scale, kSmallest));
    return f;
}

// Text sizes as a bitmap of the picture measures them.
QImage MetricsDevice() {
    // A single static device serves all measuring; returning it by value only shares the image.
    static const QImage device(1, 1, QImage::Format_RGB32);
    return device;
}

// The legend's labels: 1.25 times the base font, at least 10 pt.
QFont LegendFont(const QFont& base) {
    QFont f = base;
    // A font set in points is scaled there, a pixel-sized one in pixels. Example: 12 pt gives 15
    // pt, 8 pt gives 10 pt, and 20 px gives 25 px.
    if (base.pointSizeF() > 0)
        f.setPointSizeF(std::max(base.pointSizeF() * 1.25, 10.0));
    else if (base.pixelSize() > 0)
        f.setPixelSize(std::max(RoundClamped(base.pixelSize() * 1.25), 13));
    return f;
}

} // namespace

QFont LabelFont(const QFont& base) {
    QFont f = base;
    // Example: 9 pt gives 20 pt and 12 pt gives 24 pt. A pixel-sized base font gives 20 pt.
    if (base.pointSizeF() > 0)
        f.setPointSizeF(std::max(base.pointSizeF() * 2, 20.0));
    else
        f.setPointSizeF(20.0);
    return f;
}

TMPPlan PicturePlan(int W, int H, const QFont& font) {
    QImage device = MetricsDevice();
    // The plan is inset by half a label line at top and bottom, so labels placed at its edges
    // still fit in the picture.
    const int hh = QFontMetrics(LabelFont(font), &device).height() / 2;
    // The plan takes the middle half of the width: W=400 gives L=100 and R=300.
    return {RoundClamped(0.25 * W), hh, RoundClamped(0.75 * W), H - hh};
}

TMPPlan LegendBox(int W, int H, const QFont& font) {
    QImage device = MetricsDevice();
    const int hh = QFontMetrics(LabelFont(font), &device).height() / 2;
    // The bar, with room right of it for the threshold values.
    const int bar = QFontMetrics(font, &device).horizontalAdvance("00");
    const int room = QFontMetrics(LegendFont(font), &device).horizontalAdvance("00000") + 6;
    return {W - room - bar, hh, W - room, H - hh};
}

namespace {

// The threshold values beside the legend's bar, each in its box.
struct LegendText {
    QString text;
    QRect box;
};
std::vector<LegendText> LegendTexts(const TMPDataSet& ds, int W, int H, char decimalSeparator,
                                    const QFont& font, const QImage& device) {
    // Without a scale there are no threshold texts, so nothing is drawn or reserved for them.
    if (!ds.ColorScale().HasScale()) return {};
    const TMPPlan legend = LegendBox(W, H, font);
    const QFontMetrics fm(LegendFont(font), &device);
    // Q is a quarter of the bar, so t3, t2 and t1 stand at T+Q, T+2Q and T+3Q, the borders between
    // FillLegend's bands.
    const int Q = (legend.B - legend.T) / 4, th = fm.height();
    const double levels[3] = {ds.Threshold(3), ds.Threshold(2), ds.Threshold(1)};
    std::vector<LegendText> out;
    for (int k = 0; k < 3; ++k) {
        const QString s = QString::fromStdString(FormatMPValue(levels[k], decimalSeparator));
        const int tw = fm.horizontalAdvance(s);
        // Each box starts 3 pixels right of the bar, is centred on its border and is 2 pixels
        // wider than its text.
        out.push_back({s, QRect(legend.R + 3, legend.T + (k + 1) * Q - th / 2, tw + 2, th)});
    }
    return out;
}

// The value labels of a picture: their texts, font and boxes.
struct LabelLayout {
    QStringList texts;
    QFont font;
    std::vector<QRect> boxes;
};
LabelLayout LayOutLabels(const TMPDataSet& ds, int W, int H, char decimalSeparator, const QFont& font,
                         const QImage& device) {
    LabelLayout out;
    const TMPPlan P = PicturePlan(W, H, font);
    const auto D = ds.DisplayValues();
    const std::vector<TMPLabelPlace> places = LabelPlaces(ds.PointCount);
    for (size_t k = 0; k < places.size(); ++k)
        out.texts << QString::fromStdString(FormatMPValue(D[k], decimalSeparator));
    // The font is fitted before the metrics below are taken, so the boxes match the text that will
    // be drawn.
    out.font = FittedLabelFont(LabelFont(font), out.texts, places, P, device);
    const QFontMetrics fm(out.font, &device);
    const std::vector<FigureLine> lines = FigureLines(ds.PointCount, P);
    std::vector<QRect> taken;
    // The legend texts and the head are reserved first. Each placed label is then added, so later
    // labels avoid earlier ones in the order of places.
    for (const LegendText& t : LegendTexts(ds, W, H, decimalSeparator, font, device)) taken.push_back(t.box);
    const QRect head = HeadOf(ds.PointCount, P);
    if (!head.isEmpty()) taken.push_back(head);
    // The area ends 3 pixels left of the legend bar, so a moved label can never cover the bar or
    // its values.
    const QRect area(0, 0, LegendBox(W, H, font).L - 3, H + 1);
    for (size_t k = 0; k < places.size(); ++k) {
        const QRect box =
            PlaceLabel(LabelBox(out.texts[static_cast<qsizetype>(k)], fm, P, places[k].fx, places[k].fy),
                       lines, taken, area);
        out.boxes.push_back(box);
        taken.push_back(box);
    }
    return out;
}

} // namespace

void RenderMPPicture(TMPDataSet& ds, int W, int H, char decimalSeparator, const QFont& font) {
    ds.Cache.Width = std::max(W, 0);
    ds.Cache.Height = std::max(H, 0);
    // Negative sizes count as 0; every pixel starts white.
    ds.Cache.Pixels.assign(static_cast<size_t>(ds.Cache.Width) * static_cast<size_t>(ds.Cache.Height),
                           0xFFFFFFFFu);
    // A size of 0 leaves the cache empty.
    if (ds.Cache.Pixels.empty()) return;
    // The painter and the raster share ds.Cache.Pixels with a stride of W. The fills come first,
    // so lines and labels lie over the colours.
    QImage img = WrapCache(ds);
    TMPRaster raster{ds.Cache.Pixels.data(), W, H, W};
    const TMPColorScale scale = ds.ColorScale();
    const TMPPlan P = PicturePlan(W, H, font);
    const TMPPlan legend = LegendBox(W, H, font);
    const double t1 = ds.Threshold(1), t2 = ds.Threshold(2), t3 = ds.Threshold(3);
    // The colours tell the measured values, in every display mode; only the numbers written at
    // the points are relative.
    FillLayout(raster, scale, P, ds.PointCount, ds.Values);
    FillLegend(raster, scale, legend, t1, t2, t3);

    QPainter p(&img);
    p.setPen(Qt::black);
    // The legend's values stand right of the bar, at the borders of its bands.
    if (scale.HasScale()) {
        p.setFont(LegendFont(font));
        // img is passed as the measuring device, so legend boxes use the metrics of the image
        // being painted.
        const std::vector<LegendText> legendTexts = LegendTexts(ds, W, H, decimalSeparator, font, img);
        for (const LegendText& t : legendTexts) DrawLabel(p, t.text, t.box);
    }

    DrawFigure(p, ds.PointCount, P);
    const LabelLayout labels = LayOutLabels(ds, W, H, decimalSeparator, font, img);
    p.setFont(labels.font);
    for (size_t k = 0; k < labels.boxes.size(); ++k)
        DrawLabel(p, labels.texts[static_cast<qsizetype>(k)], labels.boxes[k]);
}

std::vector<QRect> ValueLabelBoxes(const TMPDataSet& ds, int W, int H, char decimalSeparator,
                                   const QFont& font) {
    // This is the same layout code as RenderMPPicture, measured on the shared bitmap; only the
    // boxes are returned.
    return LayOutLabels(ds, W, H, decimalSeparator, font, MetricsDevice()).boxes;
}

void Draw(TMPDataSet& ds, QPainter& canvas, const QRect& rect, char decimalSeparator, const QFont& font) {
    const int W = rect.width(), H = rect.height();
    if (W <= 0 || H <= 0) return;
    // The cache is checked by size alone, so a change of font or separator is not seen here.
    // SetFormatSettings discards the caches for that reason.
    if (ds.Cache.Empty() || ds.Cache.Width != W || ds.Cache.Height != H)
        RenderMPPicture(ds, W, H, decimalSeparator, font);
    // The wrapper borrows the cache, and drawImage uses it right away.
    canvas.drawImage(rect.topLeft(), WrapCache(ds));
}

namespace {

constexpr int kCopySize = 500;
constexpr QRgb kCopyBackground = 0xFFE0E0E0;

QFont CopyFont() {
    QFont f;
    // A fixed pixel size makes the name row's height independent of any base font.
    f.setPixelSize(20);
    return f;
}

QString NameText(const TMPDataSet& ds) {
    return DrawnText(ds.Name);
}

} // namespace

QSize SinglePictureSize() {
    return QSize(kCopySize, kCopySize);
}

QImage RenderSinglePicture(TMPDataSet* ds, char decimalSeparator) {
    QImage img(SinglePictureSize(), QImage::Format_RGB32);
    QPainter p(&img);
    PaintSinglePicture(p, ds, decimalSeparator);
    return img;
}

void PaintSinglePicture(QPainter& p, TMPDataSet* ds, char decimalSeparator) {
    p.fillRect(QRect(0, 0, kCopySize, kCopySize), QColor::fromRgb(kCopyBackground));
    p.setFont(CopyFont());
    // The name takes the top row of height th, and the picture gets the remaining 500 x (500 -
    // th). Because that size differs from a window cell, the data set's cache is rendered again at
    // this size.
    const int th = p.fontMetrics().height();
    if (ds) {
        p.setPen(Qt::black);
        p.drawText(QRect(0, 0, kCopySize, th), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                   NameText(*ds));
        Draw(*ds, p, QRect(QPoint(0, th), QPoint(kCopySize - 1, kCopySize - 1)), decimalSeparator);
    }
}

QSize AllPicturesSize(size_t count) {
    // The count is capped at 100000, and 0 gives an empty size. Example: n=5 gives cols 2 and rows
    // 3; n=7 gives cols 3 and rows 3.
    const int n = static_cast<int>(std::min<size_t>(count, 100000));
    if (n == 0) return {};
    const int cols = std::max(1, RoundClamped(std::sqrt(static_cast<double>(n))));
    const int rows = (n + cols - 1) / cols;
    QImage device = MetricsDevice();
    const int th = QFontMetrics(CopyFont(), &device).height();
    return QSize(cols * kCopySize, rows * (th + kCopySize));
}

QImage RenderAllPictures(const std::vector<TMPDataSet*>& sets, char decimalSeparator) {
    const QSize size = AllPicturesSize(sets.size());
    if (size.isEmpty()) return {};
    QImage img(size, QImage::Format_RGB32);
    // A size too large to allocate gives a null image, which is returned as it is.
    if (img.isNull()) return img;
    QPainter p(&img);
    PaintAllPictures(p, sets, decimalSeparator);
    return img;
}

void PaintAllPictures(QPainter& p, const std::vector<TMPDataSet*>& sets, char decimalSeparator) {
    const QSize size = AllPicturesSize(sets.size());
    if (size.isEmpty()) return;
    const int n = static_cast<int>(sets.size());
    // The column count is taken back from the width AllPicturesSize computed, so both functions
    // agree on the grid.
    const int cols = size.width() / kCopySize;
    p.fillRect(QRect(QPoint(0, 0), size), QColor::fromRgb(kCopyBackground));
    p.setFont(CopyFont());
    p.setPen(Qt::black);
    QImage device = MetricsDevice();
    const int th = QFontMetrics(CopyFont(), &device).height();
    for (int j = 0; j < n; ++j) {
        // Example: with cols 2, j=3 lands at x=500 and y=th+500. Here each picture is a full 500 x
        // 500 below its name.
        const int x = (j % cols) * kCopySize, y = (j / cols) * (th + kCopySize);
        p.drawText(QRect(x, y, kCopySize, th), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                   NameText(*sets[j]));
        Draw(*sets[j], p, QRect(x, y + th, kCopySize, kCopySize), decimalSeparator);
    }
}

QImage CacheImage(const TMPDataSet& ds) {
    if (ds.Cache.Empty()) return {};
    // copy() detaches the image from the cache buffer, so it stays valid after the cache is
    // re-rendered or cleared.
    return QImage(reinterpret_cast<const uchar*>(ds.Cache.Pixels.data()), ds.Cache.Width, ds.Cache.Height,
                  static_cast<qsizetype>(ds.Cache.Width) * 4, QImage::Format_RGB32)
        .copy();
}

} // namespace dz
