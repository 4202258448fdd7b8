/*
 * Colours multi-point measurements. TMPColorScale turns three thresholds into eight stops on a
 * logarithmic scale and colours an absolute value by blending the colours of its two neighbouring
 * stops. FillQuad and FillTriangle interpolate point values across raster pixels and colour each
 * pixel through the scale. FillLayout places these shapes for 4-, 6- and 9-point plans, and
 * FillLegend draws the scale as bands. TMPDataSet holds the values and thresholds and shows values
 * relative to a reference chosen by relMode_; each change calls DiscardCache.
 */
#include "mpm/MultiPointDataSet.h"
#include "recording/Units.h"

#include "analysis/Stats.h"
#include "base/Conversions.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace dz {

namespace {

// The scale's colours in order from the lowest stop to the highest.
constexpr TColor kDarkGreen = 0x007F00, kGreen = 0x00FF00, kYellowGreen = 0x00FFAA, kYellow = 0x00FFFF,
                 kGolden = 0x00D5FF, kRed = 0x0000FF, kRose = 0x7F00FF, kViolet = 0xFF007F;

// A bad PointCount is clamped so it can never index past Values.
int32_t PointsUsed(int32_t pointCount) {
    return std::clamp<int32_t>(pointCount, 0, TMPDataSet::MaxPoints);
}

// Linear mix of one channel: for a=0, b=255, t=0.5 the mix is 127.5, which rounds to 128.
uint8_t BlendByte(uint32_t a, uint32_t b, double t) {
    const double v = (1.0 - t) * static_cast<double>(a) + t * static_cast<double>(b);
    // Half to even like Round, which this is for a value that is always about a byte: nearbyint
    // rounds that way in the default mode and avoids Round's range checks in the per-pixel path.
    return static_cast<uint8_t>(std::clamp(std::nearbyint(v), 0.0, 255.0));
}

// LogFraction with ln(hi/lo) computed once per segment.
double LogFractionPre(double x, double lo, double hi, double lnRatio) {
    if (lo < 0.001) return 0.0;
    if (std::fabs(hi / lo) < 0.001) return 0.0;
    if (x <= lo) return 0.0;
    if (x >= hi) return 1.0;
    return std::log(x / lo) / lnRatio;
}

} // namespace

// Position of x between lo and hi on a log scale, from 0 to 1: for lo=1, hi=100 and x=10 the
// result is ln10/ln100 = 0.5. The lo guard keeps the logarithm away from non-positive ratios.
double LogFraction(double x, double lo, double hi) {
    if (lo < 0.001) return 0.0;
    if (std::fabs(hi / lo) < 0.001) return 0.0;
    if (x <= lo) return 0.0;
    if (x >= hi) return 1.0;
    return std::log(x / lo) / std::log(hi / lo);
}

// NaN t counts as 0 and gives c1. The channels at bit shifts 0, 8 and 16 are mixed separately, and
// the result's top byte stays 0.
TColor BlendColor(TColor c1, TColor c2, double t) {
    if (std::isnan(t)) t = 0.0;
    t = std::clamp(t, 0.0, 1.0);
    TColor out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        uint32_t a = (c1 >> shift) & 0xFFu, b = (c2 >> shift) & 0xFFu;
        out |= static_cast<TColor>(BlendByte(a, b, t)) << shift;
    }
    return out;
}

TColor ColorBetween(TColor c1, TColor c2, double x, double lo, double hi) {
    // The negated comparisons also send a NaN x to c1.
    if (!(x > lo)) return c1;
    if (!(x < hi)) return c2;
    return BlendColor(c1, c2, LogFraction(x, lo, hi));
}

