#include "viewer/GraphPanes.h"

#include "recording/Recording.h"

#include <gtest/gtest.h>

using namespace dz;

namespace {

// Shown channels of the given unit codes whose statistics span 0..max.
std::unique_ptr<TRecording> MakeRecording(const std::vector<std::pair<char, double>>& channels) {
    auto rec = std::make_unique<TRecording>();
    for (size_t c = 0; c < channels.size(); ++c) {
        auto k = std::make_unique<TChannel>("K" + std::to_string(c), channels[c].first);
        k->Stats.Max = channels[c].second;
        k->Stats.Min = 0;
        rec->Channels.push_back(std::move(k));
        rec->ChannelShown[c] = true;
    }
    rec->SelectedChannel = 0;
    return rec;
}

} // namespace

// E-Feld at 0.15 V/m beside B-Feld at 90 nT: each unit gets its own pane, scale and bands.
TEST(GraphPanes, OnePanePerUnitWithItsOwnScaleAndBands) {
    auto rec = MakeRecording({{'E', 0.15}, {'B', 90}, {'B', 40}, {'e', 3}});
    rec->ChannelShown[3] = false;

    struct Case {
        PaneOptions options;
        std::vector<std::vector<int32_t>> channels;
        std::vector<std::string> units;
        std::vector<char> bands;
        std::vector<double> tops;
    } cases[] = {
        {{}, {{0}, {1, 2}}, {"V/m", "nT"}, {'E', 'B'}, {10, 100}},
        {{true, false, -1, true}, {{0}, {1, 2}}, {"V/m", "nT"}, {'E', 'B'}, {0.2, 100}},
        {{true, false, 7, false}, {{0}, {1, 2}}, {"V/m", "nT"}, {'E', 'B'}, {7, 7}},
        {{true, true, -1, false}, {{0}, {1, 2}}, {"V/m", "nT"}, {' ', ' '}, {10, 100}},
        // One axis for both: no bands, since E's bands against nT would be wrong.
        {{false, false, -1, false}, {{0, 1, 2}}, {"V/m, nT"}, {' '}, {100}},
    };
    for (const Case& c : cases) {
        const std::vector<GraphPane> panes = MakeGraphPanes(*rec, c.options);
        ASSERT_EQ(panes.size(), c.channels.size());
        for (size_t k = 0; k < panes.size(); ++k) {
            EXPECT_EQ(panes[k].Channels, c.channels[k]) << k;
            EXPECT_EQ(panes[k].UnitText, c.units[k]) << k;
            EXPECT_EQ(panes[k].BandUnit, c.bands[k]) << k;
            EXPECT_DOUBLE_EQ(panes[k].YTop, c.tops[k]) << k;
            EXPECT_EQ(panes[k].YBottom, 0);
        }
    }

    // The selected channel's bands in its pane; the others keep their first channel's.
    rec->SelectedChannel = 2;
    EXPECT_EQ(MakeGraphPanes(*rec, {})[1].BandUnit, 'B');
    // One unit with two band tables (E and e are both V/m): one pane, the selected one's bands.
    rec->ChannelShown[1] = rec->ChannelShown[2] = false;
    rec->ChannelShown[3] = true;
    rec->SelectedChannel = 3;
    const std::vector<GraphPane> vm = MakeGraphPanes(*rec, {});
    ASSERT_EQ(vm.size(), 1u);
    EXPECT_EQ(vm[0].BandUnit, 'e');
    // Nothing shown: one empty pane with the empty scale.
    rec->ChannelShown[0] = rec->ChannelShown[3] = false;
    const std::vector<GraphPane> none = MakeGraphPanes(*rec, {});
    ASSERT_EQ(none.size(), 1u);
    EXPECT_TRUE(none[0].Channels.empty());
    EXPECT_EQ(none[0].YTop, 10);
}

TEST(GraphPanes, StackingAndTheMouse) {
    auto rec = MakeRecording({{'E', 5}, {'B', 90}, {'P', 5}});
    PaneLayout l = LayOutPanes(*rec, {}, 10, 20, 410, 321); // 301 rows
    ASSERT_EQ(l.Panes.size(), 3u);
    // (301 - 2 gaps) / 3 = 96 rows each; the last takes the row left over.
    const int tops[] = {20, 122, 224}, bottoms[] = {116, 218, 321};
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(l.Panes[k].Top, tops[k]) << k;
        EXPECT_EQ(l.Panes[k].Bottom, bottoms[k]) << k;
        EXPECT_EQ(l.Panes[k].Left, 10);
        EXPECT_EQ(l.Panes[k].Right, 410);
    }
    const struct {
        int y, pane;
    } rows[] = {{0, 0},   {20, 0},  {115, 0}, {117, 0}, {120, 1},
                {122, 1}, {218, 1}, {223, 2}, {320, 2}, {999, 2}};
    for (const auto& r : rows) EXPECT_EQ(l.PaneAtY(r.y), r.pane) << r.y;
    EXPECT_EQ(l.PaneOfChannel(1), 1);
    EXPECT_EQ(l.PaneOfChannel(5), -1);
    rec->SelectedChannel = 2;
    EXPECT_EQ(l.MainPane(*rec), 2);
    rec->SelectedChannel = -1;
    EXPECT_EQ(l.MainPane(*rec), 0);

    // Rows and values: the pane's bottom row is its YBottom, its top edge its YTop, and a row
    // maps back to itself.
    const GraphPane& b = l.Panes[1]; // 0..100 nT over 96 rows
    EXPECT_EQ(b.YOfValue(0), 217);
    EXPECT_EQ(b.YOfValue(100), 217 - 96);
    EXPECT_EQ(b.YOfValue(50), 217 - 48);
    EXPECT_DOUBLE_EQ(b.ValueAtY(217 - 48), 50);
    for (int y = b.Top; y < b.Bottom; ++y) EXPECT_EQ(b.YOfValue(b.ValueAtY(y)), y);

    // Too little room for gaps: the panes touch and none has a negative height.
    PlacePanes(l.Panes, 0, 0, 100, 10);
    EXPECT_EQ(l.Panes[0].Bottom, l.Panes[1].Top);
    for (const GraphPane& p : l.Panes) EXPECT_GE(p.Height(), 0);
    EXPECT_EQ(l.Panes[2].Bottom, 10);
}
