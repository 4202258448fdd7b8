/*
 * Index arithmetic on a view range of sample indices: zoom about a centre, scroll, show all, map
 * pixels to samples, wheel zoom factor, scrollbar model and snapping a time range to samples. It
 * also chooses the graph's scale top from the channels' statistics, which callers must have
 * brought up to date. Each function that moves the view compares against a copy taken on entry and
 * returns whether anything changed. Sums of two int32 indices are done in int64 and saturated back
 * with ClampToInt32.
 */
#include "viewer/ViewRange.h"

#include "base/Conversions.h"
#include "recording/Recording.h"

#include <algorithm>
#include <cmath>

namespace dz {

namespace {

// Views shorter than this cannot be zoomed or scrolled: the end rule would empty them.
constexpr int32_t kMinZoomSamples = 3;

int32_t ClampToInt32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// Integer halving that truncates toward zero, as the view arithmetic has always done.
int64_t HalfTrunc(int64_t v) {
    // For example, -3 gives -1.
    return v / 2;
}

} // namespace

// The centre's distance to each edge is scaled by factor (below 1 zooms in), and each distance is
// at least 10 samples. For example, view 100..300, centre 200 and factor 0.5 give 150..250.
bool RelZoomHere(ViewRange& v, int32_t sampleCount, int32_t centre, double factor) {
    if (sampleCount < kMinZoomSamples) return false;
    const ViewRange old = v;
    const int64_t h = sampleCount - 1;
    // A centre from a mouse position outside the graph still has to lie in the recording.
    const int64_t c = std::clamp<int64_t>(centre, 0, h);
    int64_t left = RoundClamped((static_cast<double>(c) - v.Start) * factor);
    int64_t right = RoundClamped(factor * (static_cast<double>(v.End) - static_cast<double>(c)));
    if (left < 10) left = 10;
    if (right < 10) right = 10;
    int64_t start = c - left;
    int64_t end = c + right;
    if (start < 0) start = 0;
    // H - 1, not H: a zoom step that reaches the end leaves the last sample outside the view.
    if (end >= h) end = h - 1;
    v.Start = ClampToInt32(start);
    v.End = ClampToInt32(end);
    return !(v == old);
}

bool RelZoom(ViewRange& v, int32_t sampleCount, double factor) {
    // The zoom centre is the midpoint of the current view.
    int32_t centre = ClampToInt32(HalfTrunc(static_cast<int64_t>(v.End) + v.Start));
    return RelZoomHere(v, sampleCount, centre, factor);
}

// The width End - Start is kept, centred on centre. Past the last sample the view is pushed back
// to end there. For example, h 999, width 200 and centre 950 give 850..1050, which becomes
// 799..999.
bool ScrollToPos(ViewRange& v, int32_t sampleCount, int32_t centre) {
    if (sampleCount < kMinZoomSamples) return false;
    const ViewRange old = v;
    const int64_t h = sampleCount - 1;
    const int64_t w = static_cast<int64_t>(v.End) - v.Start;
    int64_t start = static_cast<int64_t>(centre) - HalfTrunc(w);
    if (start < 0) start = 0;
    int64_t end = start + w;
    if (end > h) {
        end = h;
        start = h - w;
        if (start < 0) start = 0;
    }
    v.Start = ClampToInt32(start);
    v.End = ClampToInt32(end);
    return !(v == old);
}

bool Scroll(ViewRange& v, int32_t sampleCount, double fraction) {
    int64_t centre = HalfTrunc(static_cast<int64_t>(v.End) + v.Start);
    // The shift is a fraction of the view width; 0.5 on a width of 200 moves the centre by 100.
    int64_t shift = RoundClamped(fraction * (static_cast<double>(v.End) - v.Start));
    return ScrollToPos(v, sampleCount, ClampToInt32(centre + shift));
}

bool ViewAll(ViewRange& v, int32_t sampleCount) {
    const ViewRange old = v;
    v.Start = 0;
    // With no samples, End becomes -1.
    v.End = sampleCount - 1;
    return !(v == old);
}

int32_t SampleAtX(double x, int width, const ViewRange& v) {
    if (width <= 0) return v.Start;
    // Linear map, e.g. x at half the width of view 100..300 gives 200. An x outside 0..width gives
    // a sample outside the view.
    return RoundClamped(x / width * (static_cast<double>(v.End) - v.Start) + v.Start);
}

int32_t SampleAtXClamped(double x, int width, const ViewRange& v) {
    // max keeps the clamp bounds ordered when End is below Start.
    return std::clamp(SampleAtX(x, width, v), v.Start, std::max(v.Start, v.End));
}

double WheelZoomFactor(const ViewRange& v, int delta) {
    // Grows with the log of the width: width 10 gives 1.0, width 1000 about 1.23, capped at 1.5. A
    // positive delta inverts it, so the view zooms in.
    double f = std::log((static_cast<double>(v.End) - v.Start) / 10.0) / 20.0 + 1.0;
    if (f > 1.5) f = 1.5;
    if (delta > 0) f = 1.0 / f;
    return f;
}

// Max is the last index, the page is the view width and the position is Start. The large change is
// half the page, with the page cut at the recording's end and at 1000; pages of 10 or less use the
// caller's value. For example, page 400 gives 200.
ScrollbarModel ComputeScrollbar(const ViewRange& v, int32_t sampleCount, int32_t largeChange) {
    ScrollbarModel m;
    const int32_t h = sampleCount - 1;
    if (h <= 0) return m;
    m.Valid = true;
    m.Max = h;
    m.PageSize = v.End - v.Start;
    m.Position = v.Start;
    int64_t page = m.PageSize;
    if (static_cast<int64_t>(m.Position) + m.PageSize > m.Max)
        page = static_cast<int64_t>(m.Max) - m.Position;
    if (page > 1000) page = 1000;
    m.LargeChange = page > 10 ? static_cast<int32_t>(page / 2) : largeChange;
    return m;
}

int32_t NearestSample(std::span<const TDateTime> times, TDateTime t, int32_t fallback) {
    // Linear scan. The strict < keeps the first of equal distances, and the fallback survives an
    // empty span.
    double best = 2147483647.0;
    int32_t s = fallback;
    for (size_t i = 0; i < times.size(); ++i) {
        double d = std::fabs(times[i] - t);
        if (d < best) {
            s = static_cast<int32_t>(i);
            best = d;
        }
    }
    return s;
}

// Both times snap to their nearest samples and are put in order. A span under 100 samples becomes
// 50 on each side of its end, then it is clipped. For example, 10..40 becomes -10..90 and then
// 0..90.
bool ApplyTimeRange(ViewRange& v, std::span<const TDateTime> times, TDateTime von, TDateTime bis) {
    if (times.empty()) return false;
    const ViewRange old = v;
    const int32_t h = static_cast<int32_t>(times.size()) - 1;
    int32_t start = NearestSample(times, von, v.Start);
    int32_t end = NearestSample(times, bis, v.End);
    if (end < start) std::swap(start, end);
    if (static_cast<int64_t>(end) - start < 100) {
        start = end - 50;
        end = end + 50;
    }
    if (start < 0) start = 0;
    if (end > h) end = h;
    // A fallback index from an old view may lie outside a shorter recording.
    start = std::clamp(start, 0, h);
    v.Start = start;
    v.End = end;
    return !(v == old);
}

namespace {

// The channels whose curves are drawn.
std::vector<int32_t> ShownCurveChannels(const TRecording& rec) {
    std::vector<int32_t> shown;
    for (int32_t i = 0; i < rec.ChannelCount() && i < MaxChannels; ++i)
        if (rec.ChannelShown[static_cast<size_t>(i)]) shown.push_back(i);
    return shown;
}

} // namespace

double AutoScaleTop(const TRecording& rec) {
    return AutoScaleTop(rec, ShownCurveChannels(rec));
}

// The largest absolute Max or Min, at least 0.1, is rounded up to 10, 20, 50 … 200000; above that
// it is returned as is. For example, 734 gives 1000.
double AutoScaleTop(const TRecording& rec, const std::vector<int32_t>& channels) {
    double top = 0.1;
    for (const int32_t i : channels) {
        const TChannel* c = rec.Channel(i);
        if (!c) continue;
        double a = std::fabs(c->Stats.Max), b = std::fabs(c->Stats.Min);
        if (a > top) top = a;
        if (b > top) top = b;
    }
    static constexpr double kSteps[] = {10,   20,   50,    100,   200,   500,    1000,
                                        2000, 5000, 10000, 20000, 50000, 100000, 200000};
    for (double s : kSteps)
        if (s >= top) return s;
    return top;
}

double FitScaleTop(const TRecording& rec) {
    return FitScaleTop(rec, ShownCurveChannels(rec));
}

// Rounds up to 1, 2 or 5 times a power of ten in any decade. For example, 0.37 gives 0.5 and 734
// gives 1000. With no finite positive value the result is 1.
double FitScaleTop(const TRecording& rec, const std::vector<int32_t>& channels) {
    double largest = 0;
    for (const int32_t i : channels) {
        const TChannel* c = rec.Channel(i);
        if (!c) continue;
        for (const double v : {std::fabs(c->Stats.Max), std::fabs(c->Stats.Min)})
            if (std::isfinite(v) && v > largest) largest = v;
    }
    if (!(largest > 0)) return 1;
    const double power = std::pow(10.0, std::floor(std::log10(largest)));
    // Values come from single-precision samples: 0.2f is a hair above 0.2 and still gets 0.2.
    const double wanted = largest * (1 - 1e-6);
    for (const double step : {1.0, 2.0, 5.0})
        if (step * power >= wanted) return step * power;
    return 10 * power;
}

// One decimal more than needed for the leading digit: 0.5 gives 2, 1 gives 1, and 10 or more gives
// 0. The 1e-9 keeps an exact power of ten from falling to the lower exponent.
int FitLabelDecimals(double top) {
    if (!(top > 0) || !std::isfinite(top)) return 0;
    const int exponent = static_cast<int>(std::floor(std::log10(top) + 1e-9));
    return std::clamp(1 - exponent, 0, 12);
}

// A positive manual top overrides the automatic one.
double ScaleTop(int32_t manualTop, const TRecording& rec) {
    return manualTop > 0 ? static_cast<double>(manualTop) : AutoScaleTop(rec);
}

double ScaleTop(int32_t manualTop, const TRecording& rec, const std::vector<int32_t>& channels) {
    return manualTop > 0 ? static_cast<double>(manualTop) : AutoScaleTop(rec, channels);
}

} // namespace dz
