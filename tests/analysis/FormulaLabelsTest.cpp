// The value texts of the formula preview never cover each other.
#include "analysis/FormulaLabels.h"
#include "analysis/UnitFormula.h"

#include <gtest/gtest.h>

namespace dz {
namespace {

// Builds a 400 x 300 area with the zero point at (50, 260) and three example positions per axis.
// Texts are 7 pixels wide per character and 15 high.
FormulaLabelInput Input(std::array<int, 3> xs, std::array<int, 3> ys, std::array<std::string, 3> xt,
                        std::array<std::string, 3> yt) {
    FormulaLabelInput in;
    in.ExampleX = xs;
    in.ExampleY = ys;
    in.ZeroX = 50;
    in.ZeroY = 260;
    in.XTexts = xt;
    in.YTexts = yt;
    for (size_t i = 0; i < 3; ++i) {
        in.XWidths[i] = 7 * static_cast<int>(xt[i].size());
        in.YWidths[i] = 7 * static_cast<int>(yt[i].size());
    }
    in.TextHeight = 15;
    in.Width = 400;
    in.Height = 300;
    return in;
}

// Every shown label must lie within the left, top and right edges. It must also intersect no label
// that comes before it in the list of X then Y labels, whether or not that label is shown.
void ExpectApartAndInside(const FormulaLabels& l, const FormulaLabelInput& in, const char* what) {
    std::vector<FormulaLabel> all(l.X.begin(), l.X.end());
    all.insert(all.end(), l.Y.begin(), l.Y.end());
    for (size_t i = 0; i < all.size(); ++i) {
        if (!all[i].Shown) continue;
        EXPECT_GE(all[i].Left, 0) << what << " #" << i;
        EXPECT_GE(all[i].Top, 0) << what << " #" << i;
        EXPECT_LE(all[i].Left + all[i].Width, in.Width) << what << " #" << i;
        for (size_t j = 0; j < i; ++j)
            EXPECT_FALSE(all[i].Intersects(all[j])) << what << " #" << i << " #" << j;
    }
}

TEST(FormulaLabels, NoTextCoversAnother) {
    const struct {
        const char* what;
        FormulaLabelInput in;
    } cases[] = {
        {"the dialog's first examples: (0, 0) in the corner",
         Input({50, 200, 360}, {260, 155, 50}, {"0.0", "5.0", "10.0"}, {"0.0", "5.0", "10.0"})},
        {"a channel's min, mean and max close together",
         Input({100, 104, 109}, {200, 196, 190}, {"1.2", "1.3", "1.5"}, {"21.3", "22.1", "23.8"})},
        {"at the right and bottom edges",
         Input({395, 397, 399}, {298, 299, 299}, {"9.8", "9.9", "10.0"}, {"1.0", "2.0", "3.0"})},
        {"two examples alike",
         Input({120, 120, 300}, {100, 100, 60}, {"3.0", "3.0", "8.0"}, {"4.0", "4.0", "9.0"})},
    };
    for (const auto& c : cases) ExpectApartAndInside(LayoutFormulaLabels(c.in), c.in, c.what);
}

TEST(FormulaLabels, SpreadKeepsOrderAndShowsRepeatsOnce) {
    // X examples 4 and 5 pixels apart carry texts 21 pixels wide, so they cannot stay in place. Y
    // examples 0 and 1 share both text and position.
    const FormulaLabelInput in =
        Input({100, 104, 109}, {120, 120, 60}, {"1.2", "1.3", "1.5"}, {"4.0", "4.0", "9.0"});
    const FormulaLabels l = LayoutFormulaLabels(in);
    EXPECT_LT(l.X[0].Left, l.X[1].Left);
    EXPECT_LT(l.X[1].Left, l.X[2].Left);
    EXPECT_TRUE(l.Y[0].Shown);
    EXPECT_FALSE(l.Y[1].Shown); // the same text at the same place
    // Texts with room keep their places.
    EXPECT_EQ(l.Y[2].Top, 60 - 15 / 2);
    EXPECT_EQ(l.Y[2].Left, 50 - 21);
}

} // namespace
} // namespace dz
