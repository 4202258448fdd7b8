// Every edit of a recording done, undone and redone through the history, without a window: undo
// gives back the recording exactly, redo gives back exactly what the edit made.
#include "viewer/RecordingEdits.h"
#include "analysis/ChannelEdits.h"
#include "analysis/EdgeCriteria.h"
#include "analysis/Stats.h"
#include "base/Errors.h"
#include "base/Language.h"
#include "recording/ClockCorrection.h"
#include "support/LanguageScope.h"
#include "support/RecordingDump.h"

#include <functional>
#include <gtest/gtest.h>

using namespace dz;
using dz::test::Changes;
using dz::test::Dump;

namespace {

// Twelve samples at odd times; channels E1 (V/m), B1 (nT), P1 (uW/m^2), B2 (nT) and the sum
// "B1 B2" of the two nT channels; B1 selected, B1 and B2 shown; comments at 2, 5 (twice) and 9 (a
// date for the clock), an audio note at 4, a title, statistics computed, the view 1 .. 10.
std::unique_ptr<TRecording> Fixture() {
    auto rec = std::make_unique<TRecording>();
    rec->InitDefaultColors(7);
    rec->FileName = "/tmp/log.txt";
    rec->Title = "\"Room 3\"";
    for (int i = 0; i < 12; ++i) rec->Times.push_back(40969.5 + i * 1.1 / 86400);
    const char* names[] = {"E1", "B1", "P1", "B2"};
    const char units[] = {'E', 'B', 'P', 'B'};
    for (int c = 0; c < 4; ++c) {
        rec->Channels.push_back(std::make_unique<TChannel>(names[c], units[c]));
        TChannel& k = *rec->Channels.back();
        k.Color = rec->DefaultColors[static_cast<size_t>(c)];
        k.SetSampleCount(12);
        for (int i = 0; i < 12; ++i)
            k.Values[static_cast<size_t>(i)] = 0.37f + 0.1f * i * (c + 1) + (i % 3) * 7.3f;
        k.Invalid[static_cast<size_t>(c + 3)] = 1;
        k.StatParams.KritArt = kritAbsoluteRise;
        k.StatParams.KritWert = 0.25;
    }
    auto sum = std::make_unique<TChannel>("B1 B2", 'B');
    sum->Color = rec->DefaultColors[4];
    sum->AddChild(rec->Channels[1].get());
    sum->AddChild(rec->Channels[3].get());
    sum->CalcSum();
    rec->Channels.push_back(std::move(sum));
    rec->SelectedChannel = 1;
    rec->ChannelShown[1] = rec->ChannelShown[3] = true;
    rec->ViewStart = 1;
    rec->ViewEnd = 10;
    rec->Comments = {
        {"CHier", {}, 2}, {"COben", {}, 5}, {"c556E74656E", {}, 5}, {"C01.03.2012 12:02:00", {}, 9}};
    rec->AudioNotes.push_back(std::make_unique<TAudioNote>());
    rec->AudioNotes[0]->FileName = "note.wav";
    rec->AudioNotes[0]->Index = 4;
    rec->AudioNotes[0]->StartTime = rec->Times[4];
    rec->AudioNotes[0]->EndTime = rec->Times[4] + 2.5 / 86400;
    makestats(*rec, true, 6);
    return rec;
}

struct Case {
    const char* what;
    std::function<std::unique_ptr<RecordingEdit>(const TRecording&)> make;
    const char* name;      // the name after "Undo" in English
    bool unsaved = true;   // whether the edit leaves unsaved changes
    bool channels = false; // whether the channel tree is rebuilt
};

class RecordingEdits : public ::testing::Test {
protected:
    test::LanguageScope english{LangEnglish};
    TeslaGaussState direction;
};

} // namespace