// The stops are r = t1/2, the geometric means between neighbouring thresholds, and J, which lies
// as far above t3 as t3 lies above t2. For t1=1, t2=4, t3=16 they are 0.5, 0.707, 1, 2, 4, 8, 16
// and 64. A non-finite or non-positive threshold leaves no scale.
TMPColorScale::TMPColorScale(double t1, double t2, double t3) {
    hasScale_ = std::isfinite(t1) && std::isfinite(t2) && std::isfinite(t3) && t1 > 0 && t2 > 0 && t3 > 0;
    if (!hasScale_) return;
    r_ = t1 / 2;
    const double C = std::sqrt(r_ * t1), F = std::sqrt(t1 * t2), I = std::sqrt(t2 * t3);
    const double J = t3 * (t3 / t2);
    const double stops[8] = {r_, C, t1, F, t2, I, t3, J};
    const TColor colors[8] = {kDarkGreen, kGreen, kYellowGreen, kYellow, kGolden, kRed, kRose, kViolet};
    for (size_t k = 0; k < segs_.size(); ++k) {
        Segment& s = segs_[k];
        s.lo = stops[k];
        s.hi = stops[k + 1];
        s.c1 = colors[k];
        s.c2 = colors[k + 1];
        // The log ratio is computed once here, so Color avoids one logarithm per pixel.
        s.lnRatio = std::log(s.hi / s.lo);
    }
}

TColor TMPColorScale::Color(double v) const {
    if (!hasScale_) return NoScaleColor;
    // Only the magnitude counts, so a negative relative value gets the colour of its positive
    // counterpart.
    const double a = std::fabs(v);
    if (!(a >= r_)) return kDarkGreen; // below the scale, and a value that is not a number
    for (const Segment& s : segs_) {
        if (s.lo <= a && a < s.hi) {
            // A value exactly on a stop takes that stop's colour without blending.
            if (!(a > s.lo)) return s.c1;
            return BlendColor(s.c1, s.c2, LogFractionPre(a, s.lo, s.hi, s.lnRatio));
        }
    }
    return kViolet; // at or above J (or thresholds out of order)
}

void FillTriangle(TMPRaster& raster, const TMPColorScale& scale, int32_t x0, int32_t y0, int32_t dx,
                  int32_t dy, double Vc, double Vx, double Vy) {
    // Fills a right triangle with its corner at (x0,y0) and legs dx and dy. The value is Vc at the
    // corner, Vx at the end of the x leg and Vy at the end of the y leg, varying linearly in
    // between.
    if (dx == 0 || dy == 0) return; // a leg of no length has no area
    const int32_t sx = dx > 0 ? 1 : -1, sy = dy > 0 ? 1 : -1;
    const int64_t adx = std::abs(static_cast<int64_t>(dx)), ady = std::abs(static_cast<int64_t>(dy));
    const double stepX = (Vx - Vc) / static_cast<double>(adx), stepY = (Vy - Vc) / static_cast<double>(ady);
    for (int64_t i = 0; i <= ady; ++i) {
        const int64_t y = y0 + sy * i;
        // Each row shrinks toward the tip: for adx=4, ady=2 the rows reach 4, 2 and 0 pixels past
        // the corner. The loops are inclusive, so the pixels at the ends of the legs are painted
        // too.
        const int64_t n = RoundClamped((1.0 - static_cast<double>(i) / static_cast<double>(ady)) * adx);
        if (y < 0 || y >= raster.Height) continue;
        const double rowBase = Vc + static_cast<double>(i) * stepY;
        for (int64_t j = 0; j <= n; ++j) {
            const int64_t x = x0 + sx * j;
            if (x < 0 || x >= raster.Width) continue;
            const double v = rowBase + static_cast<double>(j) * stepX;
            raster.Bits[static_cast<size_t>(y) * raster.Stride + static_cast<size_t>(x)] =
                PixelOf(scale.Color(v));
        }
    }
}

void FillQuad(TMPRaster& raster, const TMPColorScale& scale, int32_t x0, int32_t y0, int32_t w, int32_t h,
              double V00, double V10, double V01, double V11) {
    if (w <= 0 || h <= 0) return;
    for (int32_t i = 0; i < h; ++i) {
        const int64_t y = static_cast<int64_t>(y0) + i;
        if (y < 0 || y >= raster.Height) continue;
        // Bilinear blend of the four corner values. s and t stay below 1, so the far edge is left
        // to the neighbouring cell, which starts there.
        const double t = static_cast<double>(i) / h;
        for (int32_t j = 0; j < w; ++j) {
            const int64_t x = static_cast<int64_t>(x0) + j;
            if (x < 0 || x >= raster.Width) continue;
            const double s = static_cast<double>(j) / w;
            const double v = (1 - t) * ((1 - s) * V00 + s * V10) + t * ((1 - s) * V01 + s * V11);
            raster.Bits[static_cast<size_t>(y) * raster.Stride + static_cast<size_t>(x)] =
                PixelOf(scale.Color(v));
        }
    }
}

