#include "analysis/StatsPaint.h"
#include "recording/Units.h"

#include "analysis/Stats.h"
#include "analysis/StatsBlock.h"
#include "base/Conversions.h"
#include "base/Language.h"
#include "gui/QtText.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>

namespace dz {

namespace {

// Text with its top-left corner at (x, y), as the canvas places it.
void TextAt(QPainter& p, int x, int y, const QString& s) {
    p.drawText(QPoint(x, y + p.fontMetrics().ascent()), s);
}

// A vertical line from (x, y0) towards (x, y1), the end point excluded as on the canvas.
void VLine(QPainter& p, int x, int y0, int y1) {
    if (y0 == y1) return;
    p.drawLine(x, y0, x, y1 > y0 ? y1 - 1 : y1 + 1);
}

// The bar colour for a value: blue without thresholds, else green, yellow, red, magenta.
QColor BarColor(char unitCode, double v) {
    const double l0 = ColourThreshold(unitCode, 0);
    if (l0 <= 0) return QColor(0, 0, 255);
    const double a = std::abs(v);
    if (a < l0) return QColor(0, 255, 0);
    if (a < ColourThreshold(unitCode, 1)) return QColor(255, 255, 0);
    if (a < ColourThreshold(unitCode, 2)) return QColor(255, 0, 0);
    return QColor(255, 0, 255);
}

// A narrow block with a large font (the copy-all picture) would print labels into their values:
// the font shrinks until the widest label and value fit side by side.
void FitRowsToWidth(QPainter& p, const std::vector<StatsBlockRow>& rows, int width) {
    constexpr int kGap = 6;
    constexpr qreal kSmallest = 6.0;
    QFont f = p.font();
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QFontMetrics fm(f, p.device());
        int need = 0;
        for (const StatsBlockRow& row : rows)
            need = std::max(need,
                            fm.horizontalAdvance(Q(row.Label)) + kGap + fm.horizontalAdvance(Q(row.Value)));
        if (need <= width || need <= 0) break;
        const qreal size = f.pointSizeF() > 0 ? f.pointSizeF() : f.pixelSize();
        const qreal smaller = std::max(kSmallest, std::floor(size * width / need * 10) / 10);
        if (smaller >= size) break;
        if (f.pointSizeF() > 0)
            f.setPointSizeF(smaller);
        else
            f.setPixelSize(static_cast<int>(smaller));
    }
    p.setFont(f);
}

} // namespace

