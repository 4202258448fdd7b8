/*
 * Draws channel curves by walking the visible samples once and reducing each pixel column to a
 * vertical line over the range of its magnitudes, plus a joining line from the previous column's
 * last value to this column's first. DrawCurve maps magnitudes to pixel heights with HeightMap and
 * has CurveWalker collect lines, dots and peak outline points. When samples are far apart, it
 * first paints a darker shadow pass offset by one pixel, then the curve, its dots and an optional
 * hatched peak band. PaintCurves chooses pen width and brushes per channel from the recording and
 * calls DrawCurve over the view.
 */
#include "viewer/GraphCurves.h"

#include "recording/Recording.h"
#include "viewer/GraphShortcuts.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <QLine>
#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

namespace dz {

using graph::Box;

namespace {

// Pixel height of a value: by magnitude, one pixel up, within 0..H. Clamped in floating point
// first, so that a value far above the top cannot wrap around when it becomes an integer.
struct HeightMap {
    double Range; // top - bottom
    double Bottom;
    int H;
    int operator()(double magnitude) const {
        // With Range 100, Bottom 0 and H 200, a magnitude of 25 gives hf = 50 and a height of 51,
        // while a magnitude of 100 or more ends at H.
        double hf = magnitude / Range * H + Bottom;
        if (!(hf == hf)) hf = 0; // not a number: drawn as zero
        if (hf > H) hf = H;
        if (hf < -1) hf = -1;
        // The +1 puts a zero value one pixel above the bottom; hf = -1 maps to 0.
        int h = static_cast<int>(std::nearbyint(hf)) + 1;
        return std::clamp(h, 0, H);
    }
};

// Smallest and largest magnitude of n > 0 values; a value that is not a number counts as 0.
void MagnitudeRange(const float* v, size_t n, float& lo, float& hi) {
    auto mag = [](float x) {
        float a = std::fabs(x);
        // A comparison with NaN is false, so NaN becomes 0 here.
        return a > 0.f ? a : 0.f;
    };
    lo = hi = mag(v[0]);
    size_t k = 0;
#ifdef __SSE2__
    // Magnitudes are never NaN nor -0 here, so the order of the comparisons cannot matter: four
    // lanes, two of them at a time. (MAXPS(a, 0) is a > 0 ? a : 0, NaN included.)
    const __m128 signBits = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
    const __m128 zero = _mm_setzero_ps();
    __m128 lo4[2] = {_mm_set1_ps(lo), _mm_set1_ps(lo)};
    __m128 hi4[2] = {lo4[0], lo4[0]};
    // Eight values per pass into two independent accumulator pairs; the scalar loop below finishes
    // the remaining values, up to seven.
    for (; k + 8 <= n; k += 8)
        for (int u = 0; u < 2; ++u) {
            const __m128 a =
                _mm_max_ps(_mm_and_ps(_mm_loadu_ps(v + k + 4 * static_cast<size_t>(u)), signBits), zero);
            lo4[u] = _mm_min_ps(a, lo4[u]);
            hi4[u] = _mm_max_ps(a, hi4[u]);
        }
    // Folds the two accumulators, then the four lanes, into lo and hi.
    alignas(16) float los[4], his[4];
    _mm_store_ps(los, _mm_min_ps(lo4[0], lo4[1]));
    _mm_store_ps(his, _mm_max_ps(hi4[0], hi4[1]));
    for (int l = 0; l < 4; ++l) {
        lo = std::min(lo, los[l]);
        hi = std::max(hi, his[l]);
    }
#endif
    for (; k < n; ++k) {
        const float a = mag(v[k]);
        lo = a < lo ? a : lo;
        hi = a > hi ? a : hi;
    }
}

// The curve walk shared by the shadow and the main pass.
class CurveWalker {
public:
    // dx and dy shift every line and dot (not the peak points) by that many pixels; the shadow
    // pass uses 1, 1.
    CurveWalker(const Box& plot, const TChannel& c, int32_t s0, int32_t s1, const HeightMap& hm, int dx,
                int dy)
        : P_(plot), c_(c), s0_(s0), s1_(s1), hm_(hm), dx_(dx), dy_(dy), W_(plot.R - plot.L) {}

    // Vertical and joining lines in widget pixels, ready for drawLines.
    std::vector<QLine> Lines;
    // Dot centres, collected only when Run's close is set.
    std::vector<QPoint> Dots;
    // Points along the curve's upper edge for the peak band, never shifted by dx or dy.
    std::vector<QPoint> Peak;

