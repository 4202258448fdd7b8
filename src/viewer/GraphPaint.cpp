#include "viewer/GraphPaint.h"

#include "analysis/Stats.h"
#include "analysis/StatsPaint.h"
#include "base/FileUtil.h"
#include "base/Language.h"
#include "base/Conversions.h"
#include "gui/QtText.h"
#include "recording/CommentText.h"
#include "recording/Recording.h"
#include "viewer/GraphTexts.h"
#include "viewer/TimeAxis.h"
#include "viewer/ViewRange.h"

#include <QFontMetrics>
#include <QLine>
#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

namespace dz {

const TColor BandColors[4] = {0xDDFFDD, 0xAAFFFF, 0xDDDDFF, 0xFFDDFF};

namespace {

// Rectangles here are Left, Top, Right, Bottom with Right and Bottom exclusive.
struct Box {
    int L = 0, T = 0, R = 0, B = 0;
    static Box Of(const QRect& r) { return {r.x(), r.y(), r.x() + r.width(), r.y() + r.height()}; }
    QRect Q() const { return QRect(L, T, R - L, B - T); }
};

// Text with its top-left corner at (x, y).
void TextOut(QPainter& p, int x, int y, const QString& s) {
    p.drawText(x, y + p.fontMetrics().ascent(), s);
}

int TextWidth(const QPainter& p, const QString& s) {
    return p.fontMetrics().horizontalAdvance(s);
}

int TextHeight(const QPainter& p) {
    return p.fontMetrics().height();
}

// A frame inside the box, one pixel wide, in the current pen.
void FrameRect(QPainter& p, const Box& b) {
    if (b.R - b.L < 1 || b.B - b.T < 1) return;
    p.drawRect(b.L, b.T, b.R - b.L - 1, b.B - b.T - 1);
}

// A raised frame of width 1 inside the box.
void RaisedFrame(QPainter& p, const Box& b) {
    if (b.R - b.L < 2 || b.B - b.T < 2) return;
    p.setPen(Qt::white);
    p.drawLine(b.L, b.T, b.R - 2, b.T);
    p.drawLine(b.L, b.T, b.L, b.B - 2);
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawLine(b.L, b.B - 1, b.R - 1, b.B - 1);
    p.drawLine(b.R - 1, b.T, b.R - 1, b.B - 1);
}

// Pixel height of a value: by magnitude, one pixel up, within 0..H. Clamped in floating point
// first, so that a value far above the top cannot wrap around when it becomes an integer.
struct HeightMap {
    double Range; // top - bottom
    double Bottom;
    int H;
    int operator()(double magnitude) const {
        double hf = magnitude / Range * H + Bottom;
        if (!(hf == hf)) hf = 0; // not a number: drawn as zero
        if (hf > H) hf = H;
        if (hf < -1) hf = -1;
        int h = static_cast<int>(std::nearbyint(hf)) + 1;
        return std::clamp(h, 0, H);
    }
};

// Smallest and largest magnitude of n > 0 values; a value that is not a number counts as 0.
void MagnitudeRange(const float* v, size_t n, float& lo, float& hi) {
    auto mag = [](float x) {
        float a = std::fabs(x);
        return a > 0.f ? a : 0.f;
    };
    float lo4[4], hi4[4];
    for (int l = 0; l < 4; ++l) lo4[l] = hi4[l] = mag(v[0]);
    size_t k = 0;
    for (; k + 4 <= n; k += 4)
        for (int l = 0; l < 4; ++l) {
            float a = mag(v[k + static_cast<size_t>(l)]);
            lo4[l] = a < lo4[l] ? a : lo4[l];
            hi4[l] = a > hi4[l] ? a : hi4[l];
        }
    for (; k < n; ++k) {
        float a = mag(v[k]);
        lo4[0] = a < lo4[0] ? a : lo4[0];
        hi4[0] = a > hi4[0] ? a : hi4[0];
    }
    lo = std::min(std::min(lo4[0], lo4[1]), std::min(lo4[2], lo4[3]));
    hi = std::max(std::max(hi4[0], hi4[1]), std::max(hi4[2], hi4[3]));
}

// The curve walk shared by the shadow and the main pass.
class CurveWalker {
public:
    CurveWalker(const Box& plot, const TChannel& c, int32_t s0, int32_t s1, const HeightMap& hm, int dx, int dy)
        : P_(plot), c_(c), s0_(s0), s1_(s1), hm_(hm), dx_(dx), dy_(dy), W_(plot.R - plot.L) {}

