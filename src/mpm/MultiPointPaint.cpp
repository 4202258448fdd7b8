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

QColor QColorOf(TColor c) {
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

QImage WrapCache(TMPDataSet& ds) {
    return QImage(reinterpret_cast<uchar*>(ds.Cache.Pixels.data()), ds.Cache.Width, ds.Cache.Height,
                  static_cast<qsizetype>(ds.Cache.Width) * 4, QImage::Format_RGB32);
}

void SetPen(QPainter& p, TColor color, int width) {
    QPen pen(QColorOf(color));
    pen.setWidth(std::max(width, 1));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
}

void Line(QPainter& p, int x1, int y1, int x2, int y2) {
    p.drawLine(x1, y1, x2, y2);
}

// The seated person on a chair of the 4-point layout.
void DrawPersonFigure(QPainter& p, const TMPPlan& P) {
    const int L = P.L, T = P.T, R = P.R, B = P.B;
    const int W4 = R - L, H3 = (B - T) / 3, W20 = W4 / 20, H30 = (B - T) / 30;
    p.save();
    SetPen(p, 0x007090, W4 / 20);
    Line(p, R, T + H3, R, B);
    Line(p, L, T + 2 * H3, R, T + 2 * H3);
    Line(p, L, T + 2 * H3, L, B);
    SetPen(p, 0x000000, W4 / 50);
    Line(p, R - W20, T + H30, R - W20, T + 2 * H3 - H30);
    Line(p, L - W20, T + 2 * H3 - H30, R - W20, T + 2 * H3 - H30);
    Line(p, L - W20, T + 2 * H3 - H30, L - 2 * W20, B - H30);
    Line(p, R - W20, T + 2 * H30, R - 4 * W20, T + H3 - H30);
    Line(p, R - 4 * W20, T + H3 - H30, L + 2 * W20, T + H3 - H30);
    p.setBrush(Qt::white);
    p.drawEllipse(QPoint(R - W20, T + H30), H30, H30);
    p.restore();
}

// The small chair at the bottom right of the 6-point layout.
void DrawChairFigure(QPainter& p, const TMPPlan& P) {
    const int L = P.L, R = P.R, B = P.B;
    const int W6 = R - L;
    const int xB = RoundClamped(L + 0.85 * W6);
    const int u = RoundClamped(W6 * 10.0 / 70.0), xc = xB + (3 * u) / 2;
    p.save();
    SetPen(p, 0x007090, W6 / 20);
    Line(p, xc, B - 10 * u, xc, B);
    Line(p, xc, B - 4 * u, xc - 5 * u, B - 4 * u);
    Line(p, xc - 5 * u, B - 4 * u, xc - 5 * u, B);
    p.restore();
}

void DrawValueLabel(QPainter& p, const QString& text, const TMPPlan& P, double fx, double fy) {
    const int x = P.L + RoundClamped(fx * (P.R - P.L)), y = P.T + RoundClamped(fy * (P.B - P.T));
    const QFontMetrics fm = p.fontMetrics();
    const int tw = fm.horizontalAdvance(text), th = fm.height();
    const QRect box(QPoint(x - tw / 2, y - th / 2), QPoint(x + tw / 2, y + th / 2));
    p.fillRect(box, Qt::white);
    p.drawText(QRect(x - tw / 2, y - th / 2, tw + 1, th), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
               text);
}

// The label font, smaller where two labels of one row would run into each other (long values in
// a narrow picture), so that every value stays readable on its own.
QFont FittedLabelFont(const QFont& labelFont, const QStringList& texts,
                      const std::vector<TMPLabelPlace>& places, const TMPPlan& P, const QImage& device) {
    const int kGap = QFontMetrics(labelFont, &device).height() / 3;
    constexpr double kSmallest = 8.0;
    const QFontMetrics fm(labelFont, &device);
    double scale = 1.0;
    for (size_t a = 0; a < places.size(); ++a)
        for (size_t b = a + 1; b < places.size(); ++b) {
            if (places[a].fy != places[b].fy) continue;
            const double room = std::fabs(places[a].fx - places[b].fx) * (P.R - P.L) - kGap;
            const double need = (fm.horizontalAdvance(texts[static_cast<qsizetype>(a)]) +
                                 fm.horizontalAdvance(texts[static_cast<qsizetype>(b)])) /
                                2.0;
            if (need > 0 && room < need) scale = std::min(scale, std::max(room, 0.0) / need);
        }
    if (scale >= 1.0) return labelFont;
    QFont f = labelFont;
    f.setPointSizeF(std::max(labelFont.pointSizeF() * scale, kSmallest));
    return f;
}

// Text sizes as a bitmap of the picture measures them.
QImage MetricsDevice() {
    static const QImage device(1, 1, QImage::Format_RGB32);
    return device;
}

} // namespace

QFont LabelFont(const QFont& base) {
    QFont f = base;
    if (base.pointSizeF() > 0)
        f.setPointSizeF(std::max(base.pointSizeF() * 2, 20.0));
    else
        f.setPointSizeF(20.0);
    return f;
}

TMPPlan PicturePlan(int W, int H, const QFont& font) {
    QImage device = MetricsDevice();
    const int hh = QFontMetrics(LabelFont(font), &device).height() / 2;
    return {RoundClamped(0.25 * W), hh, RoundClamped(0.75 * W), H - hh};
}

