/*
 * Tests a unit-conversion formula with quadratic, linear, offset and root terms that can be fitted
 * through three example pairs, the channel it derives from a recording, and the curve layout
 * computed for drawing it. ExampleChanged takes a code whose tens digit picks the input (1) or the
 * output (2) and whose units digit picks the row, so 21 is the output of row 1. Typing an output
 * refits the coefficients, while typing an input only recomputes that row's output when a root
 * term is set.
 */
#include "analysis/UnitFormula.h"
#include "AnalysisFixtures.h"
#include "base/Errors.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace dz;
using namespace dz::testing;

// The pairs (0,1), (1,3) and (2,7) lie on y = x² + x + 1, so each coefficient comes out as 1.
TEST(UnitFormula, FitThroughThreePairs) {
    UnitFormula f;
    f.Examples = {{{0, 1}, {1, 3}, {2, 7}}};
    ASSERT_TRUE(f.Fit());
    EXPECT_NEAR(f.Quadrat, 1, 1e-12);
    EXPECT_NEAR(f.Linear, 1, 1e-12);
    EXPECT_NEAR(f.Offset, 1, 1e-12);

    // Typing an output refits: y = 2x through (0,0), (5,10), (10,20).
    UnitFormula g;
    // The default rows are (0,0), (5,5) and (10,10), so outputs 10 and 20 for rows 1 and 2 leave
    // three points on y = 2x.
    g.ExampleChanged(21, 10);
    g.ExampleChanged(22, 20);
    EXPECT_NEAR(g.Quadrat, 0, 1e-12);
    EXPECT_NEAR(g.Linear, 2, 1e-12);
    EXPECT_NEAR(g.Offset, 0, 1e-12);
}

// Two equal inputs give no solvable fit: Fit returns false and the coefficients set before it,
// including the default Linear of 1, stay as they were.
TEST(UnitFormula, DegenerateFitLeavesCoefficients) {
    UnitFormula f;
    f.Quadrat = 0.5;
    f.ExampleChanged(11, 0); // input of row 1 = input of row 0
    EXPECT_EQ(f.Examples[1].X, 0.0);
    EXPECT_EQ(f.Quadrat, 0.5);
    EXPECT_EQ(f.Linear, 1.0);
    EXPECT_FALSE(f.Fit());
}

// With a root term the formula is no longer refitted from examples. Input 16 gives 2·√16 = 8, and
// typed outputs are ignored. Eval takes the root of |x|, so Eval(-4) with Wurzel 1 gives 2.
TEST(UnitFormula, RootTermMakesOutputsFollowTheFormula) {
    UnitFormula f;
    f.Linear = 0;
    f.Wurzel = 2;
    EXPECT_FALSE(f.OutputsEnabled());
    f.ExampleChanged(12, 16); // input changed: output computed, not refitted
    EXPECT_DOUBLE_EQ(f.Examples[2].Y, 8.0);
    EXPECT_EQ(f.Wurzel, 2.0);
    f.ExampleChanged(20, 99); // outputs cannot be typed
    EXPECT_DOUBLE_EQ(f.Examples[0].Y, 0.0);
    f.Wurzel = 0;
    EXPECT_TRUE(f.OutputsEnabled());
    EXPECT_DOUBLE_EQ(f.Eval(-4), 0.0);
    f.Wurzel = 1;
    EXPECT_DOUBLE_EQ(f.Eval(-4), 2.0); // |x| under the root
}

// DefaultFormulaFor takes the example inputs from the channel's Min and Max statistics. The
// derived values trace to Wurzel·√|x|: 0, 19.4164·10 and 19.4164·2 for the inputs 0, 100 and -4.
// The new channel lands at index 1, takes that default colour and is shown, and the recording
// becomes Modified.
TEST(UnitFormula, DerivedChannelWithTheDefaultFormula) {
    TRecording rec = MakeRecording(3);
    TChannel& hf = AddChannel(rec, "HF", 'P', {0, 100, -4});
    hf.Stats.Min = -4;
    hf.Stats.Mean = 32;
    hf.Stats.Max = 100;
    const UnitFormula f = DefaultFormulaFor(hf);
    EXPECT_EQ(f.Examples[0].X, -4.0);
    EXPECT_EQ(f.Examples[2].X, 100.0);
    EXPECT_EQ(f.Wurzel, 19.4164);
    EXPECT_EQ(f.Linear, 0.0);

    TChannel* k = AddFormulaChannel(rec, 0, f);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->Name, "HF in mV/m");
    EXPECT_EQ(k->UnitCode, 'D');
    EXPECT_EQ(k->UnitText, "mV/m");
    EXPECT_EQ(k->Values, (SampleArray<float>{0.0f, float(194.164), float(19.4164 * 2)}));
    EXPECT_EQ(k->Color, rec.DefaultColors[1]);
    EXPECT_TRUE(rec.ChannelShown[1]);
    EXPECT_TRUE(rec.Modified);
}

