/*
 * Tests for the operations that change a recording's channels: unit conversion in place, derived
 * channels appended at the end (power density, field strength, the sum), and deleting and renaming
 * a channel. Each test builds a small recording with the fixture helpers, runs one operation and
 * checks the values, the flags, the colours and the Modified mark it leaves. The appending
 * operations share one limit, MaxChannels, which a full recording hits before any of them changes
 * anything. The in-place conversion keeps one TeslaGaussState across calls, and that state decides
 * the direction of the next conversion.
 */
#include "analysis/ChannelOps.h"
#include "AnalysisFixtures.h"
#include "analysis/HFUnits.h"
#include "analysis/Stats.h"
#include "base/Errors.h"
#include "base/Language.h"
#include "support/LanguageScope.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace dz;
using namespace dz::testing;

namespace {

// Channel names in slot order, used to see which channel a deletion moved into which slot.
std::vector<std::string> Names(const TRecording& rec) {
    std::vector<std::string> n;
    for (const auto& c : rec.Channels) n.push_back(c->Name);
    return n;
}

// Fills the recording to MaxChannels channels and selects a shown first channel, so that only the
// channel limit can refuse an operation.
TRecording Full() {
    TRecording rec = MakeRecording(3);
    for (int i = 0; i < MaxChannels; ++i) AddChannel(rec, "K" + std::to_string(i), 'B', {1, 2, 3});
    rec.SelectedChannel = 0;
    rec.ChannelShown[0] = true;
    return rec;
}

} // namespace

TEST(ConvertTeslaGauss, ConvertsEveryChannelOfTheUnitBothWays) {
    TRecording rec = MakeRecording(3);
    AddChannel(rec, "B1", 'B', {250, 0, 1000});
    AddChannel(rec, "E", 'E', {250, 0, 1});
    AddChannel(rec, "B2", 'B', {-50, 0, 10});
    rec.Channels[0]->Invalid[1] = 1;
    rec.Channels[0]->StatParams.KritArt = kritThreshold;
    rec.Channels[0]->StatParams.KritWert = 500;
    rec.Channels[2]->StatParams.KritArt = kritRelativeRise;
    rec.Channels[2]->StatParams.KritWert = 2;
    // Only the presence of a selection is checked; the conversion acts on every channel whose unit
    // is 'B' or 'b', whichever channel is selected.
    rec.SelectedChannel = 1; // any selection will do
    TeslaGaussState state;
    EXPECT_EQ(state.Caption(), "nT -> mG");

    // 250 nT becomes 2.5 mG and 1000 becomes 10, a factor of 1/100; channel 1 has unit 'E' and
    // keeps its values.
    ASSERT_TRUE(ConvertTeslaGauss(rec, state));
    EXPECT_EQ(state.Caption(), "mG -> nT");
    EXPECT_EQ(state.Tag, 2);
    EXPECT_TRUE(rec.Modified);
    const TChannel& b1 = *rec.Channels[0];
    EXPECT_EQ(b1.UnitCode, 'b');
    EXPECT_EQ(b1.UnitText, "mG");
    EXPECT_FLOAT_EQ(b1.Values[0], 2.5f);
    EXPECT_FLOAT_EQ(b1.Values[2], 10.0f);
    EXPECT_EQ(b1.Invalid[1], 1);                          // error rows stay marked
    // The threshold 500 is scaled by the same 1/100 to 5, while the relative-rise value 2 of
    // channel 2 is a ratio and stays as it is.
    EXPECT_DOUBLE_EQ(b1.StatParams.KritWert, 5.0);        // the threshold follows the unit
    EXPECT_EQ(rec.Channels[2]->StatParams.KritWert, 2.0); // a ratio does not
    EXPECT_FLOAT_EQ(rec.Channels[2]->Values[0], -0.5f);
    EXPECT_EQ(rec.Channels[1]->UnitCode, 'E');
    EXPECT_FLOAT_EQ(rec.Channels[1]->Values[0], 250.0f);

    // A second call with the same state converts back, so Tag and the caption alternate with each
    // call and the values come back to what they were.
    ASSERT_TRUE(ConvertTeslaGauss(rec, state));
    EXPECT_EQ(state.Tag, 1);
    EXPECT_EQ(b1.UnitCode, 'B');
    EXPECT_FLOAT_EQ(b1.Values[0], 250.0f);
    EXPECT_DOUBLE_EQ(b1.StatParams.KritWert, 500.0);
}

TEST(ConvertTeslaGauss, NeedsASelection) {
    TRecording rec = MakeRecording(3);
    AddChannel(rec, "B1", 'B', {250, 0, 1000});
    TeslaGaussState state;
    // Index 1 is past the only channel, so both values count as no selection; the call returns
    // false and changes neither the state, the values nor Modified.
    for (int selected : {-1, 1}) { // none, and beyond the last channel after a deletion
        rec.SelectedChannel = selected;
        EXPECT_FALSE(ConvertTeslaGauss(rec, state));
        EXPECT_EQ(state.Tag, 1);
        EXPECT_FLOAT_EQ(rec.Channels[0]->Values[0], 250.0f);
        EXPECT_FALSE(rec.Modified);
    }
}

