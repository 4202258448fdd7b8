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
        logic.KanalIdx = 0;
        logic.Mittel = mean;
        logic.StdAbw = sd;
        logic.SetEinheit(unit);
        logic.SelectKind(kind);
        logic.SetValue(value);
        logic.OnChange = [this] { applied.emplace_back(logic.Kind(), logic.Wert()); };
        logic.KritClick(); // shown
    }
};

} // namespace

TEST(EdgeCriteriaForm, OpensWithTheChannelsCriterion) {
    Dialog d("V/m", 10, 2.5, kritAbsAnstieg, 3.25);
    EXPECT_EQ(d.logic.Kind(), kritAbsAnstieg);
    EXPECT_DOUBLE_EQ(d.logic.Wert(), 3.2); // one decimal, halves to even
    EXPECT_EQ(d.logic.UnitLabel(), "V/m");
    EXPECT_DOUBLE_EQ(d.logic.Increment(), 0.1);
    ASSERT_FALSE(d.applied.empty());
    EXPECT_EQ(d.applied.back().first, kritAbsAnstieg);
    EXPECT_DOUBLE_EQ(d.applied.back().second, 3.2);
}

TEST(EdgeCriteriaForm, UnsetValueShowsAndAppliesTheDefault) {
    // Kind 3 with value 0: mean + standard deviation, rounded to whole nT.
    Dialog d("nT", 100, 23.6, kritSchwelle, 0);
    EXPECT_EQ(d.logic.Decimals(), 0);
    EXPECT_DOUBLE_EQ(d.logic.Wert(), 124);
    EXPECT_DOUBLE_EQ(d.applied.back().second, 124);
    EXPECT_DOUBLE_EQ(d.logic.Increment(), 1);
}

TEST(EdgeCriteriaForm, KindsRememberTheirValuesWhileOpen) {
    Dialog d("nT", 100, 20, kritSchwelle, 150);
    d.logic.KritClick(kritRelAnstieg);
    EXPECT_DOUBLE_EQ(d.logic.Wert(), 2.0);
    EXPECT_EQ(d.logic.UnitLabel(), "");
    EXPECT_EQ(d.logic.Decimals(), 1);
    d.logic.WertChange(3.5);
    d.logic.KritClick(kritSteigung);
    EXPECT_DOUBLE_EQ(d.logic.Wert(), 5000);
    EXPECT_EQ(d.logic.UnitLabel(), "nT/s");
    d.logic.KritClick(kritRelAnstieg);
    EXPECT_DOUBLE_EQ(d.logic.Wert(), 3.5);
    d.logic.KritClick(kritSchwelle);
    EXPECT_DOUBLE_EQ(d.logic.Wert(), 150);
    d.logic.KritClick(kritAbsAnstieg);
    EXPECT_DOUBLE_EQ(d.logic.Wert(), 20); // the standard deviation
    d.logic.WertChange(-5);               // the spin edit takes no negative values
    EXPECT_EQ(d.logic.Wert(), 0.0);
    d.logic.VorgabeClick();
    EXPECT_DOUBLE_EQ(d.logic.Wert(), 20);
    EXPECT_EQ(d.applied.back(), (std::pair<int, double>{kritAbsAnstieg, 20}));
}

TEST(EdgeCriteriaForm, KindFromAFileOutsideTheList) {
    Dialog d("V/m", 1, 1, 9, 2);
    EXPECT_EQ(d.logic.Kind(), -1);
    EXPECT_DOUBLE_EQ(d.logic.Wert(), 2);
}

TEST(EdgeCriteriaForm, HugeValuesAreNotRounded) {
    Dialog d("V/m", 1, 1, kritSchwelle, 1e99);
    EXPECT_EQ(d.logic.Wert(), 1e99);
}

TEST(EdgeCriterion, ApplyAndRestore) {
    TRecording rec = MakeRecording(2);
    AddChannel(rec, "A", 'E', {1, 2});
    AddChannel(rec, "B", 'E', {1, 2});
    const auto kept = KeepStatParams(rec);

    ApplyEdgeCriterion(rec, 1, false, kritSteigung, 40);
    EXPECT_EQ(rec.Channels[1]->StatParams.KritArt, kritSteigung);
    EXPECT_EQ(rec.Channels[1]->StatParams.KritWert, 40.0);
    EXPECT_EQ(rec.Channels[0]->StatParams.KritWert, -1.0);
    EXPECT_TRUE(rec.Modified);

    ApplyEdgeCriterion(rec, 1, true, kritAbsAnstieg, 3);
    EXPECT_EQ(rec.Channels[0]->StatParams.KritArt, kritAbsAnstieg);
    EXPECT_EQ(rec.Channels[0]->StatParams.KritWert, 3.0);

    ApplyEdgeCriterion(rec, 1, true, -1, 7); // no kind selected: nothing
    EXPECT_EQ(rec.Channels[0]->StatParams.KritWert, 3.0);

    RestoreStatParams(rec, kept);
    EXPECT_EQ(rec.Channels[0]->StatParams, kept[0]);
    EXPECT_EQ(rec.Channels[1]->StatParams, kept[1]);
    EXPECT_TRUE(rec.Modified); // every application marked it
}