// An unknown unit still appears in the name, but the channel gets code '_' and no unit text.
// Source index 5 is past the single channel, so nothing is added.
TEST(UnitFormula, UnknownUnitGivesNoUnit) {
    TRecording rec = MakeRecording(1);
    AddChannel(rec, "B", 'B', {2});
    UnitFormula f;
    f.Unit = "kA/m";
    TChannel* k = AddFormulaChannel(rec, 0, f);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->Name, "B in kA/m");
    EXPECT_EQ(k->UnitCode, '_');
    EXPECT_EQ(k->UnitText, "");
    EXPECT_EQ(AddFormulaChannel(rec, 5, f), nullptr);
}

// 1e30 squared is 1e60, beyond float range, so the stored sample is infinite rather than an error.
TEST(UnitFormula, OverflowingValuesBecomeInfinite) {
    TRecording rec = MakeRecording(1);
    AddChannel(rec, "B", 'B', {1e30f});
    UnitFormula f;
    f.Quadrat = 1;
    TChannel* k = AddFormulaChannel(rec, 0, f);
    ASSERT_NE(k, nullptr);
    EXPECT_TRUE(std::isinf(k->Values[0]));
}

// In a 390×290 box the plot spans x 50..350 and y 50..250, giving 301 columns. The example x = 5
// maps to 50 + 5/10·300 = 200, and y = 5 maps to 250 − 5/10·200 = 150.
TEST(FormulaCurve, RangesHoldExamplesAndCurve) {
    UnitFormula f; // y = x, examples (0,0), (5,5), (10,10)
    FormulaCurve c = ComputeFormulaCurve(f, 390, 290);
    EXPECT_EQ(c.R, 350);
    EXPECT_EQ(c.B, 250);
    EXPECT_EQ(c.XMin, 0.0);
    EXPECT_EQ(c.XMax, 10.0);
    EXPECT_EQ(c.YMax, 10.0);
    ASSERT_EQ(c.ColumnY.size(), 301u);
    EXPECT_EQ(c.ColumnY.front(), 250);
    EXPECT_EQ(c.ColumnY.back(), 50);
    EXPECT_EQ(c.ExampleX[1], 200);
    EXPECT_EQ(c.ExampleY[1], 150);
    EXPECT_EQ(c.ZeroX, 50);
    EXPECT_EQ(c.ZeroY, 250);

    // The curve's value at -10 is below the example's -3, so YMin follows the curve. Zero now sits
    // at 50 + 10/20·300 = 200.
    f.Examples[0] = {-10, -3};
    c = ComputeFormulaCurve(f, 390, 290);
    EXPECT_EQ(c.XMin, -10.0);
    EXPECT_EQ(c.YMin, -10.0); // f(-10) on the curve
    EXPECT_EQ(c.ZeroX, 200);
}

// Overflowing curve values and huge examples must leave YMax finite and pixel rows bounded. A
// 60×60 box leaves no room for columns.
TEST(FormulaCurve, NonFiniteValuesAndTinyBoxesStaySane) {
    UnitFormula f;
    f.Quadrat = 1e300; // f(x) overflows for x > 1
    f.Examples[2] = {1e99, 1e99};
    FormulaCurve c = ComputeFormulaCurve(f, 390, 290);
    EXPECT_TRUE(std::isfinite(c.YMax));
    for (int y : c.ColumnY) {
        EXPECT_GE(y, -100000);
        EXPECT_LE(y, 100000);
    }
    FormulaCurve tiny = ComputeFormulaCurve(f, 60, 60);
    EXPECT_TRUE(tiny.ColumnY.empty());
}
