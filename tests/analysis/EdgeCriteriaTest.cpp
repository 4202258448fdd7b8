/*
 * Tests for the edge criterion logic without its window, and for applying and restoring criteria
 * on a recording. A Dialog helper repeats the viewer's set-up of an EdgeCriteriaForm and records
 * every (kind, value) pair the form applies through OnChange. The form rounds values to the
 * decimals of the unit, proposes a default for an unset value, and remembers a value for each kind
 * while it is open. ApplyEdgeCriterion writes to one channel or all of them, and RestoreStatParams
 * puts back the parameters taken by KeepStatParams.
 */
#include "analysis/EdgeCriteria.h"
#include "AnalysisFixtures.h"

#include <gtest/gtest.h>

using namespace dz;
using namespace dz::testing;

namespace {

// The set-up the viewer makes for a channel, then the dialog being shown.
struct Dialog {
    EdgeCriteriaForm logic;
    std::vector<std::pair<int, double>> applied; // (kind, value) at every change

    Dialog(const std::string& unit, double mean, double sd, int kind, double value) {
        logic.ChannelIndex = 0;
        logic.Mean = mean;
        logic.StdDev = sd;
        logic.SetUnit(unit);
        logic.SelectKind(kind);
        logic.SetValue(value);
        // OnChange is set after the opening values, so only changes from ChooseKind() onward are
        // recorded.
        logic.OnChange = [this] { applied.emplace_back(logic.Kind(), logic.Value()); };
        logic.ChooseKind(); // shown
    }
};

} // namespace

TEST(EdgeCriteriaForm, OpensWithTheChannelsCriterion) {
    Dialog d("V/m", 10, 2.5, kritAbsoluteRise, 3.25);
    EXPECT_EQ(d.logic.Kind(), kritAbsoluteRise);
    // With one decimal for V/m, 3.25 rounds to 3.2 because a half goes to the even digit.
    EXPECT_DOUBLE_EQ(d.logic.Value(), 3.2); // one decimal, halves to even
    EXPECT_EQ(d.logic.UnitLabel(), "V/m");
    EXPECT_DOUBLE_EQ(d.logic.Increment(), 0.1);
    ASSERT_FALSE(d.applied.empty());
    EXPECT_EQ(d.applied.back().first, kritAbsoluteRise);
    EXPECT_DOUBLE_EQ(d.applied.back().second, 3.2);
}

TEST(EdgeCriteriaForm, UnsetValueShowsAndAppliesTheDefault) {
    // Kind 3 with value 0: mean + standard deviation, rounded to whole nT.
    Dialog d("nT", 100, 23.6, kritThreshold, 0);
    EXPECT_EQ(d.logic.Decimals(), 0);
    EXPECT_DOUBLE_EQ(d.logic.Value(), 124);
    EXPECT_DOUBLE_EQ(d.applied.back().second, 124);
    EXPECT_DOUBLE_EQ(d.logic.Increment(), 1);
}

TEST(EdgeCriteriaForm, KindsRememberTheirValuesWhileOpen) {
    Dialog d("nT", 100, 20, kritThreshold, 150);
    // Each kind shows its own value: relative rise proposes 2.0 with no unit, slope 5000 nT/s, and
    // going back shows 3.5 and 150 again.
    d.logic.ChooseKind(kritRelativeRise);
    EXPECT_DOUBLE_EQ(d.logic.Value(), 2.0);
    EXPECT_EQ(d.logic.UnitLabel(), "");
    EXPECT_EQ(d.logic.Decimals(), 1);
    d.logic.ChangeValue(3.5);
    d.logic.ChooseKind(kritSlope);
    EXPECT_DOUBLE_EQ(d.logic.Value(), 5000);
    EXPECT_EQ(d.logic.UnitLabel(), "nT/s");
    d.logic.ChooseKind(kritRelativeRise);
    EXPECT_DOUBLE_EQ(d.logic.Value(), 3.5);
    d.logic.ChooseKind(kritThreshold);
    EXPECT_DOUBLE_EQ(d.logic.Value(), 150);
    d.logic.ChooseKind(kritAbsoluteRise);
    // Absolute rise proposes the standard deviation 20; a negative value is clamped to 0, and
    // ApplyDefault brings back 20 and applies it.
    EXPECT_DOUBLE_EQ(d.logic.Value(), 20); // the standard deviation
    d.logic.ChangeValue(-5);               // the spin edit takes no negative values
    EXPECT_EQ(d.logic.Value(), 0.0);
    d.logic.ApplyDefault();
    EXPECT_DOUBLE_EQ(d.logic.Value(), 20);
    EXPECT_EQ(d.applied.back(), (std::pair<int, double>{kritAbsoluteRise, 20}));
}

TEST(EdgeCriteriaForm, KindFromAFileOutsideTheList) {
    Dialog d("V/m", 1, 1, 9, 2);
    // Kind 9 is not offered, so no kind is selected (-1), but the value 2 is kept.
    EXPECT_EQ(d.logic.Kind(), -1);
    EXPECT_DOUBLE_EQ(d.logic.Value(), 2);
}

TEST(EdgeCriteriaForm, HugeValuesAreNotRounded) {
    Dialog d("V/m", 1, 1, kritThreshold, 1e99);
    // 1e99 comes out unrounded, the exact value.
    EXPECT_EQ(d.logic.Value(), 1e99);
}

TEST(EdgeCriterion, ApplyAndRestore) {
    TRecording rec = MakeRecording(2);
    AddChannel(rec, "A", 'E', {1, 2});
    AddChannel(rec, "B", 'E', {1, 2});
    const auto kept = KeepStatParams(rec);

    // Only channel 1 changes; channel 0 keeps its unset value -1.
    ApplyEdgeCriterion(rec, 1, false, kritSlope, 40);
    EXPECT_EQ(rec.Channels[1]->StatParams.KritArt, kritSlope);
    EXPECT_EQ(rec.Channels[1]->StatParams.KritWert, 40.0);
    EXPECT_EQ(rec.Channels[0]->StatParams.KritWert, -1.0);
    EXPECT_TRUE(rec.Modified);

    ApplyEdgeCriterion(rec, 1, true, kritAbsoluteRise, 3);
    EXPECT_EQ(rec.Channels[0]->StatParams.KritArt, kritAbsoluteRise);
    EXPECT_EQ(rec.Channels[0]->StatParams.KritWert, 3.0);

    // With kind -1 nothing is written, even to all channels.
    ApplyEdgeCriterion(rec, 1, true, -1, 7); // no kind selected: nothing
    EXPECT_EQ(rec.Channels[0]->StatParams.KritWert, 3.0);

    RestoreStatParams(rec, kept);
    EXPECT_EQ(rec.Channels[0]->StatParams, kept[0]);
    EXPECT_EQ(rec.Channels[1]->StatParams, kept[1]);
    // Restoring brings back the parameters but not the Modified mark that each application set.
    EXPECT_TRUE(rec.Modified); // every application marked it
}