TEST(HfFactor, RangesAndOutputs) {
    const test::LanguageScope language(LangGerman);
    EXPECT_EQ(HFRangeItems()[1], "HF 20,00 µW/m²");
    EXPECT_EQ(HFRangeItems().size(), 7u);
    EXPECT_EQ(HFOutputItems(FormatSettings::German()), (std::vector<std::string>{"2 V", "1 V"}));
    // Each (range, output) pair maps to one factor, for example range 1 at output 0 gives 0.01; a
    // range past the 7 items or an output past the 2 items gives 0.
    EXPECT_DOUBLE_EQ(HfFactor(1, 0), 0.01);
    EXPECT_DOUBLE_EQ(HfFactor(6, 1), 2000.0);
    EXPECT_DOUBLE_EQ(HfFactor(0, 0), 0.001);
    EXPECT_EQ(HfFactor(7, 0), 0.0);
    EXPECT_EQ(HfFactor(1, 2), 0.0);
    SetLanguageIndex(LangEnglish);
}

TEST(ConvertToHf, PowerDensityFromVoltage) {
    TRecording rec = MakeRecording(3);
    AddChannel(rec, "U", 'U', {1000, -1000, 0});
    rec.Channels[0]->Invalid[2] = 1;
    rec.SelectedChannel = 0;
    // With factor 0.01 the magnitude is used, so 1000 and -1000 both give 10; the marked row 2
    // holds 0 in the new channel and is not marked there.
    TChannel* hf = ConvertToHf(rec, HfFactor(1, 0));
    ASSERT_NE(hf, nullptr);
    EXPECT_EQ(rec.ChannelCount(), 2);
    EXPECT_EQ(hf->Name, "HF");
    EXPECT_EQ(hf->UnitCode, 'P');
    EXPECT_EQ(hf->UnitText, "uW/m^2");
    EXPECT_EQ(hf->Values, (SampleArray<float>{10, 10, 0}));
    EXPECT_EQ(hf->Invalid, (SampleArray<uint8_t>{0, 0, 0}));
    // The new channel sits in slot 1, takes default colour 1 and is shown, and the recording is
    // marked Modified.
    EXPECT_EQ(hf->Color, rec.DefaultColors[1]);
    EXPECT_TRUE(rec.ChannelShown[1]);
    EXPECT_TRUE(rec.Modified);
    // The source is unchanged.
    EXPECT_EQ(rec.Channels[0]->Values[1], -1000.0f);

    // Without a selection nothing is appended and the call returns null.
    rec.SelectedChannel = -1;
    EXPECT_EQ(ConvertToHf(rec, 1.0), nullptr);
}

TEST(PowerDensityToFieldStrength, RootOf377) {
    TRecording rec = MakeRecording(3);
    AddChannel(rec, "HF", 'P', {1, 100, -1});
    rec.SelectedChannel = 0;
    // The field strength is the root of 377 times the magnitude: 1 gives 19.4165, 100 gives
    // 194.165, and -1 gives the same as 1.
    TChannel* d = PowerDensityToFieldStrength(rec);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Name, "HF in mV/m");
    EXPECT_EQ(d->UnitCode, 'D');
    EXPECT_EQ(d->UnitText, "mV/m");
    EXPECT_NEAR(d->Values[0], 19.4165, 1e-4);
    EXPECT_NEAR(d->Values[1], 194.165, 1e-3);
    EXPECT_NEAR(d->Values[2], 19.4165, 1e-4);
    EXPECT_TRUE(rec.ChannelShown[1]);
    EXPECT_TRUE(rec.Modified);
}

TEST(AddSumChannel, MagnitudeOfTheShownChannels) {
    TRecording rec = MakeRecording(2);
    AddChannel(rec, "X", 'B', {3, 1});
    AddChannel(rec, "hidden", 'E', {100, 100}); // not shown: its unit does not matter
    AddChannel(rec, "Y", 'B', {4, 1});
    AddChannel(rec, "Z", 'B', {12, 1});
    rec.Channels[1]->Invalid[0] = 1;
    // Only X, Y and Z are shown, so the hidden 'E' channel neither joins the sum nor makes the
    // units mixed.
    for (int i : {0, 2, 3}) rec.ChannelShown[static_cast<size_t>(i)] = true;
    rec.Channels[3]->StatParams.KritArt = kritAbsoluteRise;
    rec.Channels[3]->StatParams.KritWert = 7;
    rec.ViewEnd = 1;
    // The statistics run first, and the sum channel is expected to come out with StatsOK set.
    makestats(rec, true, 100);

    TChannel* sum = AddSumChannel(rec);
    ASSERT_NE(sum, nullptr);
    EXPECT_EQ(sum->Name, "X Y Z");
    EXPECT_EQ(sum->UnitCode, 'B');
    // Row 0 is the root of 9 + 16 + 144 = 169, so 13; row 1 is the root of 1 + 1 + 1.
    EXPECT_FLOAT_EQ(sum->Values[0], 13.0f);
    EXPECT_FLOAT_EQ(sum->Values[1], std::sqrt(3.0f));
    EXPECT_EQ(sum->Children.size(), 3u);
    EXPECT_EQ(sum->StatParams.KritArt, kritAbsoluteRise); // the last child's criterion
    EXPECT_EQ(sum->StatParams.KritWert, 7.0);
    EXPECT_TRUE(sum->StatsOK);
    // The sum takes slot 4 and default colour 4, is not shown and leaves Modified unset.
    EXPECT_EQ(sum->Color, rec.DefaultColors[4]);
    EXPECT_FALSE(rec.ChannelShown[4]);
    EXPECT_FALSE(rec.Modified);
}

