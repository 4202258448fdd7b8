#pragma once
// The unit formula display = a*x^2 + b*x + c + d*sqrt(|x|): its coefficients, the three example
// pairs they are fitted from, the curve of the formula dialog and the derived channel.
#include "recording/Recording.h"

#include <array>
#include <string>
#include <vector>

namespace dz {

struct TFormulaExample {
    double X = 0; // input
    double Y = 0; // output
};

// The state of the formula dialog (UnitFormulaDialog) without its controls.
struct UnitFormula {
    double Quadrat = 0; // a
    double Linear = 1;  // b
    double Offset = 0;  // c
    double Wurzel = 0;  // d
    std::string Unit;
    std::array<TFormulaExample, 3> Examples{{{0, 0}, {5, 5}, {10, 10}}};

    double Eval(double x) const;

    // Coefficients -> examples: every output from the formula.
    void ComputeOutputs();
    // The outputs can be typed (and are fitted) only without a root term.
    bool OutputsEnabled() const { return Wurzel == 0; }
    // Fits a, b, c through the three pairs. False, with nothing changed, when two inputs
    // (nearly) coincide or the fit is not finite.
    bool Fit();
    // A typed example value. tag: 10 + row for an input, 20 + row for an output (the edits'
    // tags). With a root term the outputs follow the formula; otherwise a, b, c are refitted.
    void ExampleChanged(int tag, double value);
};

// The formula the channel menu opens with: 19.4164 * sqrt(|x|) in mV/m (uW/m^2 -> mV/m), with the
// channel's minimum, mean and maximum as example inputs.
UnitFormula DefaultFormulaFor(const TChannel& source);

// The curve of the formula dialog in a paint box of width x height pixels: the plot area, the
// value ranges (widened to hold every example and every point of the curve) and the pixel rows of
// the curve and of the example points.
struct FormulaCurve {
    int L = 50, T = 50, R = 0, B = 0; // plot area
    double XMin = 0, XMax = 10, YMin = 0, YMax = 1;
    std::vector<int> ColumnY;                  // pixel row of f(x) for the columns L .. R
    std::array<int, 3> ExampleX{}, ExampleY{}; // pixel of each example pair
    int ZeroX = 0, ZeroY = 0;                  // pixel column of x = 0, pixel row of y = 0

    int PixelX(double x) const;
    int PixelY(double y) const;
};
FormulaCurve ComputeFormulaCurve(const UnitFormula& f, int width, int height);

// Appends "<DisplayName> in <Einheit>" with the formula applied to every sample of channel
// `source`, shown, and sets Modified. A unit text outside the unit table gives the unit code '_'
// and an empty unit text. EOperationRefused when the recording is full; nullptr for a bad index.
TChannel* AddFormulaChannel(TRecording& rec, int32_t source, const UnitFormula& f);

} // namespace dz
