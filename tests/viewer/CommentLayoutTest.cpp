// Comment labels that would cover each other or the legend move down; the others stay.
#include "viewer/CommentLayout.h"

#include <gtest/gtest.h>
#include <random>
#include <string_view>

namespace dz {
namespace {

// A label 40 wide and 20 high centred over x in the top row (top 6).
LabelRect At(int x, int height = 20) {
    // The box runs from x-20 to x+20 and from 6 down to 6+height, so At(50) spans 30 to 70.
    return {x - 20, 6, x + 20, 6 + height};
}

// The legend spans x 300 to 396 and y 4 to 40.
const LabelRect kLegend{300, 4, 396, 40};

TEST(CommentLayout, PlacesAsExpected) {
    // Each case gives the requested boxes, the lowest bottom a moved label may reach, and the
    // expected shift and collapse for each label.
    const struct {
        const char* what;
        std::vector<LabelRect> wanted;
        int lowest;
        // Worked numbers for several cases. In "two overlap", At(50) spans 30-70 and At(60) spans
        // 40-80, so the second label moves down one label height, 20. Under the legend, At(320)
        // overlaps x 300-396, and a shift of 34 puts its top at the legend's bottom, 40. With
        // lowest 50, a third row at shift 40 would end at 66, so it collapses with shift 0.
        std::vector<LabelPlace> places;
    } cases[] = {
        {"apart: all stay", {At(50), At(100), At(150)}, 150, {{0, false}, {0, false}, {0, false}}},
        {"touching edges do not cover", {At(50), At(90)}, 150, {{0, false}, {0, false}}},
        {"two overlap: the right one goes below", {At(50), At(60)}, 150, {{0, false}, {20, false}}},
        {"order of the list does not matter", {At(60), At(50)}, 150, {{20, false}, {0, false}}},
        {"three in a heap take three rows",
         {At(50), At(55), At(60)},
         150,
         {{0, false}, {20, false}, {40, false}}},
        {"a free place in between is used",
         {At(50), At(60), At(100)},
         150,
         {{0, false}, {20, false}, {0, false}}},
        {"under the legend", {At(320)}, 150, {{34, false}}},
        {"no room left: a mark", {At(50), At(55), At(60)}, 50, {{0, false}, {20, false}, {0, true}}},
        {"a tall label in the top row stays", {At(50, 200)}, 50, {{0, false}}},
    };
    for (const auto& c : cases) {
        // Results come back in input order, which is why the reversed list gives reversed places.
        const std::vector<LabelPlace> got = LayoutCommentLabels(c.wanted, kLegend, c.lowest);
        ASSERT_EQ(got.size(), c.places.size()) << c.what;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].Shift, c.places[i].Shift) << c.what << " #" << i;
            EXPECT_EQ(got[i].Collapsed, c.places[i].Collapsed) << c.what << " #" << i;
        }
    }
}

// A comment every few pixels over a long view: no two placed labels overlap, none covers the
// legend or runs below the room, and only crowded labels moved.
TEST(CommentLayout, ManyCommentsNeverOverlap) {
    // A fixed seed makes the 3000 labels the same on every run.
    std::mt19937 random(7);
    std::vector<LabelRect> wanted;
    for (int i = 0; i < 3000; ++i) {
        // Labels take x in 0..399, a width of 5 to 44 on each side, and a height of 15, 30 or 45,
        // all with top 6.
        const int x = static_cast<int>(random() % 400);
        wanted.push_back({x - static_cast<int>(random() % 40) - 5, 6, x + 5 + static_cast<int>(random() % 40),
                          6 + 15 * static_cast<int>(1 + random() % 3)});
    }
    const std::vector<LabelPlace> places = LayoutCommentLabels(wanted, kLegend, 200);
    std::vector<LabelRect> shown;
    for (size_t i = 0; i < wanted.size(); ++i) {
        if (places[i].Collapsed) continue;
        LabelRect r = wanted[i];
        r.Top += places[i].Shift;
        r.Bottom += places[i].Shift;
        EXPECT_FALSE(r.Intersects(kLegend));
        // The bottom bound is checked only for moved labels; an unmoved label may run past it, as
        // in the tall-label case.
        if (places[i].Shift > 0) {
            EXPECT_LE(r.Bottom, 200);
        }
        // Each placed label is checked against every label placed before it, and ASSERT stops at
        // the first overlap found.
        for (const LabelRect& o : shown) ASSERT_FALSE(r.Intersects(o)) << i;
        shown.push_back(r);
    }
    // This guards against a layout that avoids overlaps by collapsing nearly everything.
    EXPECT_GT(shown.size(), 20u);
}