    // lx, lo and hi hold the current column's x and height range, and lh the height of its last
    // valid sample; a column's vertical line is pushed only when a later column begins.
    void Run(bool close, bool collectPeak) {
        const int H = hm_.H;
        int lx = 0, lh = 0, lo = INT_MAX, hi = -INT_MAX;
        // pg records that an invalid sample came since the last valid one; a column whose first
        // valid sample follows one gets no joining line, so the curve breaks there.
        bool pg = false;
        bool anyValid = false;
        const float* v = c_.Values.data();
        const uint8_t* g = c_.Invalid.data();
        // Invalid flags count only when there is one per value; otherwise every sample is treated
        // as valid.
        const bool hasInvalid = c_.Invalid.size() == c_.Values.size();
        Lines.reserve(static_cast<size_t>(W_) * 2 + 4);
        int64_t i = s0_;
        while (i <= s1_) {
            const int cx = XOf(i);
            const int64_t j = RunEnd(i, cx);
            // One pixel column: the first and last valid sample and the magnitude range.
            int64_t firstValid = -1, lastValid = -1;
            bool pgAtFirst = false;
            float minA = 0, maxA = 0;
            const size_t len = static_cast<size_t>(j - i + 1);
            // memchr looks for any invalid flag in the column; if there is none, the fast range
            // path applies.
            if (!hasInvalid || !std::memchr(g + i, 1, len)) {
                // No gap in this column: a plain magnitude range, four lanes at a time.
                firstValid = i;
                lastValid = j;
                pgAtFirst = pg;
                pg = false;
                MagnitudeRange(v + i, len, minA, maxA);
            } else
                for (int64_t k = i; k <= j; ++k) {
                    if (hasInvalid && g[k]) {
                        pg = true;
                        continue;
                    }
                    float a = std::fabs(v[k]);
                    a = a > 0.f ? a : 0.f;
                    if (firstValid < 0) {
                        firstValid = k;
                        pgAtFirst = pg;
                        minA = maxA = a;
                    } else {
                        if (a < minA) minA = a;
                        if (a > maxA) maxA = a;
                    }
                    lastValid = k;
                    pg = false;
                }
            if (firstValid >= 0) {
                const int hFirst = hm_(std::fabs(static_cast<double>(v[firstValid])));
                const int hMin = hm_(minA), hMax = hm_(maxA);
                // Columns only move right and XOf(s0) is 0, so this branch is taken only for
                // column 0, the starting value of lx.
                if (cx == lx) {
                    lo = std::min(lo, hMin);
                    hi = std::max(hi, hMax);
                    // The very first sample starts the curve: it gets its dot like every other.
                    if (!anyValid && close) Dots.emplace_back(P_.L + cx + dx_, P_.B - hFirst + dy_);
                } else {
                    if (lo < hi && !pgAtFirst)
                        Lines.emplace_back(P_.L + lx + dx_, P_.B - lo + dy_, P_.L + lx + dx_,
                                           P_.B - hi + dy_);
                    // When both ends sit at the clamp height H, above the plot's top, no joining
                    // line, dot or peak point is added.
                    if (!(lh == H && hFirst == H)) {
                        if (!pgAtFirst)
                            Lines.emplace_back(P_.L + lx + dx_, P_.B - lh + dy_, P_.L + cx + dx_,
                                               P_.B - hFirst + dy_);
                        if (close) Dots.emplace_back(P_.L + cx + dx_, P_.B - hFirst + dy_);
                        if (collectPeak) {
                            // The peak outline starts at the previous column's end, then gains one
                            // point per column change.
                            if (Peak.empty()) Peak.emplace_back(P_.L + lx, P_.B - lh);
                            Peak.emplace_back(P_.L + cx, P_.B - hFirst);
                        }
                    }
                    lx = cx;
                    lo = hMin;
                    hi = hMax;
                }
                // Where the next joining line starts: the height of this column's last valid
                // sample.
                lh = hm_(std::fabs(static_cast<double>(v[lastValid])));
                anyValid = true;
            }
            i = j + 1;
        }
    }

private:
    int XOf(int64_t i) const {
        // With s0 = 100, s1 = 200 and W = 400, sample 150 falls in column 200; DrawCurve ensures
        // s1 > s0.
        double x = std::nearbyint(static_cast<double>(i - s0_) / static_cast<double>(s1_ - s0_) * W_);
        return x > W_ ? W_ : static_cast<int>(x);
    }
    // The last sample from i on that falls into column cx (columns never go back).
    int64_t RunEnd(int64_t i, int cx) const {
        const double span = static_cast<double>(s1_ - s0_);
        // Estimates from the column's centre, then steps back while XOf overshoots and forward
        // while the next sample still maps to cx: with s0 = 0, s1 = 1000, W = 100 and cx = 3 the
        // estimate 35 rounds to column 4, so j = 34.
        int64_t j = s0_ + static_cast<int64_t>(std::floor((cx + 0.5) * span / W_));
        j = std::clamp<int64_t>(j, i, s1_);
        while (j > i && XOf(j) > cx) --j;
        while (j < s1_ && XOf(j + 1) == cx) ++j;
        return j;
    }