QColor ToQColor(TColor c) {
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

void paintStatsCross(QPainter& p, QRect rect) {
    p.save();
    p.fillRect(rect, Qt::white);
    p.setPen(QPen(Qt::black, 0));
    p.drawLine(rect.topLeft(), rect.bottomRight());
    p.drawLine(rect.topRight(), rect.bottomLeft());
    p.restore();
}

void paintStats(QPainter& p, QRect rect, const TChannel& k, bool shown, const FormatSettings& fs) {
    p.save();
    // Edges as the canvas counts them: right and bottom exclusive.
    const int left = rect.x();
    const int top = rect.y();
    const int right = rect.x() + rect.width();
    const int bottom = rect.y() + rect.height();

    p.setBrush(Qt::white);
    p.fillRect(rect, Qt::white);
    p.setPen(QPen(Qt::black, 0));
    const std::vector<StatsBlockRow> blockRows = StatsBlockRows(k, fs);
    FitRowsToWidth(p, blockRows, right - left - 30 - 4);
    const QFontMetrics fm = p.fontMetrics();
    const int H = fm.height();
    for (const StatsBlockRow& row : blockRows) {
        const int y = top + row.Row * H;
        const QString value = Q(row.Value);
        TextAt(p, left + 30, y, Q(row.Label));
        TextAt(p, right - fm.horizontalAdvance(value) - 4, y, value);
    }
    const int rows = StatsBlockRowCount(k);

    // Colour strip at the left.
    p.fillRect(QRect(left, top, 26, bottom - 4 - top), ToQColor(k.Color));

    // Histogram area.
    paintHistogram(p, QRect(QPoint(left + 30, top + rows * H + 4), QPoint(right - 4, bottom - 4)), k, shown);
    p.restore();
}

void paintHistogram(QPainter& p, const QRect& area, const TChannel& k, bool shown) {
    const int L = area.left(), R = area.right(), T = area.top(), Bt = area.bottom();
    if (R < L || Bt <= T) return;
    p.save();
    const TChannelStats& st = k.Stats;
    p.fillRect(QRect(L - 1, T - 1, R - L + 2, Bt - T + 2), QColor(0xAA, 0xFF, 0xFF));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::black, 0));
    p.drawRect(QRect(L - 1, T - 1, R - L + 1, Bt - T + 1));
    QFont plain = p.font();
    plain.setBold(false);
    plain.setItalic(false);
    plain.setUnderline(false);
    plain.setStrikeOut(false);
    p.setFont(plain);
    const QFontMetrics pm = p.fontMetrics();

    const double range = st.Max - st.Min;
    auto marker = [&](double x, const QString& label, Qt::PenStyle style) {
        if (!shown || !(range >= 0.01) || !(std::abs(x - st.Min) <= range)) return;
        const int px = RoundClamped((x - st.Min) / range * (R - L) + L);
        if (px < L || px > R) return;
        p.setPen(QPen(QBrush(Qt::black), 0, style));
        VLine(p, px, T, Bt);
        p.setPen(QPen(Qt::black, 0));
        TextAt(p, px - pm.horizontalAdvance(label) / 2, T, label);
    };
    marker(0, "0", Qt::SolidLine);
    marker(st.Mean, QString(QChar(0x2300)), Qt::SolidLine);
    marker(st.Mean - st.StdDev, QString(QChar(0x03C3)), Qt::DashLine);
    marker(st.Mean + st.StdDev, QString(QChar(0x03C3)), Qt::DashLine);

    // Bars, one pixel column each: neighbours of one height and colour as one rectangle, which a
    // vector picture (SVG, PDF) shows without seams between the columns.
    const auto& histo = st.Histo;
    if (histo.size() >= 2) {
        const int B = static_cast<int>(histo.size());
        const double M = std::max(1, *std::max_element(histo.begin(), histo.end()));
        const int W = R - L + 1;
        auto column = [&](int x, QColor& color) {
            const int b = std::clamp(RoundClamped(double(B) * (x - L) / W), 0, B - 1);
            const double v = st.Min + double(x - L) / W * range;
            const int count = histo[static_cast<size_t>(b)];
            int h = RoundClamped(count * double(Bt - T) / M);
            if (h == 0 && count > 0) h = 1;
            if (h > 0) color = BarColor(k.UnitCode, v);
            return std::max(h, 0);
        };
        QColor color;
        int runStart = L, runHeight = column(L, color);
        QColor runColor = color;
        for (int x = L + 1; x <= R + 1; ++x) {
            const int h = x <= R ? column(x, color) : -1;
            if (x <= R && h == runHeight && (h == 0 || color == runColor)) continue;
            // The bar of a column runs from Bt up to Bt - h + 1.
            if (runHeight > 0)
                p.fillRect(QRect(runStart, Bt - runHeight + 1, x - runStart, runHeight), runColor);
            runStart = x;
            runHeight = h;
            runColor = color;
        }
    }
    p.restore();
}

void DrawStats(QPainter& p, QRect rect, TRecording& rec, int32_t index, const FormatSettings& fs) {
    TChannel* k = rec.Channel(index);
    if (!k || rec.SampleCount() < 2) {
        paintStatsCross(p, rect);
        return;
    }
    if (!k->StatsOK) {
        // A paint must not throw; a failing computation is reported by the repaint's makestats.
        try {
            k->UpdateStats();
        } catch (const std::exception&) {
        }
    }
    const bool shown = index < MaxChannels && rec.ChannelShown[static_cast<size_t>(index)];
    paintStats(p, rect, *k, shown, fs);
}

} // namespace dz