// Labels known at first by bounds of their widths get the places their measured boxes get, and a
// dense view measures few of them. Bounds that do not hold may change places, never let labels
// cover each other.
TEST(CommentLayout, LabelsMeasuredOnDemandGetThePlacesOfTheirBoxes) {
    std::mt19937 random(11);
    // Returns a value from 0 to n-1.
    auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const struct {
        const char* what;
        int count, width, slack;
        // slack is how far the width bounds may miss the true half-width. mixedRows varies tops
        // and heights. wrongBounds makes some upper bounds smaller than the true width.
        bool mixedRows, wrongBounds;
    } cases[] = {
        {"a few apart", 12, 800, 20, false, false},
        {"some crowded", 80, 800, 20, false, false},
        {"rows of different heights and tops", 300, 600, 30, true, false},
        {"dense", 20000, 800, 2, false, false},
        {"dense, loose bounds", 3000, 800, 40, false, false},
        {"bounds that do not hold", 500, 800, 10, false, true},
    };
    for (const auto& c : cases) {
        for (int round = 0; round < 5; ++round) {
            std::vector<LabelColumn> columns;
            std::vector<int32_t> reaches;
            std::vector<LabelRect> boxes;
            for (int i = 0; i < c.count; ++i) {
                const int x = below(c.width), reach = 4 + below(60);
                const int top = c.mixedRows ? 6 + below(30) : 6;
                const int bottom = top + 13 + 15 * below(c.mixedRows ? 4 : 3);
                // The last two values bracket the true half-width, reach, by up to slack on each
                // side, with the lower bound kept at 0 or above.
                LabelColumn l{x, top, bottom, std::max(0, reach - below(c.slack + 1)), reach + below(c.slack + 1)};
                // About one label in ten has bounds equal to its true width, as if it had been
                // measured already.
                if (below(10) == 0) l.MinReach = l.MaxReach = reach; // measured before
                if (c.wrongBounds && below(10) == 0) {
                    l.MinReach = std::max(0, reach - 20);
                    // The upper bound ends 1 to 5 below the true reach, so the first estimate is
                    // too small.
                    l.MaxReach = reach - 1 - below(5); // too narrow: the letters shape wider
                }
                columns.push_back(l);
                reaches.push_back(reach);
                // This is the box the label takes once measured, used both as the reference and
                // for the overlap checks.
                boxes.push_back({x - reach, top, x + reach, bottom});
            }
            const int lowest = 40 + below(200);
            size_t measured = 0;
            // The callback counts how many labels the layout measures and returns each label's
            // true half-width.
            const std::vector<LabelPlace> got = LayoutCommentLabels(columns, kLegend, lowest, [&](size_t i) {
                ++measured;
                return reaches[i];
            });
            ASSERT_EQ(got.size(), boxes.size());
            EXPECT_LE(measured, columns.size());
            // With wrong bounds the places may differ from the box layout, so only non-overlap and
            // distance from the legend are checked, using the true boxes.
            if (c.wrongBounds) {
                std::vector<LabelRect> shown;
                for (size_t i = 0; i < got.size(); ++i) {
                    if (got[i].Collapsed) continue;
                    const LabelRect r{boxes[i].Left, boxes[i].Top + got[i].Shift, boxes[i].Right,
                                      boxes[i].Bottom + got[i].Shift};
                    ASSERT_FALSE(r.Intersects(kLegend)) << i;
                    for (const LabelRect& o : shown) ASSERT_FALSE(r.Intersects(o)) << i;
                    shown.push_back(r);
                }
                continue;
            }
            // The box layout of the first test, run on the exact boxes, gives the reference
            // places.
            const std::vector<LabelPlace> expected = LayoutCommentLabels(boxes, kLegend, lowest);
            for (size_t i = 0; i < got.size(); ++i) {
                ASSERT_EQ(got[i].Collapsed, expected[i].Collapsed) << c.what << " #" << i;
                // A collapsed label must come back with shift 0, whatever shift the box layout
                // reports for it.
                ASSERT_EQ(got[i].Shift, expected[i].Collapsed ? 0 : expected[i].Shift) << c.what << " #" << i;
            }
            if (std::string_view(c.what) == "dense") {
                // With 20000 labels over 800 pixels and a slack of 2, fewer than 5000 may be
                // measured.
                EXPECT_LT(measured, columns.size() / 4) << measured;
            }
        }
    }
}

} // namespace
} // namespace dz