void FillLayout(TMPRaster& raster, const TMPColorScale& scale, const TMPPlan& p, int32_t pointCount,
                const std::array<double, 10>& D) {
    const int32_t L = p.L, T = p.T, R = p.R, B = p.B;
    switch (pointCount) {
    // The nine values come row by row from a 3×3 grid, and each quadrant uses the four points at
    // its corners.
    case 9: {
        const int32_t w = (R - L) / 2, h = (B - T) / 2;
        FillQuad(raster, scale, L, T, w, h, D[0], D[1], D[3], D[4]);
        FillQuad(raster, scale, L + w, T, w, h, D[1], D[2], D[4], D[5]);
        FillQuad(raster, scale, L, T + h, w, h, D[3], D[4], D[6], D[7]);
        FillQuad(raster, scale, L + w, T + h, w, h, D[4], D[5], D[7], D[8]);
        break;
    }
    case 4: {
        const int32_t W4 = R - L, H3 = (B - T) / 3;
        // With four points, the plan is split into three bands. The inner corners of the bands
        // carry the means of three neighbouring points.
        const double m1 = (D[0] + D[1] + D[2]) / 3, m2 = (D[1] + D[2] + D[3]) / 3;
        FillTriangle(raster, scale, R, T + H3, -W4, -H3, m1, D[1], D[0]);
        FillTriangle(raster, scale, L, T + H3, W4, H3, D[1], m1, m2);
        FillTriangle(raster, scale, R, T + 2 * H3, -W4, -H3, D[2], m2, m1);
        FillTriangle(raster, scale, L, T + 2 * H3, W4, H3, m2, D[2], D[3]);
        break;
    }
    case 6: {
        const int32_t W6 = R - L, H6 = B - T;
        // These fractions match LabelPlaces for six points, so the colours line up with the
        // labels.
        const int32_t xA = RoundClamped(L + 0.15 * W6), xB = RoundClamped(L + 0.85 * W6);
        const int32_t yA = RoundClamped(T + 0.393 * H6), yB = RoundClamped(T + 0.607 * H6);
        FillTriangle(raster, scale, xB, yA, xA - xB, T - yA, D[1], D[3], D[0]);
        FillQuad(raster, scale, xA, yA, xB - xA, yB - yA, D[3], D[1], D[4], D[2]);
        FillTriangle(raster, scale, xA, yB, xB - xA, B - yB, D[4], D[2], D[5]);
        break;
    }
    // Any other point count draws nothing.
    default:
        break;
    }
}

void FillLegend(TMPRaster& raster, const TMPColorScale& scale, const TMPPlan& box, double t1, double t2,
                double t3) {
    const int32_t W = box.R - box.L, Q = (box.B - box.T) / 4;
    const double lo = t1 / 10, J = t3 * (t3 / t2);
    // Four bands from top to bottom: J to t3, t3 to t2, t2 to t1, and t1 to t1/10. The two
    // mirrored triangles of each band give it a value that changes only with height.
    const double top[4] = {J, t3, t2, t1}, bottom[4] = {t3, t2, t1, lo};
    for (int32_t k = 0; k < 4; ++k) {
        FillTriangle(raster, scale, box.L, box.T + k * Q, W, Q, top[k], top[k], bottom[k]);
        FillTriangle(raster, scale, box.R, box.T + (k + 1) * Q, -W, -Q, bottom[k], bottom[k], top[k]);
    }
}

std::vector<TMPLabelPlace> LabelPlaces(int32_t pointCount) {
    switch (pointCount) {
    case 9: {
        std::vector<TMPLabelPlace> places;
        // For nine points, k%3 gives the column and k/3 the row, each in halves of the plan.
        for (int k = 0; k < 9; ++k) places.push_back({(k % 3) / 2.0, (k / 3) / 2.0});
        return places;
    }
    case 4:
        return {{1, 0}, {0, 1.0 / 3}, {1, 2.0 / 3}, {0, 1}};
    case 6:
        return {{0.85, 0}, {0.85, 0.393}, {0.85, 0.607}, {0.15, 0.393}, {0.15, 0.607}, {0.15, 1}};
    default:
        return {};
    }
}