    Box P_;
    const TChannel& c_;
    int64_t s0_, s1_;
    HeightMap hm_;
    int dx_, dy_;
    int W_;
};

void DrawDots(QPainter& p, const std::vector<QPoint>& dots, const QColor& pen, const QBrush& brush,
              bool highlight) {
    p.setPen(QPen(pen, 1));
    p.setBrush(brush);
    // 8-pixel circles centred on each dot; the highlight adds five white pixels up and left of
    // each centre.
    for (const QPoint& d : dots) p.drawEllipse(QRect(d.x() - 4, d.y() - 4, 8, 8));
    if (!highlight) return;
    p.setPen(QPen(Qt::white, 1));
    static constexpr int kHighlight[5][2] = {{-2, -1}, {-2, -2}, {-2, 0}, {-1, -2}, {0, -2}};
    for (const QPoint& d : dots)
        for (const auto& o : kHighlight) p.drawPoint(d.x() + o[0], d.y() + o[1]);
}

} // namespace

void DrawCurve(QPainter& p, const QRect& plot, const TChannel& channel, int32_t s0, int32_t s1, bool peak,
               double top, double bottom, const CurveStyle& style) {
    const Box P = Box::Of(plot);
    const int H = P.B - P.T, W = P.R - P.L;
    // Nothing is drawn for an empty or inverted sample range, an empty plot, or samples outside
    // the channel.
    if (s1 <= s0 || H <= 0 || W <= 0 || s0 < 0 || s1 >= channel.SampleCount()) return;
    // Integer division: W = 400 with 20 steps gives 20, so dots are drawn, while 25 steps gives
    // 16, so they are not.
    const bool close = W / (static_cast<int64_t>(s1) - s0) > 16;
    const QColor c = style.Color;
    const HeightMap hm{top - bottom, bottom, H};
    // Lines are drawn without antialiasing; the painter's previous setting is restored at the end.
    const bool oldAA = p.testRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::Antialiasing, false);

    // The shadow, one pixel right and down at half brightness, is drawn only for at most 10000
    // steps with dots, and first, so the curve covers it.
    if (static_cast<int64_t>(s1) - s0 <= 10000 && close) {
        const QColor shadow(c.red() / 2, c.green() / 2, c.blue() / 2);
        CurveWalker sw(P, channel, s0, s1, hm, 1, 1);
        sw.Run(true, false);
        p.setPen(QPen(shadow, style.PenWidth));
        p.drawLines(sw.Lines.data(), static_cast<int>(sw.Lines.size()));
        DrawDots(p, sw.Dots, shadow, QBrush(shadow), false);
    }

    CurveWalker w(P, channel, s0, s1, hm, 0, 0);
    w.Run(close, peak);
    DrawLinesQuickly(p, w.Lines, QPen(c, style.PenWidth, Qt::SolidLine, Qt::FlatCap));
    if (!w.Dots.empty()) {
        // Dots use the peak brush recoloured to the curve's colour, or a solid fill when that
        // brush is empty.
        QBrush dotBrush = style.PeakBrush.style() == Qt::NoBrush ? QBrush(c) : style.PeakBrush;
        dotBrush.setColor(c);
        DrawDots(p, w.Dots, c, dotBrush, true);
    }

    if (peak && !w.Peak.empty()) {
        const size_t m = w.Peak.size();
        // The peak points run left to right, then the same points 20 pixels lower (not below the
        // plot's bottom) run right to left; with m = 3, indices 0..2 are the outline and 5..3 its
        // lowered copy.
        QPolygon poly(static_cast<int>(2 * m));
        for (size_t k = 0; k < m; ++k) {
            poly[static_cast<int>(k)] = w.Peak[k];
            poly[static_cast<int>(2 * m - 1 - k)] = QPoint(w.Peak[k].x(), std::min(w.Peak[k].y() + 20, P.B));
        }
        QBrush b = style.PeakBrush.style() == Qt::NoBrush ? QBrush(c, Qt::BDiagPattern) : style.PeakBrush;
        b.setColor(c);
        p.setPen(Qt::NoPen);
        p.setBrush(b);
        p.drawPolygon(poly);
    }
    // Leaves the painter without a brush for later drawing.
    p.setBrush(Qt::NoBrush);
    p.setRenderHint(QPainter::Antialiasing, oldAA);
}

void PaintCurves(QPainter& p, const QRect& plot, const TRecording& rec, const std::vector<int32_t>& channels,
                 const graph::ValueScale& scale, bool screen) {
    const int32_t vs = rec.ViewStart, ve = rec.ViewEnd;
    for (const int32_t i : channels) {
        const TChannel& c = *rec.Channels[static_cast<size_t>(i)];
        CurveStyle style;
        style.Color = ColorOf(c.Color);
        // Only on screen do unselected channels get a 1-pixel pen; elsewhere every curve is 2
        // pixels wide.
        style.PenWidth = (i == rec.SelectedChannel || !screen) ? 2 : 1;
        // PeakMode 1 gives a hatched brush and also turns on the peak band in DrawCurve; other
        // modes use a solid brush for the dots.
        style.PeakBrush = rec.PeakMode == 1 ? QBrush(style.Color, Qt::BDiagPattern) : QBrush(style.Color);
        DrawCurve(p, plot, c, vs, ve, rec.PeakMode == 1, scale.Top, scale.Bottom, style);
    }
}

} // namespace dz
