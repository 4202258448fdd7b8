#include "viewer/TimeAxis.h"

#include "base/Conversions.h"
#include "base/TextHelpers.h"

#include <cmath>
#include <numeric>

namespace dz {

namespace {

constexpr int64_t kSteps[TimeTickLevels] = {864000, 36000, 9000, 600, 150, 10};
// Label width a level needs, in widths of "0".
constexpr int kLabelNeed[TimeTickLevels] = {8, 2, 5, 5, 8, 8};

// Tenths of a second since `day`, or false when the value has no sensible integer.
bool Tenths(TDateTime t, TDateTime day, int64_t& out) {
    double v = std::nearbyint((t - day) * 24.0 * 3600.0 * 10.0);
    if (!std::isfinite(v) || std::fabs(v) > 9.0e15) return false;
    out = static_cast<int64_t>(v);
    return true;
}

int64_t CeilToMultiple(int64_t v, int64_t m) {
    int64_t q = v / m;
    if (q * m < v) ++q;
    return q * m;
}

std::string LabelText(int level, TDateTime t, const FormatSettings& fs) {
    if (level == 0) return FormatDateTime("dddd", t, fs);
    DateTimeParts p = DecodeDateTime(t);
    std::string s = ZeroPad(p.Hour, 2);
    if (level >= 2) s += ":" + ZeroPad(p.Minute, 2);
    if (level >= 4) s += ":" + ZeroPad(p.Second, 2);
    return s;
}

} // namespace

int64_t TimeTickStep(int level) {
    return level >= 0 && level < TimeTickLevels ? kSteps[level] : 0;
}

int TimeTickGrey(int level) {
    return static_cast<int>(Round(level / 6.0 * 255.0));
}

std::vector<TimeTick> ComputeTimeTicks(int width, TDateTime tLast, TDateTime tFirst, bool labels,
                                       int digitWidth,
                                       const std::function<int(const std::string&)>& textWidth,
                                       const FormatSettings& fs) {
    std::vector<TimeTick> ticks;
    if (width <= 0) return ticks;
    const double s = (tLast - tFirst) * 86400.0 / width; // seconds per pixel
    if (!(s > 0) || !std::isfinite(s)) return ticks;

    int64_t b = 1; // loop step in tenths of a second
    if (s > 300)
        b = 300;
    else if (s > 60)
        b = 60;
    else if (s > 30)
        b = 30;
    else if (s > 20)
        b = 20;
    else if (s > 10)
        b = 10;

    auto spacing = [&](int level) { return static_cast<double>(kSteps[level]) / 10.0 / s; };
    int finest = -1;
    for (int level = 0; level < TimeTickLevels; ++level)
        if (spacing(level) > 16) finest = level;
    if (finest < 0) return ticks;

    const TDateTime day = DateOf(tFirst);
    int64_t first = 0, last = 0;
    if (!Tenths(tFirst, day, first) || !Tenths(tLast, day, last)) return ticks;
    // Only multiples of the loop step are visited; of those, only ticks of a level wide enough
    // to be drawn count. Every coarser step is a multiple of a finer one, so visiting the
    // multiples of lcm(b, finest step) finds exactly the ticks a walk over every b would draw.
    const int64_t m = std::lcm(b, kSteps[finest]);
    const int64_t from = CeilToMultiple((first / b) * b, m);
    const int64_t to = (last / b) * b;
    bool dated = false;
    for (int64_t t = from; t <= to; t += m) {
        int level = -1;
        for (int l = 0; l < TimeTickLevels; ++l)
            if (t % kSteps[l] == 0) {
                level = l;
                break;
            }
        if (level < 0 || spacing(level) <= 16) continue;
        TimeTick tick;
        tick.Level = level;
        tick.X = RoundClamped(static_cast<double>(t - first) / s / 10.0);
        if (labels && spacing(level) > kLabelNeed[level] * digitWidth) {
            std::string text = LabelText(level, day + static_cast<double>(t) / 864000.0, fs);
            const int tw = textWidth(text);
            // Labels that would stick out of the plot on either side are left out.
            if (tick.X - tw / 2 > 0 && tick.X - tw / 2 + tw < width) {
                tick.Label = true;
                tick.Text = std::move(text);
                if (!dated)
                    tick.Date =
                        FormatDateTime(fs.ShortDateFormat, day + static_cast<double>(t) / 864000.0, fs);
                dated = true;
            }
        }
        ticks.push_back(std::move(tick));
    }
    return ticks;
}

} // namespace dz
