#pragma once
// Where the value texts of the formula dialog's example pairs go. Each input text wants to sit
// centred under its guide line on the x axis, each output text left of the y axis at the height of
// its guide line. Close or equal examples would print their texts over each other (and the pair
// (0, 0) puts both texts into the corner): texts along one axis are pushed apart, the same text at
// the same place is shown once, and an input text that still meets an output text goes below it.
#include <array>
#include <string>

namespace dz {

struct FormulaLabel {
    int Left = 0, Top = 0, Width = 0, Height = 0;
    bool Shown = true;
    bool Intersects(const FormulaLabel& o) const {
        return Shown && o.Shown && Left < o.Left + o.Width && o.Left < Left + Width &&
               Top < o.Top + o.Height && o.Top < Top + Height;
    }
};

struct FormulaLabelInput {
    std::array<int, 3> ExampleX{}, ExampleY{}; // pixel of each example pair's guide line
    int ZeroX = 0, ZeroY = 0;                  // the axes
    std::array<std::string, 3> XTexts, YTexts;
    std::array<int, 3> XWidths{}, YWidths{};
    int TextHeight = 0;
    int Width = 0, Height = 0; // the paint box
};

struct FormulaLabels {
    std::array<FormulaLabel, 3> X, Y;
};

FormulaLabels LayoutFormulaLabels(const FormulaLabelInput& in);

} // namespace dz
