#pragma once
// One quantity of a multi-point measurement (the readings at 4, 6 or 9 places), its display
// modes and colour thresholds, and the pixel work of its floor-plan picture. Fonts, lines and
// texts of the picture are drawn by mpm/MPPicture (GUI); everything that decides a pixel's
// colour lives here so that it can be tested and benchmarked without a window.
#include "recording/Channel.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace dz {

// The rendered picture of a data set: 32-bit pixels 0xFFRRGGBB, row by row. Empty = none.
struct TMPPicture {
    int32_t Width = 0;
    int32_t Height = 0;
    std::vector<uint32_t> Pixels;

    bool Empty() const { return Pixels.empty(); }
    void Clear() {
        Width = Height = 0;
        Pixels = {};
    }
};

// A rectangle of pixels to draw into; writes outside it are dropped.
struct TMPRaster {
    uint32_t* Bits = nullptr;
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t Stride = 0; // pixels per row

    void Set(int32_t x, int32_t y, uint32_t argb) {
        if (x >= 0 && y >= 0 && x < Width && y < Height) Bits[static_cast<size_t>(y) * Stride + x] = argb;
    }
};

// TColor ($00BBGGRR) to a 0xFFRRGGBB pixel and back.
constexpr uint32_t PixelOf(TColor c) {
    return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}
constexpr TColor ColorOfPixel(uint32_t argb) {
    return ((argb >> 16) & 0xFFu) | (argb & 0xFF00u) | ((argb & 0xFFu) << 16);
}

// The picture's colour scale: nine stops from dark green to violet, anchored at the three
// thresholds t1 < t2 < t3 with derived points r = t1/2, C = sqrt(r*t1), F = sqrt(t1*t2),
// I = sqrt(t2*t3), J = t3*t3/t2. Built once per picture; Color() runs for every pixel.
class TMPColorScale {
public:
    TMPColorScale(double t1, double t2, double t3);

    // Colour of |v|.
    TColor Color(double v) const;
    // False when a threshold is 0, negative or not a number: the scale then has no stops and
    // every value gets NoScaleColor, so nothing divides by zero.
    bool HasScale() const { return hasScale_; }

    static constexpr TColor NoScaleColor = 0xC8C8C8;

private:
    struct Segment {
        double lo, hi;
        TColor c1, c2;
        double lnRatio; // ln(hi/lo), 0 when the fraction is always 0
    };
    bool hasScale_ = false;
    std::array<Segment, 7> segs_{};
    double r_ = 0;
};

// Returns c1 at x <= lo, c2 at x >= hi, else the blend at LogFraction(x, lo, hi).
TColor ColorBetween(TColor c1, TColor c2, double x, double lo, double hi);
// ln(x/lo)/ln(hi/lo) within 0..1; 0 when lo < 0.001 or |hi/lo| < 0.001.
double LogFraction(double x, double lo, double hi);
// Byte-wise (1-t)*c1 + t*c2, t clamped to 0..1 (not a number counts as 0).
TColor BlendColor(TColor c1, TColor c2, double t);

// A right triangle with the right angle at (x0, y0) holding Vc, the horizontal leg ending at
// (x0+dx, y0) with Vx, the vertical leg ending at (x0, y0+dy) with Vy; values interpolate
// linearly. A leg of length 0 draws nothing.
void FillTriangle(TMPRaster& raster, const TMPColorScale& scale, int32_t x0, int32_t y0, int32_t dx,
                  int32_t dy, double Vc, double Vx, double Vy);
// The w x h pixels from (x0, y0), bilinear between the four corner values.
void FillQuad(TMPRaster& raster, const TMPColorScale& scale, int32_t x0, int32_t y0, int32_t w, int32_t h,
              double V00, double V10, double V01, double V11);

// The fills of the floor plan of a layout (4, 6 or 9 points) into the rectangle L..R x T..B, from
// the values at the points; any other point count fills nothing.
struct TMPPlan {
    int32_t L = 0, T = 0, R = 0, B = 0;
};
void FillLayout(TMPRaster& raster, const TMPColorScale& scale, const TMPPlan& plan, int32_t pointCount,
                const std::array<double, 10>& display);
// The legend bar: four bands J..t3, t3..t2, t2..t1, t1..t1/10 from top to bottom.
void FillLegend(TMPRaster& raster, const TMPColorScale& scale, const TMPPlan& box, double t1, double t2,
                double t3);

// Where a layout writes the value of point k, as fractions of the plan's width and height.
struct TMPLabelPlace {
    double fx, fy;
};
// The label places of a layout; empty for a count without a layout.
std::vector<TMPLabelPlace> LabelPlaces(int32_t pointCount);

class TMPDataSet {
public:
    static constexpr int32_t MaxPoints = 10;

    std::array<double, MaxPoints> Values{};
    // Thresholds of levels 1, 2, 3 (entries 0, 1, 2).
    std::array<double, 3> Thresholds{0.0, 1.0, 2.0};
    // The last rendered picture; discarded by every change that alters it.
    TMPPicture Cache;
    std::string Name;
    char UnitCode = '\0';
    int32_t PointCount = 0;

    // Stores entry index (0..9; anything else throws std::out_of_range) and discards the picture.
    void SetValue(int32_t index, double value);
    // Values[index] minus the reference of RelMode (0, mean, maximum or minimum of the first
    // PointCount values).
    double DisplayValue(int32_t index) const;
    double Reference() const;
    int32_t RelMode() const { return relMode_; }
    void SetRelMode(int32_t mode);
    // Level 1, 2 or 3; other levels do nothing.
    void SetThreshold(int32_t level, double value);
    double Threshold(int32_t level) const;
    // Multiplies the first PointCount values and the thresholds (unit conversions).
    void ScaleBy(double factor);
    TColor MPColor(double value) const;
    TMPColorScale ColorScale() const { return {Thresholds[0], Thresholds[1], Thresholds[2]}; }
    // The first min(PointCount, 10) display values, padded with 0 to 10 entries.
    std::array<double, MaxPoints> DisplayValues() const;
    void DiscardCache() { Cache.Clear(); }

private:
    int32_t relMode_ = 0;
};

// The value text of pictures and legends: whole number above 1000, else "#0.0".
std::string FormatMPValue(double value, char decimalSeparator);

// Sets thresholds 1..3 from the colour thresholds of the unit code at levels 0..2.
void SetThresholdsOfUnit(TMPDataSet& ds, char unitCode);

} // namespace dz
