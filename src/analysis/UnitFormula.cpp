/*
 * Converts channel values with y = Quadrat·x² + Linear·x + Offset + Wurzel·√|x|. Three examples
 * (X, Y) drive the formula: an edit either refits the quadratic part through them or recomputes
 * their Y. ComputeFormulaCurve maps the formula and the examples to pixels for a preview, and
 * AddFormulaChannel applies the formula to a source channel as a new channel.
 */
#include "analysis/UnitFormula.h"

#include "analysis/ChannelOps.h"
#include "base/Conversions.h"

#include <algorithm>
#include <cmath>

namespace dz {

namespace {

// Pixels far outside any paint box are pinned here, so a formula whose curve overflows still
// hands the painter sane coordinates.
constexpr int kPixelLimit = 100000;

int PinPixel(double p) {
    return std::clamp(RoundClamped(p), -kPixelLimit, kPixelLimit);
}

// Non-finite values are skipped, so a NaN or infinite result never stretches the range.
void Widen(double v, double& lo, double& hi) {
    if (!std::isfinite(v)) return;
    if (v < lo) lo = v;
    if (v > hi) hi = v;
}

} // namespace

double UnitFormula::Eval(double x) const {
    // std::abs keeps the root term defined for negative x; x = -4 adds Wurzel·2.
    return Quadrat * (x * x) + Linear * x + Offset + Wurzel * std::sqrt(std::abs(x));
}

void UnitFormula::ComputeOutputs() {
    for (auto& b : Examples) b.Y = Eval(b.X);
}

// Solves the quadratic through the three examples by Cramer's rule and leaves Wurzel unchanged. It
// returns false and keeps the old coefficients when D is near zero or NaN, or when a result is not
// finite. X = 1, 1, 2 gives D = 0, and X = 0, 1, 2 gives D = -2.
bool UnitFormula::Fit() {
    const double x0 = Examples[0].X, y0 = Examples[0].Y;
    const double x1 = Examples[1].X, y1 = Examples[1].Y;
    const double x2 = Examples[2].X, y2 = Examples[2].Y;
    // Determinant of the rows (xi^2, xi, 1).
    const double D = x0 * x0 * (x1 - x2) - x0 * (x1 * x1 - x2 * x2) + x1 * x1 * x2 - x1 * x2 * x2;
    if (!(std::abs(D) > 1e-5)) return false;
    const double a = (x0 * (y2 - y1) - x1 * y2 + x2 * y1 + (x1 - x2) * y0) / D;
    const double b = (-x0 * x0 * (y2 - y1) + x1 * x1 * y2 - x2 * x2 * y1 - (x1 * x1 - x2 * x2) * y0) / D;
    const double c = (x0 * (x2 * x2 * y1 - x1 * x1 * y2) + x0 * x0 * (x1 * y2 - x2 * y1) +
                      y0 * (x1 * x1 * x2 - x2 * x2 * x1)) /
                     D;
    if (!std::isfinite(a) || !std::isfinite(b) || !std::isfinite(c)) return false;
    Quadrat = a;
    Linear = b;
    Offset = c;
    return true;
}

void UnitFormula::ExampleChanged(int tag, double value) {
    // The tag is kind·10 + row: kind 1 edits an X, kind 2 a Y, rows 0..2. Tag 21 sets the Y of row
    // 1.
    const int kind = tag / 10;
    const int row = tag % 10;
    if ((kind != 1 && kind != 2) || row < 0 || row > 2) return;
    if (kind == 1) Examples[static_cast<size_t>(row)].X = value;
    // Without editable outputs, the Y values follow the formula and a kind-2 edit is dropped.
    // Otherwise the pair is refitted, and a failed Fit keeps the previous coefficients.
    if (!OutputsEnabled()) {
        ComputeOutputs();
        return;
    }
    if (kind == 2) Examples[static_cast<size_t>(row)].Y = value;
    Fit();
}

UnitFormula DefaultFormulaFor(const TChannel& source) {
    UnitFormula f;
    f.Examples[0].X = source.Stats.Min;
    f.Examples[1].X = source.Stats.Mean;
    f.Examples[2].X = source.Stats.Max;
    f.Quadrat = 0;
    f.Linear = 0;
    f.Offset = 0;
    // sqrt(377 ohm), as the device software has always stored it.
    f.Wurzel = 19.4164;
    f.Unit = "mV/m";
    return f;
}

int FormulaCurve::PixelX(double x) const {
    return PinPixel((x - XMin) / (XMax - XMin) * (R - L) + L);
}

int FormulaCurve::PixelY(double y) const {
    // Screen y grows downward, so YMin lands on B and YMax on T.
    return B - PinPixel((y - YMin) / (YMax - YMin) * (B - T));
}

FormulaCurve ComputeFormulaCurve(const UnitFormula& f, int width, int height) {
    FormulaCurve c;
    // This leaves a 40-pixel margin at the right and bottom. The y range then covers the examples
    // and every evaluated column, so the whole curve fits.
    c.R = width - 40;
    c.B = height - 40;
    for (const auto& b : f.Examples) {
        Widen(b.X, c.XMin, c.XMax);
        Widen(b.Y, c.YMin, c.YMax);
    }
    const int columns = c.R - c.L;
    std::vector<double> fx;
    if (columns > 0) {
        fx.resize(static_cast<size_t>(columns) + 1);
        // One value per pixel column, columns + 1 in all, from XMin at j = 0 to XMax at j =
        // columns.
        for (int j = 0; j <= columns; ++j) {
            const double x = c.XMin + (c.XMax - c.XMin) * j / columns;
            fx[static_cast<size_t>(j)] = f.Eval(x);
            Widen(fx[static_cast<size_t>(j)], c.YMin, c.YMax);
        }
    }
    c.ColumnY.reserve(fx.size());
    for (double y : fx) c.ColumnY.push_back(c.PixelY(y));
    for (size_t i = 0; i < 3; ++i) {
        c.ExampleX[i] = c.PixelX(f.Examples[i].X);
        c.ExampleY[i] = c.PixelY(f.Examples[i].Y);
    }
    c.ZeroX = c.PixelX(0);
    c.ZeroY = c.PixelY(0);
    return c;
}

TChannel* AddFormulaChannel(TRecording& rec, int32_t source, const UnitFormula& f) {
    TChannel* src = rec.Channel(source);
    if (!src) return nullptr;
    TChannel& k = AppendChannel(rec, src->DisplayName() + " in " + f.Unit, '_');
    k.SetSampleCount(src->SampleCount());
    k.SetUnitText(f.Unit);
    // Only samples present in both the time axis and the source are converted and marked valid.
    const size_t n = std::min(rec.Times.size(), src->Values.size());
    for (size_t i = 0; i < n; ++i) {
        k.Values[i] = static_cast<float>(f.Eval(double(src->Values[i])));
        k.Invalid[i] = 0;
    }
    k.SetUnitCode(UnitCodeOf(f.Unit));
    const int32_t index = rec.ChannelCount() - 1;
    if (index < MaxChannels) rec.ChannelShown[static_cast<size_t>(index)] = true;
    rec.Modified = true;
    return &k;
}

} // namespace dz
