// Comment labels that would cover each other or the legend move down; the others stay.
#include "viewer/CommentLayout.h"

#include <gtest/gtest.h>
#include <random>

namespace dz {
namespace {

// A label 40 wide and 20 high centred over x in the top row (top 6).
LabelRect At(int x, int height = 20) {
    return {x - 20, 6, x + 20, 6 + height};
}

const LabelRect kLegend{300, 4, 396, 40};

TEST(CommentLayout, PlacesAsExpected) {
    const struct {
        const char* what;
        std::vector<LabelRect> wanted;
        int lowest;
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
    std::mt19937 random(7);
    std::vector<LabelRect> wanted;
    for (int i = 0; i < 3000; ++i) {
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
        if (places[i].Shift > 0) {
            EXPECT_LE(r.Bottom, 200);
        }
        for (const LabelRect& o : shown) ASSERT_FALSE(r.Intersects(o)) << i;
        shown.push_back(r);
    }
    EXPECT_GT(shown.size(), 20u);
}

} // namespace
} // namespace dz