TEST_F(RecordingEdits, UndoGivesBackTheRecordingAndRedoTheEdit) {
    const FormatSettings fs = FormatSettings::German();
    const Case cases[] = {
        {"edit a comment",
         [](const TRecording&) {
             return MakeCommentEdit(5, {"Neu", "Zeile"});
         },
         "edit comment"},
        {"add a comment", [](const TRecording&) { return MakeCommentEdit(7, {"Dazu"}); }, "edit comment"},
        {"delete a comment", [](const TRecording&) { return MakeCommentDeletion(5); }, "delete comment"},
        {"delete visible comments", [](const TRecording&) { return MakeVisibleCommentsDeletion(); },
         "delete 4 comments"},
        {"title",
         [](const TRecording&) {
             return MakeTitleEdit({"Raum 4", "Nord"});
         },
         "change title"},
        {"clock",
         [&](const TRecording& rec) { return MakeClockCorrection(FindClockCorrection(rec, fs).Shift); },
         "correct clock"},
        {"time range", [](const TRecording&) { return MakeViewRangeEdit(3, 6); }, "set time range", false},
        {"nT to mG", [&](const TRecording&) { return MakeTeslaGaussConversion(direction); },
         "convert nT to mG", true, true},
        {"HF", [](const TRecording&) { return MakeHfChannel(0.01); }, "add channel HF", true, true},
        {"field strength", [](const TRecording&) { return MakeFieldStrengthChannel(); },
         "add channel B1 in mV/m", true, true},
        {"unit formula",
         [](const TRecording& rec) { return MakeFormulaChannel(2, DefaultFormulaFor(*rec.Channels[2])); },
         "add channel P1 in mV/m", true, true},
        {"sum", [](const TRecording&) { return MakeSumChannel(); }, "sum channels", false, true},
        {"delete a summed channel", [](const TRecording&) { return MakeChannelDeletion(1); },
         "delete channel", true, true},
        {"delete the last channel", [](const TRecording&) { return MakeChannelDeletion(4); },
         "delete channel", true, true},
        {"rename", [](const TRecording&) { return MakeChannelRename(3, "Wand"); }, "rename channel", true,
         true},
        {"colour", [](const TRecording&) { return MakeChannelColour(0, 0x123456); }, "change colour", false},
        {"edge criteria",
         [](const TRecording& rec) {
             std::vector<TChannelStatParams> after = KeepStatParams(rec);
             for (auto& p : after) p = {p.FromIndex, p.ToIndex, p.Columns, 3.5, kritThreshold};
             return MakeEdgeCriteriaEdit(KeepStatParams(rec), after);
         },
         "set edge criterion"},
        {"threshold",
         [](const TRecording& rec) {
             std::vector<TChannelStatParams> after = KeepStatParams(rec);
             after[1].KritArt = kritThreshold;
             after[1].KritWert = 12.75;
             return MakeThresholdEdit(KeepStatParams(rec), after);
         },
         "move threshold"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        direction = {};
        auto rec = Fixture();
        EditHistory history(*rec);
        const std::string before = Dump(*rec);
        ASSERT_TRUE(history.Do(c.make(*rec)));
        const std::string after = Dump(*rec);
        EXPECT_NE(Changes(before, after), "");
        EXPECT_EQ(rec->Modified, c.unsaved);
        EXPECT_EQ(history.NextUndo()->Name(), c.name);
        EXPECT_EQ(history.NextUndo()->ChangesChannels(), c.channels);
        for (int round = 0; round < 2; ++round) {
            ASSERT_NE(history.Undo(), nullptr);
            EXPECT_EQ(Changes(before, Dump(*rec)), "");
            ASSERT_NE(history.Redo(), nullptr);
            EXPECT_EQ(Changes(after, Dump(*rec)), "");
        }
    }
}

// The edits that depend on the state they meet: nothing to change is no edit, a refusal changes
// nothing.
TEST_F(RecordingEdits, NothingToChangeIsNoEdit) {
    const std::function<std::unique_ptr<RecordingEdit>()> none[] = {
        [] { return MakeCommentEdit(3, {}); },     // no comment there, none written
        [] { return MakeCommentEdit(99, {"x"}); }, // beyond the recording
        [] { return MakeCommentDeletion(3); },     // no comment there
        [] { return MakeTitleEdit({"Room 3"}); },  // the title as it is
        [] { return MakeClockCorrection(0); },     // the clock was right
        [] { return MakeViewRangeEdit(1, 10); },   // the view as it is
        [] { return MakeChannelRename(0, "E1"); }, // the name as it is
        [] { return MakeChannelRename(5, "x"); },  // no such channel
        [] { return MakeChannelDeletion(5); },     // no such channel
        [] { return MakeChannelColour(-1, 0); },   // no channel selected
    };
    for (const auto& make : none) {
        auto rec = Fixture();
        EditHistory history(*rec);
        const std::string before = Dump(*rec);
        EXPECT_FALSE(history.Do(make()));
        EXPECT_EQ(Changes(before, Dump(*rec)), "");
        EXPECT_EQ(history.NextUndo(), nullptr);
    }
    // Without a selected channel the conversions change nothing; shown channels of two units are
    // refused.
    auto rec = Fixture();
    EditHistory history(*rec);
    rec->SelectedChannel = -1;
    const std::string before = Dump(*rec);
    EXPECT_FALSE(history.Do(MakeTeslaGaussConversion(direction)));
    EXPECT_EQ(direction.Tag, 1);
    EXPECT_FALSE(history.Do(MakeHfChannel(1)));
    rec->ChannelShown[0] = true;
    const std::string shown = Dump(*rec);
    EXPECT_THROW(history.Do(MakeSumChannel()), EOperationRefused);
    EXPECT_EQ(Changes(shown, Dump(*rec)), "");
    EXPECT_EQ(history.NextUndo(), nullptr);
}

// Edits in a row come back in their order: a deleted channel comes back into both sums that listed
// it, and the channel a sum was made of is the very one the later edits changed.
TEST_F(RecordingEdits, ASeriesUndoneAndRedoneWhole) {
    auto rec = Fixture();
    EditHistory history(*rec);
    std::vector<std::string> states{Dump(*rec)};
    auto step = [&](std::unique_ptr<RecordingEdit> e) {
        ASSERT_TRUE(history.Do(std::move(e)));
        states.push_back(Dump(*rec));
    };
    step(MakeSumChannel());       // a second sum of B1 and B2
    step(MakeChannelDeletion(3)); // B2, out of both sums
    EXPECT_EQ(rec->Channels[3]->Children.size(), 1u);
    step(MakeTeslaGaussConversion(direction)); // B1 and both sums
    step(MakeHfChannel(0.5));
    step(MakeChannelRename(0, "E"));
    step(MakeVisibleCommentsDeletion());
    for (size_t k = states.size() - 1; k > 0; --k) {
        history.Undo();
        EXPECT_EQ(Changes(states[k - 1], Dump(*rec)), "") << k;
    }
    EXPECT_FALSE(rec->Modified);
    EXPECT_EQ(direction.Tag, 1);
    for (size_t k = 1; k < states.size(); ++k) {
        history.Redo();
        EXPECT_EQ(Changes(states[k], Dump(*rec)), "") << k;
    }
    EXPECT_EQ(direction.Tag, 2);
}
