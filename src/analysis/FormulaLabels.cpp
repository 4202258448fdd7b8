#include "analysis/FormulaLabels.h"

#include <algorithm>
#include <limits>

namespace dz {

namespace {

// Spreads the shown labels along one axis (start and length picked by the accessors) so that none
// overlaps the next, each as near to where it wants to be as the others allow, within 0..limit.
template <class Start, class Length>
void Spread(std::array<FormulaLabel, 3>& labels, Start start, Length length, int limit) {
    std::array<size_t, 3> order{0, 1, 2};
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return start(labels[a]) < start(labels[b]); });
    int end = std::numeric_limits<int>::min();
    for (const size_t i : order) {
        if (!labels[i].Shown) continue;
        start(labels[i]) = std::max(start(labels[i]), end);
        end = start(labels[i]) + length(labels[i]);
    }
    int begin = limit;
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        FormulaLabel& l = labels[*it];
        if (!l.Shown) continue;
        start(l) = std::min(start(l), begin - length(l));
        begin = start(l);
    }
    for (FormulaLabel& l : labels) start(l) = std::max(start(l), 0);
}

// The same text wanted at the same place is one text.
void HideRepeats(std::array<FormulaLabel, 3>& labels, const std::array<std::string, 3>& texts) {
    for (size_t i = 1; i < 3; ++i)
        for (size_t j = 0; j < i; ++j)
            if (labels[j].Shown && texts[i] == texts[j] && labels[i].Left == labels[j].Left &&
                labels[i].Top == labels[j].Top)
                labels[i].Shown = false;
}

} // namespace

FormulaLabels LayoutFormulaLabels(const FormulaLabelInput& in) {
    FormulaLabels out;
    const int h = in.TextHeight;
    for (size_t i = 0; i < 3; ++i) {
        out.X[i] = {in.ExampleX[i] - in.XWidths[i] / 2, in.ZeroY, in.XWidths[i], h, true};
        out.Y[i] = {in.ZeroX - in.YWidths[i], in.ExampleY[i] - h / 2, in.YWidths[i], h, true};
    }
    HideRepeats(out.X, in.XTexts);
    HideRepeats(out.Y, in.YTexts);
    Spread(
        out.X, [](FormulaLabel& l) -> int& { return l.Left; }, [](const FormulaLabel& l) { return l.Width; },
        in.Width);
    Spread(
        out.Y, [](FormulaLabel& l) -> int& { return l.Top; }, [](const FormulaLabel& l) { return l.Height; },
        in.Height);
    // An input text in an output text's way goes below it.
    for (FormulaLabel& x : out.X)
        for (int pass = 0; pass < 3; ++pass)
            for (const FormulaLabel& y : out.Y)
                if (x.Intersects(y)) x.Top = y.Top + y.Height;
    return out;
}

} // namespace dz