void TMPDataSet::SetValue(int32_t index, double value) {
    // Unlike DisplayValue, an out-of-range index here throws instead of being ignored.
    if (index < 0 || index >= MaxPoints) throw std::out_of_range("TMPDataSet::SetValue: index out of range");
    Values[static_cast<size_t>(index)] = value;
    DiscardCache();
}

double TMPDataSet::Reference() const {
    const int32_t n = PointsUsed(PointCount);
    if (n == 0) return 0.0;
    // Mode 1 is the mean, 2 the maximum and 3 the minimum of the used points. With values 2, 4, 6
    // in mode 1 the reference is 4, so the points display as -2, 0 and 2. Any other mode gives 0,
    // and raw values are shown.
    switch (relMode_) {
    case 1: {
        double sum = 0;
        for (int32_t k = 0; k < n; ++k) sum += Values[static_cast<size_t>(k)];
        return sum / n;
    }
    case 2:
        return *std::max_element(Values.begin(), Values.begin() + n);
    case 3:
        return *std::min_element(Values.begin(), Values.begin() + n);
    default:
        return 0.0;
    }
}

double TMPDataSet::DisplayValue(int32_t index) const {
    if (index < 0 || index >= MaxPoints) return 0.0;
    return Values[static_cast<size_t>(index)] - Reference();
}

std::array<double, TMPDataSet::MaxPoints> TMPDataSet::DisplayValues() const {
    std::array<double, MaxPoints> d{};
    const double ref = Reference();
    // The reference is computed once and subtracted from all MaxPoints entries, including those
    // past PointCount.
    for (int32_t k = 0; k < MaxPoints; ++k) d[static_cast<size_t>(k)] = Values[static_cast<size_t>(k)] - ref;
    return d;
}

void TMPDataSet::SetRelMode(int32_t mode) {
    relMode_ = mode;
    DiscardCache();
}

void TMPDataSet::SetThreshold(int32_t level, double value) {
    // Levels outside 1..3 are ignored.
    if (level < 1 || level > 3) return;
    Thresholds[static_cast<size_t>(level - 1)] = value;
    // A picture drawn with the old scale would be wrong from now on.
    DiscardCache();
}

double TMPDataSet::Threshold(int32_t level) const {
    return level >= 1 && level <= 3 ? Thresholds[static_cast<size_t>(level - 1)] : 0.0;
}

void TMPDataSet::ScaleBy(double factor) {
    const int32_t n = PointsUsed(PointCount);
    for (int32_t k = 0; k < n; ++k) Values[static_cast<size_t>(k)] *= factor;
    // The thresholds are scaled along with the values, so every point keeps its colour;
    // SwitchMagneticUnit relies on this with factors 0.01 and 100.
    for (double& t : Thresholds) t *= factor;
    DiscardCache();
}

TColor TMPDataSet::MPColor(double value) const {
    return ColorScale().Color(value);
}

std::string FormatMPValue(double value, char decimalSeparator) {
    if (std::isnan(value)) return "Nan";
    if (std::isinf(value)) return value > 0 ? "+Inf" : "-Inf";
    // Only large positive values take this branch: 1234.6 gives "1235". Negative values of any
    // size use the one-decimal pattern.
    if (value > 1000) {
        // Beyond the Int64 range every double is a whole number already.
        if (value < 9.0e18) return std::to_string(Round(value));
        return FormatFixed(value, 0, decimalSeparator);
    }
    return FormatFloat("#0.0", value, decimalSeparator);
}

void SetThresholdsOfUnit(TMPDataSet& ds, char unitCode) {
    // Levels 1..3 read ColourThreshold indices 0..2, and each call discards the cache.
    for (int32_t level = 1; level <= 3; ++level) ds.SetThreshold(level, ColourThreshold(unitCode, level - 1));
}

} // namespace dz