TEST(AddSumChannel, RefusesMixedUnitsAndDoesNothingWithoutShownChannels) {
    const test::LanguageScope language(LangEnglish);
    TRecording rec = MakeRecording(2);
    AddChannel(rec, "A", 'B', {3, 1});
    AddChannel(rec, "B", 'b', {4, 1});
    // With no shown channel the call returns null and appends nothing; with shown channels of
    // units 'B' and 'b' it throws instead.
    EXPECT_EQ(AddSumChannel(rec), nullptr);
    EXPECT_EQ(rec.ChannelCount(), 2);

    rec.ChannelShown[0] = rec.ChannelShown[1] = true;
    try {
        AddSumChannel(rec);
        FAIL() << "mixed units accepted";
    } catch (const EOperationRefused& e) {
        EXPECT_STREQ(e.what(), "Only channels with the same unit can be added");
    }
    EXPECT_EQ(rec.ChannelCount(), 2);
}

TEST(AppendingOperations, RefuseTheChannelAfter128) {
    TRecording rec = Full();
    EXPECT_FALSE(CanAppendChannel(rec));
    TeslaGaussState state;
    // Each appending operation throws before it changes the recording, so the count stays at
    // MaxChannels and Modified stays unset.
    EXPECT_THROW(ConvertToHf(rec, 1.0), EOperationRefused);
    EXPECT_THROW(PowerDensityToFieldStrength(rec), EOperationRefused);
    EXPECT_THROW(AddSumChannel(rec), EOperationRefused);
    EXPECT_EQ(rec.ChannelCount(), MaxChannels);
    EXPECT_FALSE(rec.Modified);
    // In-place operations still work.
    EXPECT_TRUE(ConvertTeslaGauss(rec, state));
}

TEST(KDelete, LastChannelMovesIntoTheSlot) {
    TRecording rec = MakeRecording(1);
    for (const char* n : {"A", "B", "C", "D"}) AddChannel(rec, n, 'E', {1});
    rec.ChannelShown[1] = rec.ChannelShown[3] = true;
    const TColor colorD = rec.Channels[3]->Color = 0x123456;
    // Deleting slot 1 moves the last channel D into it, so the order becomes A, D, C, and D keeps
    // its colour.
    ASSERT_TRUE(KDelete(rec, 1));
    EXPECT_EQ(Names(rec), (std::vector<std::string>{"A", "D", "C"}));
    EXPECT_EQ(rec.Channels[1]->Color, colorD);
    // Both shown flags end up false: slot 1 loses B's flag and slot 3, now past the end, loses
    // D's.
    EXPECT_FALSE(rec.ChannelShown[1]);
    EXPECT_FALSE(rec.ChannelShown[3]); // nobody inherits the moved channel's old flag
    EXPECT_TRUE(rec.Modified);

    // With three channels left, index 3 and index -1 are out of range and the count does not
    // change.
    EXPECT_FALSE(KDelete(rec, 3));
    EXPECT_FALSE(KDelete(rec, -1));
    EXPECT_EQ(rec.ChannelCount(), 3);
}

TEST(KDelete, SumChannelForgetsTheDeletedChild) {
    TRecording rec = MakeRecording(1);
    AddChannel(rec, "A", 'E', {3});
    AddChannel(rec, "B", 'E', {4});
    rec.ChannelShown[0] = rec.ChannelShown[1] = true;
    TChannel* sum = AddSumChannel(rec);
    ASSERT_NE(sum, nullptr);
    // Deleting A moves the sum, the last channel, into slot 0; the pointer still reaches it, and
    // it keeps only B as a child, so recomputing gives 4.
    ASSERT_TRUE(KDelete(rec, 0));
    EXPECT_EQ(sum->Children.size(), 1u);
    sum->CalcSum();
    EXPECT_FLOAT_EQ(sum->Values[0], 4.0f);
}

TEST(KRename, SetsNameAndModified) {
    const test::LanguageScope language(LangGerman);
    TRecording rec = MakeRecording(1);
    AddChannel(rec, "3D", 'B', {1});
    // Cancelling the dialog writes the shown text back.
    ASSERT_TRUE(KRename(rec, 0, rec.Channels[0]->DisplayName()));
    EXPECT_EQ(rec.Channels[0]->Name, "Summe");
    EXPECT_TRUE(rec.Modified);
    // There is no slot 1, so renaming there returns false.
    EXPECT_FALSE(KRename(rec, 1, "x"));
}