    std::vector<QLine> Lines;
    std::vector<QPoint> Dots;
    std::vector<QPoint> Peak;

    void Run(bool close, bool collectPeak) {
        const int H = hm_.H;
        int lx = 0, lh = 0, lo = INT_MAX, hi = -INT_MAX;
        bool pg = false;
        bool anyValid = false;
        const float* v = c_.Values.data();
        const uint8_t* g = c_.Invalid.data();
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
                if (cx == lx) {
                    lo = std::min(lo, hMin);
                    hi = std::max(hi, hMax);
                    // The very first sample starts the curve: it gets its dot like every other.
                    if (!anyValid && close) Dots.emplace_back(P_.L + cx + dx_, P_.B - hFirst + dy_);
                } else {
                    if (lo < hi && !pgAtFirst)
                        Lines.emplace_back(P_.L + lx + dx_, P_.B - lo + dy_, P_.L + lx + dx_,
                                           P_.B - hi + dy_);
                    if (!(lh == H && hFirst == H)) {
                        if (!pgAtFirst)
                            Lines.emplace_back(P_.L + lx + dx_, P_.B - lh + dy_, P_.L + cx + dx_,
                                               P_.B - hFirst + dy_);
                        if (close) Dots.emplace_back(P_.L + cx + dx_, P_.B - hFirst + dy_);
                        if (collectPeak) {
                            if (Peak.empty()) Peak.emplace_back(P_.L + lx, P_.B - lh);
                            Peak.emplace_back(P_.L + cx, P_.B - hFirst);
                        }
                    }
                    lx = cx;
                    lo = hMin;
                    hi = hMax;
                }
                lh = hm_(std::fabs(static_cast<double>(v[lastValid])));
                anyValid = true;
            }
            i = j + 1;
        }
    }

private:
    int XOf(int64_t i) const {
        double x = std::nearbyint(static_cast<double>(i - s0_) / static_cast<double>(s1_ - s0_) * W_);
        return x > W_ ? W_ : static_cast<int>(x);
    }
    // The last sample from i on that falls into column cx (columns never go back).
    int64_t RunEnd(int64_t i, int cx) const {
        const double span = static_cast<double>(s1_ - s0_);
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
    for (const QPoint& d : dots) p.drawEllipse(QRect(d.x() - 4, d.y() - 4, 8, 8));
    if (!highlight) return;
    p.setPen(QPen(Qt::white, 1));
    static constexpr int kHighlight[5][2] = {{-2, -1}, {-2, -2}, {-2, 0}, {-1, -2}, {0, -2}};
    for (const QPoint& d : dots)
        for (const auto& o : kHighlight) p.drawPoint(d.x() + o[0], d.y() + o[1]);
}

} // namespace

void PaintEmptyCross(QPainter& p, const QRect& r) {
    p.fillRect(r, Qt::white);
    p.setPen(QPen(Qt::black, 1));
    Box b = Box::Of(r);
    p.drawLine(b.L, b.T, b.R, b.B);
    p.drawLine(b.R, b.T, b.L, b.B);
}

