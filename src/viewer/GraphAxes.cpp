/*
 * Paints the layers a graph's curves are read against: coloured bands behind the plot, time grid
 * lines or time labels, dotted and solid value grid lines, value and unit labels, and a strip of
 * edge marks with one row per channel. The functions share no state. Each converts the plot
 * rectangle through graph::Box and measures text with the painter's current font, so the font must
 * be set before calling. The caller chooses the paint order; labels are drawn on white so they
 * stay readable over what lies beneath.
 */
#include "viewer/GraphAxes.h"
#include "recording/Units.h"

#include "analysis/Stats.h"
#include "base/Conversions.h"
#include "gui/QtText.h"
#include "recording/Recording.h"
#include "viewer/GraphTexts.h"
#include "viewer/TimeAxis.h"

#include <QFontMetrics>
#include <QLine>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

namespace dz {

using graph::Box;
using graph::TextOut;
using graph::TextWidth;

// Indexed by band: PaintBands fills band j from the previous boundary up to threshold j, and band
// 3 up to the plot's top.
const TColor BandColors[4] = {0xDDFFDD, 0xAAFFFF, 0xDDDDFF, 0xFFDDFF};

void PaintBands(QPainter& p, char unit, const QRect& plot, double top, double bottom) {
    // A first threshold of 0 marks a unit without bands, and the whole plot then gets plain white.
    if (ColourThreshold(unit, 0) == 0) {
        p.fillRect(plot, Qt::white);
        return;
    }
    const Box P = Box::Of(plot);
    const int H = P.B - P.T;
    // The bottom edge of the band still to fill; it starts at the plot's bottom and climbs by one
    // threshold per loop.
    int lower = P.B;
    for (int j = 0; j < 4; ++j) {
        int y = P.T;
        if (j < 3) {
            // A linear map from value to pixel: with P.B = 200, H = 100, bottom = 0 and top = 50,
            // a threshold of 10 lands at y = 180.
            double yf = P.B - (ColourThreshold(unit, j) - bottom) / (top - bottom) * H;
            // A NaN position, such as 0/0 when top equals bottom and the threshold equals bottom,
            // falls back to the plot's top.
            if (!(yf == yf)) yf = P.T;
            // Clamping before the cast keeps an infinite or huge value out of the int conversion;
            // a threshold above the top yields P.T - 1, which the max then raises to P.T.
            yf = std::clamp(yf, static_cast<double>(P.T) - 1, static_cast<double>(P.B));
            y = std::max(static_cast<int>(std::nearbyint(yf)), P.T);
        }
        // Only non-empty bands are filled, and none once an earlier band has reached the top; a
        // threshold below the plot clamps to P.B and leaves its band empty.
        if (lower > P.T && y < lower) p.fillRect(QRect(P.L, y, P.R - P.L, lower - y), ColorOf(BandColors[j]));
        lower = y;
    }
}

void PaintTimeAxis(QPainter& p, const QRect& plot, int mode, TDateTime tLast, TDateTime tFirst,
                   const FormatSettings& fs) {
    const Box P = Box::Of(plot);
    p.setBrush(Qt::NoBrush);
    const QFontMetrics fm = p.fontMetrics();
    const int d = fm.horizontalAdvance(QStringLiteral("0"));
    const int a = fm.height();
    auto widthOf = [&](const std::string& s) { return fm.horizontalAdvance(Q(s)); };
    // Each tick has an x offset from the plot's left edge, a level, and optional label text and
    // date; d (the width of a digit) and widthOf let the layout measure labels.
    std::vector<TimeTick> ticks = ComputeTimeTicks(P.R - P.L, tLast, tFirst, mode == 2, d, widthOf, fs);
    if (mode == 1) {
        // Lines are gathered per level so that each grey pen is set once and drawn in a single
        // drawLines call.
        for (int level = 0; level < TimeTickLevels; ++level) {
            std::vector<QLine> lines;
            for (const auto& t : ticks)
                if (t.Level == level) lines.emplace_back(P.L + t.X, P.T, P.L + t.X, P.B - 1);
            if (lines.empty()) continue;
            int g = TimeTickGrey(level);
            p.setPen(QPen(QColor(g, g, g), 1));
            p.drawLines(lines.data(), static_cast<int>(lines.size()));
        }
        return;
    }
    for (const auto& t : ticks) {
        if (!t.Label) continue;
        QString s = Q(t.Text);
        // The label is centred on its tick and drawn twice, first white one pixel up and left,
        // then black, so it stays readable over bands and curves.
        int x = P.L + t.X - fm.horizontalAdvance(s) / 2;
        p.setPen(Qt::white);
        TextOut(p, x - 1, P.B - a - 1, s);
        p.setPen(Qt::black);
        TextOut(p, x, P.B - a, s);
        if (t.Date.empty()) continue;
        // The date above the first label, kept inside the plot.
        const QString date = Q(t.Date);
        const int dw = fm.horizontalAdvance(date);
        // Keeps the date one pixel inside both edges: with P.L = 0, P.R = 300, dw = 80 and t.X =
        // 290 it starts at 219 instead of 250.
        x = std::max(P.L + 1, std::min(P.L + t.X - dw / 2, P.R - dw - 1));
        p.setPen(Qt::white);
        TextOut(p, x - 1, P.B - 2 * a - 1, date);
        p.setPen(Qt::black);
        TextOut(p, x, P.B - 2 * a, date);
    }
}

void PaintValueGrid(QPainter& p, const QRect& plot) {
    const Box P = Box::Of(plot);
    const int H = P.B - P.T;
    std::vector<QLine> dotted, solid;
    for (int k = 1; k <= 49; ++k) {
        int y = P.B - (k * H) / 50;
        dotted.emplace_back(P.L, y, P.R - 1, y);
    }
    for (int k = 1; k <= 9; ++k) {
        // Every fifth dotted line falls exactly on a solid one, since (5k·H)/50 and (k·H)/10 floor
        // the same value; the solid pass is drawn second and covers it.
        int y = P.B - (k * H) / 10;
        solid.emplace_back(P.L, y, P.R - 1, y);
    }
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    p.drawLines(dotted.data(), static_cast<int>(dotted.size()));
    p.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    p.drawLines(solid.data(), static_cast<int>(solid.size()));
}

void PaintValueLabels(QPainter& p, const QRect& plot, const graph::ValueScale& scale,
                      const FormatSettings& fs) {
    const Box P = Box::Of(plot);
    const int H = P.B - P.T;
    const int q = p.fontMetrics().height();
    p.setPen(Qt::black);
    for (int k = 1; k <= 9; ++k) {
        // The value at tenth k of the scale: with Bottom 0 and Top 50, k = 3 gives 15.
        double value = k / 10.0 * (scale.Top - scale.Bottom) + scale.Bottom;
        QString text = Q(ValueLabelText(value, scale.Top, scale.Bottom, fs, scale.MinDecimals));
        // Centred vertically on solid grid line k of PaintValueGrid.
        int y = P.B - (k * H) / 10 - q / 2;
        int tw = TextWidth(p, text);
        // White boxes behind both copies hide the grid and curves under the text.
        p.fillRect(QRect(P.L, y, tw, q), Qt::white);
        TextOut(p, P.L, y, text);
        p.fillRect(QRect(P.R - tw, y, tw, q), Qt::white);
        TextOut(p, P.R - tw, y, text);
    }
}

void PaintUnitLabel(QPainter& p, const QRect& plot, const graph::ValueScale& scale, const std::string& unit,
                    const FormatSettings& fs) {
    if (unit.empty()) return;
    const Box P = Box::Of(plot);
    const int H = P.B - P.T;
    const int q = p.fontMetrics().height();
    // Uses the same value and y as PaintValueLabels' top label (k = 9) with the unit appended, so
    // it overwrites that label at the left edge.
    const QString text = Q(ValueLabelText(0.9 * (scale.Top - scale.Bottom) + scale.Bottom, scale.Top,
                                          scale.Bottom, fs, scale.MinDecimals) +
                           " " + UnitLabelText(unit));
    const int y = P.B - (9 * H) / 10 - q / 2;
    p.fillRect(QRect(P.L, y, TextWidth(p, text), q), Qt::white);
    p.setPen(Qt::black);
    TextOut(p, P.L, y, text);
}

int EdgeStripHeight(const TRecording& rec) {
    // PaintEdgeStrip divides this height back into one row per channel.
    return 7 * rec.ChannelCount();
}

void PaintEdgeStrip(QPainter& p, const QRect& strip, int plotWidth, const TRecording& rec) {
    const Box S = Box::Of(strip);
    const int n = rec.ChannelCount();
    const int W = plotWidth;
    // With a 21-pixel strip and 3 channels, each row is 7 pixels.
    const int rowH = static_cast<int>(Round(static_cast<double>(S.B - S.T) / n));
    p.fillRect(strip, Qt::white);
    for (int i = 0; i < n; ++i) {
        const TChannel& c = *rec.Channels[static_cast<size_t>(i)];
        const auto& fl = c.Stats.EdgeMarks;
        const size_t count = fl.size();
        std::vector<QLine> lines;
        // The selected channel's marks are drawn as five adjacent lines at offsets -2 to 2; other
        // channels get one line per mark.
        const bool selected = i == rec.SelectedChannel;
        const int y0 = S.T + i * rowH, y1 = S.T + (i + 1) * rowH;
        for (size_t j = 0; j < count; ++j) {
            if (!fl[j]) continue;
            int x = S.L;
            if (count > 1)
                x = S.L + RoundClamped((static_cast<double>(j) - 1) / static_cast<double>(count - 1) * W);
            for (int d = selected ? -2 : 0; d <= (selected ? 2 : 0); ++d)
                lines.emplace_back(x + d, y0, x + d, y1 - 1);
        }
        if (lines.empty()) continue;
        // One drawLines call per channel in the channel's colour; rows without marks were skipped
        // above.
        p.setPen(QPen(ColorOf(c.Color), 1));
        p.drawLines(lines.data(), static_cast<int>(lines.size()));
    }
}

} // namespace dz