TMPPlan LegendBox(int W, int H, const QFont& font) {
    QImage device = MetricsDevice();
    const int hh = QFontMetrics(LabelFont(font), &device).height() / 2;
    return {W - QFontMetrics(font, &device).horizontalAdvance("0000"), hh, W, H - hh};
}

void RenderMPPicture(TMPDataSet& ds, int W, int H, char decimalSeparator, const QFont& font) {
    ds.Cache.Width = std::max(W, 0);
    ds.Cache.Height = std::max(H, 0);
    ds.Cache.Pixels.assign(static_cast<size_t>(ds.Cache.Width) * static_cast<size_t>(ds.Cache.Height),
                           0xFFFFFFFFu);
    if (ds.Cache.Pixels.empty()) return;

    QImage img = WrapCache(ds);
    TMPRaster raster{ds.Cache.Pixels.data(), W, H, W};
    const TMPColorScale scale = ds.ColorScale();
    const QFontMetrics baseMetrics(font, &img);

    const TMPPlan P = PicturePlan(W, H, font);
    const auto D = ds.DisplayValues();
    const std::vector<TMPLabelPlace> places = LabelPlaces(ds.PointCount);
    QStringList texts;
    for (size_t k = 0; k < places.size(); ++k)
        texts << QString::fromStdString(FormatMPValue(D[k], decimalSeparator));
    const QFont labelFont = FittedLabelFont(LabelFont(font), texts, places, P, img);

    FillLayout(raster, scale, P, ds.PointCount, D);
    {
        QPainter p(&img);
        p.setFont(labelFont);
        if (ds.PointCount == 4)
            DrawPersonFigure(p, P);
        else if (ds.PointCount == 6)
            DrawChairFigure(p, P);
        p.setPen(Qt::black);
        for (size_t k = 0; k < places.size(); ++k)
            DrawValueLabel(p, texts[static_cast<qsizetype>(k)], P, places[k].fx, places[k].fy);
    }

    const TMPPlan legend = LegendBox(W, H, font);
    const double t1 = ds.Threshold(1), t2 = ds.Threshold(2), t3 = ds.Threshold(3);
    FillLegend(raster, scale, legend, t1, t2, t3);
    if (!scale.HasScale()) return; // no thresholds, nothing to label
    QPainter p(&img);
    p.setFont(font);
    p.setPen(Qt::black);
    const int Q = (legend.B - legend.T) / 4, th = baseMetrics.height();
    const double levels[3] = {t3, t2, t1};
    for (int k = 0; k < 3; ++k) {
        const QString s = QString::fromStdString(FormatMPValue(levels[k], decimalSeparator));
        const int x = legend.R - baseMetrics.horizontalAdvance(s), y = legend.T + (k + 1) * Q - th / 2;
        p.drawText(QRect(x, y, baseMetrics.horizontalAdvance(s) + 1, th),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, s);
    }
}

void Draw(TMPDataSet& ds, QPainter& canvas, const QRect& rect, char decimalSeparator, const QFont& font) {
    const int W = rect.width(), H = rect.height();
    if (W <= 0 || H <= 0) return;
    if (ds.Cache.Empty() || ds.Cache.Width != W || ds.Cache.Height != H)
        RenderMPPicture(ds, W, H, decimalSeparator, font);
    canvas.drawImage(rect.topLeft(), WrapCache(ds));
}

namespace {

constexpr int kCopySize = 500;
constexpr QRgb kCopyBackground = 0xFFE0E0E0;

QFont CopyFont() {
    QFont f;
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
    const int th = p.fontMetrics().height();
    if (ds) {
        p.setPen(Qt::black);
        p.drawText(QRect(0, 0, kCopySize, th), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                   NameText(*ds));
        Draw(*ds, p, QRect(QPoint(0, th), QPoint(kCopySize - 1, kCopySize - 1)), decimalSeparator);
    }
}

QSize AllPicturesSize(size_t count) {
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
    if (img.isNull()) return img;
    QPainter p(&img);
    PaintAllPictures(p, sets, decimalSeparator);
    return img;
}

void PaintAllPictures(QPainter& p, const std::vector<TMPDataSet*>& sets, char decimalSeparator) {
    const QSize size = AllPicturesSize(sets.size());
    if (size.isEmpty()) return;
    const int n = static_cast<int>(sets.size());
    const int cols = size.width() / kCopySize;
    p.fillRect(QRect(QPoint(0, 0), size), QColor::fromRgb(kCopyBackground));
    p.setFont(CopyFont());
    p.setPen(Qt::black);
    QImage device = MetricsDevice();
    const int th = QFontMetrics(CopyFont(), &device).height();
    for (int j = 0; j < n; ++j) {
        const int x = (j % cols) * kCopySize, y = (j / cols) * (th + kCopySize);
        p.drawText(QRect(x, y, kCopySize, th), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                   NameText(*sets[j]));
        Draw(*sets[j], p, QRect(x, y + th, kCopySize, kCopySize), decimalSeparator);
    }
}

QImage CacheImage(const TMPDataSet& ds) {
    if (ds.Cache.Empty()) return {};
    return QImage(reinterpret_cast<const uchar*>(ds.Cache.Pixels.data()), ds.Cache.Width, ds.Cache.Height,
                  static_cast<qsizetype>(ds.Cache.Width) * 4, QImage::Format_RGB32)
        .copy();
}

} // namespace dz