void PaintBands(QPainter& p, char unit, const QRect& plot, double top, double bottom) {
    if (GetFarbschwelle(unit, 0) == 0) {
        p.fillRect(plot, Qt::white);
        return;
    }
    const Box P = Box::Of(plot);
    const int H = P.B - P.T;
    int lower = P.B;
    for (int j = 0; j < 4; ++j) {
        int y = P.T;
        if (j < 3) {
            double yf = P.B - (GetFarbschwelle(unit, j) - bottom) / (top - bottom) * H;
            if (!(yf == yf)) yf = P.T;
            yf = std::clamp(yf, static_cast<double>(P.T) - 1, static_cast<double>(P.B));
            y = std::max(static_cast<int>(std::nearbyint(yf)), P.T);
        }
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
    std::vector<TimeTick> ticks = ComputeTimeTicks(P.R - P.L, tLast, tFirst, mode == 2, d, widthOf, fs);
    if (mode == 1) {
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
        int x = P.L + t.X - fm.horizontalAdvance(s) / 2;
        p.setPen(Qt::white);
        TextOut(p, x - 1, P.B - a - 1, s);
        p.setPen(Qt::black);
        TextOut(p, x, P.B - a, s);
    }
}

void DrawCurve(QPainter& p, const QRect& plot, const TChannel& channel, int32_t s0, int32_t s1, bool peak,
               double top, double bottom, const CurveStyle& style) {
    const Box P = Box::Of(plot);
    const int H = P.B - P.T, W = P.R - P.L;
    if (s1 <= s0 || H <= 0 || W <= 0 || s0 < 0 || s1 >= channel.SampleCount()) return;
    const bool close = W / (static_cast<int64_t>(s1) - s0) > 16;
    const QColor c = style.Color;
    const HeightMap hm{top - bottom, bottom, H};
    const bool oldAA = p.testRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::Antialiasing, false);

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
    p.setPen(QPen(c, style.PenWidth, Qt::SolidLine, Qt::FlatCap));
    p.drawLines(w.Lines.data(), static_cast<int>(w.Lines.size()));
    if (!w.Dots.empty()) {
        QBrush dotBrush = style.PeakBrush.style() == Qt::NoBrush ? QBrush(c) : style.PeakBrush;
        dotBrush.setColor(c);
        DrawDots(p, w.Dots, c, dotBrush, true);
    }

    if (peak && !w.Peak.empty()) {
        const size_t m = w.Peak.size();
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
    p.setBrush(Qt::NoBrush);
    p.setRenderHint(QPainter::Antialiasing, oldAA);
}

void DrawAudioNote(QPainter& p, TAudioNote& note, QRect rect, TDateTime shownStart, TDateTime shownEnd,
                   bool remember, const QColor& buttonFace) {
    Box R = Box::Of(rect);
    if (R.R - R.L < 20) R.R = R.L + 20;
    if (remember) note.Box = TRect{R.L, R.T, R.R, R.B};
    p.fillRect(R.Q(), buttonFace);

    if (note.Riff.Samples.size() >= 4 && !note.Envelope.empty()) {
        const int last = static_cast<int>(note.Envelope.size()) - 1;
        const double len = note.EndTime - note.StartTime;
        int from = 0, to = last;
        if (len > 0 && std::isfinite(len)) {
            from = std::max(0, RoundClamped(last * (shownStart - note.StartTime) / len));
            to = std::min(last, RoundClamped(last * (shownEnd - note.StartTime) / len));
        }
        const QColor ink = QColor(Qt::black);
        if (from < to) {
            const double span = to - from;
            const double w = R.R - R.L;
            for (int k = from; k <= to; ++k) {
                int x1 = R.L + RoundClamped((k - from) / span * w);
                int x2 = std::min(R.R, R.L + RoundClamped((k - from + 1) / span * w));
                int y = R.B - RoundClamped((R.B - R.T) *
                                           std::clamp(note.Envelope[static_cast<size_t>(k)], 0.0, 1.0));
                if (x2 > x1 && R.B > y) p.fillRect(QRect(x1, y, x2 - x1, R.B - y), ink);
            }
        }
    }

    const QString name = Q(ExtractFileName(note.FileName));
    p.save();
    p.setClipRect(R.Q(), Qt::IntersectClip);
    p.setPen(Qt::white);
    TextOut(p, R.L + 1, R.T + 1, name);
    p.setPen(QColor(0, 0, 0xFF));
    TextOut(p, R.L + 2, R.T + 2, name);
    p.restore();
    RaisedFrame(p, R);

    if (!remember) return;
    const int h = R.B - R.T + 2;
    const Box button{R.L - h, R.T - 1, R.L, R.B + 1};
    p.fillRect(button.Q(), buttonFace);
    const QPoint tri[3] = {QPoint(button.L + h / 4, button.T + h / 5),
                           QPoint(button.R - h / 4, button.T + h / 2),
                           QPoint(button.L + h / 4, button.B - h / 5)};
    const bool oldAA = p.testRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    const struct {
        int d;
        QColor c;
    } layers[] = {{-1, Qt::white}, {1, Qt::black}, {0, QColor(0, 0xFF, 0)}};
    for (const auto& l : layers) {
        QPolygon poly;
        for (const QPoint& pt : tri) poly << pt + QPoint(l.d, l.d);
        p.setBrush(l.c);
        p.drawPolygon(poly);
    }
    p.setRenderHint(QPainter::Antialiasing, oldAA);
    p.setBrush(Qt::NoBrush);
    RaisedFrame(p, button);
    note.Box.Left = button.L + 1;
    note.Box.Right = R.R - 1;
}

GraphResult PaintGraph(QPainter& p, const QRect& rect, const GraphState& s) {
    GraphResult result;
    TRecording* rec = s.Rec;
    const Box R = Box::Of(rect);
    if (!rec || rec->ViewEnd <= rec->ViewStart || rec->ChannelCount() == 0 || rec->ViewStart < 0 ||
        rec->ViewEnd >= rec->SampleCount()) {
        PaintEmptyCross(p, rect);
        return result;
    }
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    const int32_t vs = rec->ViewStart, ve = rec->ViewEnd;
    const int n = rec->ChannelCount();
    const int shownLimit = std::min(n, MaxChannels);
    auto shown = [&](int i) { return i < shownLimit && rec->ChannelShown[static_cast<size_t>(i)]; };

    // 2. Plot area, with the edge strip on top.
    Box P = R;
    if (s.Edges) P.T = R.T + 7 * n;
    const int W = P.R - P.L;
    const int rowH = static_cast<int>(Round(static_cast<double>(P.T - R.T) / n));

    // 3. Edge strip: one row per channel, a mark per edge column; the selected channel's 5 wide.
    if (s.Edges) {
        p.fillRect(QRect(R.L, R.T, R.R - R.L, P.T - R.T), Qt::white);
        for (int i = 0; i < n; ++i) {
            const TChannel& c = *rec->Channels[static_cast<size_t>(i)];
            const auto& fl = c.Stats.Flanken;
            const size_t count = fl.size();
            std::vector<QLine> lines;
            const bool selected = i == rec->SelectedChannel;
            const int y0 = R.T + i * rowH, y1 = R.T + (i + 1) * rowH;
            for (size_t j = 0; j < count; ++j) {
                if (!fl[j]) continue;
                int x = R.L;
                if (count > 1)
                    x = R.L + RoundClamped((static_cast<double>(j) - 1) / static_cast<double>(count - 1) * W);
                for (int d = selected ? -2 : 0; d <= (selected ? 2 : 0); ++d)
                    lines.emplace_back(x + d, y0, x + d, y1 - 1);
            }
            if (lines.empty()) continue;
            p.setPen(QPen(ColorOf(c.Color), 1));
            p.drawLines(lines.data(), static_cast<int>(lines.size()));
        }
    }

    // 4. Title band below the plot.
    const std::vector<std::string> titleLines = TitleLines(rec->Title);
    const int h = TextHeight(p);
    if (!titleLines.empty()) {
        P.B = std::max(P.T, P.B - static_cast<int>(titleLines.size()) * h);
        const Box T{P.L, P.B, P.R, R.B};
        p.fillRect(T.Q(), Qt::white);
        p.setPen(Qt::black);
        for (size_t k = 0; k < titleLines.size(); ++k) {
            QString line = Q(titleLines[k]);
            TextOut(p, (T.R + T.L - TextWidth(p, line)) / 2, T.T + static_cast<int>(k) * h, line);
        }
    }
    const int H = P.B - P.T;
    result.Plot = P.Q();

    // 5. Value scale.
    const double yTop = ScaleTop(s.ManualTop, *rec);
    const double yBottom = 0;
    result.YTop = yTop;
    result.YBottom = yBottom;

    // 6. Background bands of the selected channel, else of the first shown one.
    int bandChannel = -1;
    if (rec->SelectedChannel >= 0 && rec->SelectedChannel < n && shown(rec->SelectedChannel))
        bandChannel = rec->SelectedChannel;
    else
        for (int i = 0; i < n; ++i)
            if (shown(i)) {
                bandChannel = i;
                break;
            }
    if (s.WhiteBackground) bandChannel = -1;
    PaintBands(p, bandChannel >= 0 ? rec->Channels[static_cast<size_t>(bandChannel)]->UnitCode : ' ', P.Q(),
               yTop, yBottom);

    // 7. Time grid.
    const TDateTime tFirst = rec->Times[static_cast<size_t>(vs)], tLast = rec->Times[static_cast<size_t>(ve)];
    PaintTimeAxis(p, P.Q(), 1, tLast, tFirst, s.Fs);

    // 8. Value grid: dotted fiftieths, solid tenths.
    {
        std::vector<QLine> dotted, solid;
        for (int k = 1; k <= 49; ++k) {
            int y = P.B - (k * H) / 50;
            dotted.emplace_back(P.L, y, P.R - 1, y);
        }
        for (int k = 1; k <= 9; ++k) {
            int y = P.B - (k * H) / 10;
            solid.emplace_back(P.L, y, P.R - 1, y);
        }
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.drawLines(dotted.data(), static_cast<int>(dotted.size()));
        p.setPen(QPen(Qt::black, 1, Qt::SolidLine));
        p.drawLines(solid.data(), static_cast<int>(solid.size()));
    }

    // 9. Value labels at both edges.
    {
        const int q = p.fontMetrics().height();
        p.setPen(Qt::black);
        for (int k = 1; k <= 9; ++k) {
            double value = k / 10.0 * (yTop - yBottom) + yBottom;
            QString text = Q(ValueLabelText(value, yTop, yBottom, s.Fs));
            int y = P.B - (k * H) / 10 - q / 2;
            int tw = TextWidth(p, text);
            p.fillRect(QRect(P.L, y, tw, q), Qt::white);
            TextOut(p, P.L, y, text);
            p.fillRect(QRect(P.R - tw, y, tw, q), Qt::white);
            TextOut(p, P.R - tw, y, text);
        }
    }

    // 10. Curves.
    for (int i = 0; i < n; ++i) {
        if (!shown(i)) continue;
        TChannel& c = *rec->Channels[static_cast<size_t>(i)];
        CurveStyle style;
        style.Color = ColorOf(c.Color);
        style.PenWidth = (i == rec->SelectedChannel || !s.Screen) ? 2 : 1;
        style.PeakBrush = rec->PeakMode == 1 ? QBrush(style.Color, Qt::BDiagPattern) : QBrush(style.Color);
        c.StatParams.VonIdx = vs;
        c.StatParams.BisIdx = ve;
        DrawCurve(p, P.Q(), c, vs, ve, rec->PeakMode == 1, yTop, yBottom, style);
    }

    // 11. Time labels.
    PaintTimeAxis(p, P.Q(), 2, tLast, tFirst, s.Fs);

    // 12. Legend.
    {
        QFont normal = p.font(), bold = p.font();
        bold.setBold(true);
        QFont italic = normal;
        italic.setItalic(true);
        int m = 0, w = 0;
        for (int i = 0; i < n; ++i) {
            if (!shown(i)) continue;
            QFontMetrics fm(i == rec->SelectedChannel ? bold : normal);
            w = std::max(w, fm.horizontalAdvance(Q(rec->Channels[static_cast<size_t>(i)]->DisplayName())));
            ++m;
        }
        const QString peakText = Q("(" + text(187) + ")");
        if (rec->PeakMode == 1) {
            w = std::max(w, QFontMetrics(italic).horizontalAdvance(peakText));
            ++m;
        }
        const Box B{P.R - w - 12, P.T + 4, P.R - 4, P.T + 12 + m * h};
        p.fillRect(B.Q(), Qt::white);
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::NoBrush);
        FrameRect(p, B);
        int k = 0;
        for (int i = 0; i < n; ++i) {
            if (!shown(i)) continue;
            const TChannel& c = *rec->Channels[static_cast<size_t>(i)];
            p.setFont(i == rec->SelectedChannel ? bold : normal);
            p.setPen(ColorOf(c.Color));
            TextOut(p, B.L + 4, B.T + 4 + k * h, Q(c.DisplayName()));
            ++k;
        }
        if (rec->PeakMode == 1) {
            p.setFont(italic);
            p.setPen(Qt::black);
            TextOut(p, B.L + 4, B.T + 4 + k * h, peakText);
        }
        p.setFont(normal);
        p.setPen(Qt::black);
    }

    // 13. Comment labels; the ones at the view's very ends are not drawn.
    for (auto& cm : rec->Comments) {
        const int32_t c = cm.Index;
        if (!(vs < c && c < ve) || !IsDrawnComment(cm.Text)) {
            // Only what is on the screen can be clicked.
            if (s.Screen) cm.Box = TRect{};
            continue;
        }
        const int x = P.L + RoundClamped(static_cast<double>(c - vs) / (static_cast<double>(ve) - vs) * W);
        const std::vector<std::string> lines = CommentLabelLines(cm.Text);
        const int y0 = P.T + 10;
        Box box{x, y0, x, y0};
        std::vector<QString> qlines;
        for (const auto& l : lines) {
            QString ql = Q(l);
            int tw = TextWidth(p, ql);
            box.L = std::min(box.L, x - tw / 2);
            box.R = std::max(box.R, x + tw / 2);
            box.B += h;
            qlines.push_back(ql);
        }
        box.L -= 4;
        box.T -= 4;
        box.R += 4;
        box.B += 4;
        p.fillRect(box.Q(), Qt::white);
        p.setPen(QPen(Qt::black, 1));
        FrameRect(p, box);
        int y = y0;
        for (const QString& ql : qlines) {
            TextOut(p, x - TextWidth(p, ql) / 2, y, ql);
            y += h;
        }
        const QPoint pointer[3] = {QPoint(x - 4, box.B), QPoint(x, box.B + 4), QPoint(x + 4, box.B)};
        p.drawPolyline(pointer, 3);
        if (s.Screen) cm.Box = TRect{box.L, box.T, box.R, box.B};
    }

    // 14. Audio notes, placed by time.
    const double tSpan = tLast - tFirst;
    const bool spanOk = tSpan > 0 && std::isfinite(tSpan);
    for (auto& notePtr : rec->AudioNotes) {
        if (!notePtr) continue;
        TAudioNote& note = *notePtr;
        if (note.EndTime < tFirst || note.StartTime > tLast) {
            note.Box = TRect{-1, -1, -1, -1};
            continue;
        }
        const TDateTime t0 = std::max(note.StartTime, tFirst), t1 = std::min(note.EndTime, tLast);
        auto xAt = [&](TDateTime t) { return spanOk ? P.L + RoundClamped((t - tFirst) / tSpan * W) : P.L; };
        const int x0 = xAt(t0), x1 = xAt(t1);
        DrawAudioNote(p, note, QRect(x0, P.T + 50, x1 - x0, 20), t0, t1, s.Screen, s.ButtonFace);
    }

    p.restore();
    result.Drawn = true;
    return result;
}

} // namespace dz
