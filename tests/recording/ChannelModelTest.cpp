/*
 * Tests the channel and recording model without any window: creating channels and resizing their
 * samples, display names that depend on the language, the comma-separated info text and its
 * parsing, sum channels built from children, deleting channels, and the tree of shown channels
 * that is built from a recording and applied back to it. Add and Names set up and read the channel
 * list of a TRecording, and LanguageScope switches the text language for one block.
 */
#include "base/Errors.h"
#include "base/Language.h"
#include "recording/Channel.h"
#include "recording/Recording.h"
#include "support/LanguageScope.h"

#include <gtest/gtest.h>

using namespace dz;

namespace {

// The recording owns each channel through a unique_ptr; the returned raw pointer stays valid while
// the vector grows, since only the owners move.
TChannel* Add(TRecording& rec, const std::string& name, char unit = 'E') {
    rec.Channels.push_back(std::make_unique<TChannel>(name, unit));
    return rec.Channels.back().get();
}

std::vector<std::string> Names(const TRecording& rec) {
    std::vector<std::string> n;
    for (const auto& c : rec.Channels) n.push_back(c->Name);
    return n;
}

} // namespace

// Unit code 'e' gives V/m. SetSampleCount keeps existing samples and pads Values and Invalid with
// zeros; a negative count empties the channel. SetUnitText derives the unit code from the text.
TEST(Kanal, CreateAndSampleCount) {
    TChannel k("E-Feld", 'e');
    EXPECT_EQ(k.UnitText, "V/m");
    EXPECT_EQ(k.UnitCode, 'e');
    EXPECT_EQ(k.StatParams.KritWert, -1.0);
    EXPECT_EQ(k.StatParams.KritArt, 0);
    EXPECT_FALSE(k.StatsOK);
    k.Values = {1, 2, 3};
    k.Invalid = {0, 1, 0};
    k.SetSampleCount(5);
    EXPECT_EQ(k.Values, (SampleArray<float>{1, 2, 3, 0, 0}));
    EXPECT_EQ(k.Invalid, (SampleArray<uint8_t>{0, 1, 0, 0, 0}));
    k.SetSampleCount(-4);
    EXPECT_EQ(k.SampleCount(), 0);
    k.SetUnitText("mG");
    EXPECT_EQ(k.UnitCode, 'b');
}

// Only the exact name "3D" shows as the sum caption of the current language; "3d" stays as it is.
TEST(Kanal, DisplayNameOfSum) {
    {
        const test::LanguageScope german(LangGerman);
        EXPECT_EQ(TChannel("3D", 'B').DisplayName(), "Summe");
    }
    const test::LanguageScope english(LangEnglish);
    EXPECT_EQ(TChannel("3D", 'B').DisplayName(), "Total");
    EXPECT_EQ(TChannel("3d", 'B').DisplayName(), "3d");
}

// InfoText joins name, display name, KritArt and KritWert in exponent form with 15 decimals; a
// positive value gets a leading space and is quoted, -1 is not.
TEST(Kanal, InfoTextAndBack) {
    const test::LanguageScope language(LangEnglish);
    TChannel k("E-Feld", 'E');
    EXPECT_EQ(k.InfoText(), "E-Feld,E-Feld,0,-1.00000000000000E+000");
    k.StatParams.KritWert = 2.5;
    EXPECT_EQ(k.InfoText(), "E-Feld,E-Feld,0,\" 2.50000000000000E+000\"");
    EXPECT_EQ(TChannel("3D", 'B').InfoText().substr(0, 9), "3D,Total,");

    TChannel r("x", 'E');
    r.ParseInfo("E-Feld,E-Feld,2,\" 2.50000000000000E+000\"");
    EXPECT_EQ(r.StatParams.KritArt, 2);
    EXPECT_EQ(r.StatParams.KritWert, 2.5);
    // ParseInfo ignores text with fewer than four items; a fourth item that is not wholly a number
    // reads as 0 while KritArt still updates, and a non-integer third item throws EConvertError.
    r.ParseInfo("a,b,3"); // three items: nothing changes
    EXPECT_EQ(r.StatParams.KritArt, 2);
    r.ParseInfo("a,b,1,12x"); // a trailing character: 0
    EXPECT_EQ(r.StatParams.KritArt, 1);
    EXPECT_EQ(r.StatParams.KritWert, 0.0);
    r.ParseInfo("a,b,1,1.5E-003");
    EXPECT_DOUBLE_EQ(r.StatParams.KritWert, 0.0015);
    EXPECT_THROW(r.ParseInfo("a,b,zwei,1"), EConvertError);
}

TEST(Kanal, SumChannel) {
    TChannel a("A", 'B'), b("B", 'B'), s("3D", 'B');
    a.Values = {3, 0, -6};
    a.Invalid = {1, 0, 0};
    b.Values = {4, 2, 8};
    b.Invalid = {0, 0, 1};
    a.StatParams.KritArt = 3;
    b.StatParams.KritArt = 1;
    // AddChild takes over the child's StatParams, so the last child's KritArt 1 wins.
    s.AddChild(&a);
    s.AddChild(&b);
    EXPECT_EQ(s.StatParams.KritArt, 1); // the last child's parameters
    // CalcSum takes the root of the sum of squares per sample, sqrt(3² + 4²) = 5, sqrt(0 + 2²) =
    // 2, sqrt(6² + 8²) = 10, and clears every invalid flag.
    s.CalcSum();
    EXPECT_EQ(s.Values, (SampleArray<float>{5, 2, 10}));
    EXPECT_EQ(s.Invalid, (SampleArray<uint8_t>{0, 0, 0}));
    // DescendantCount counts nested children too: top holds s, which holds a and b, 3 in all.
    EXPECT_EQ(s.DescendantCount(), 2);
    TChannel top("T", 'B');
    top.AddChild(&s);
    EXPECT_EQ(top.DescendantCount(), 3);
    TChannel plain("P", 'B');
    plain.Values = {7};
    plain.CalcSum(); // no children: unchanged
    EXPECT_EQ(plain.Values, SampleArray<float>{7});
}

// Deleting index 0 moves the last channel, S, into its slot (A B C S becomes S B C), drops A from
// S's children, clears the shown flag of slot 0 and marks the recording modified. Indices past the
// end or below 0 throw EOperationRefused; deleting the last just removes it.
TEST(Recording, DeleteChannelMovesLastAndForgetsChildren) {
    TRecording rec;
    TChannel* a = Add(rec, "A");
    Add(rec, "B");
    Add(rec, "C");
    TChannel* s = Add(rec, "S");
    s->AddChild(a);
    rec.ChannelShown[0] = true;
    rec.DeleteChannel(0);
    EXPECT_EQ(Names(rec), (std::vector<std::string>{"S", "B", "C"}));
    EXPECT_TRUE(s->Children.empty());
    EXPECT_FALSE(rec.ChannelShown[0]);
    EXPECT_TRUE(rec.Modified);
    EXPECT_THROW(rec.DeleteChannel(3), EOperationRefused);
    EXPECT_THROW(rec.DeleteChannel(-1), EOperationRefused);
    rec.DeleteChannel(2);
    EXPECT_EQ(Names(rec), (std::vector<std::string>{"S", "B"}));
}

// A sum channel becomes a root with its children below it; a node is expanded when its channel is
// shown (S at 2 and A at 0), B is not.
TEST(Recording, TreePlacesSumsFirstWithChildrenBelow) {
    TRecording rec;
    TChannel* a = Add(rec, "A");
    TChannel* b = Add(rec, "B");
    TChannel* s = Add(rec, "S");
    s->AddChild(a);
    s->AddChild(b);
    rec.ChannelShown[2] = true;
    rec.ChannelShown[0] = true;
    ChannelTree tree = rec.BuildChannelTree();
    ASSERT_EQ(tree.Roots.size(), 1u);
    const auto& root = tree.Roots[0];
    EXPECT_EQ(root.Text, "S");
    EXPECT_EQ(root.StatText, "STAT2");
    ASSERT_EQ(root.Children.size(), 2u);
    EXPECT_EQ(root.Children[0].Text, "A");
    EXPECT_EQ(root.Children[1].StatText, "STAT1");
    EXPECT_TRUE(root.Expanded);
    EXPECT_TRUE(root.Children[0].Expanded);
    EXPECT_FALSE(root.Children[1].Expanded);
    EXPECT_EQ(tree.LastExpanded, 2); // children are placed before their parent is expanded
}

// S is hidden, so its child A sits under a collapsed node and is not expanded although shown;
// applying the tree back clears A's shown flag, keeps B and selects B at index 1.
TEST(Recording, CollapsedSumHidesItsChildren) {
    TRecording rec;
    TChannel* a = Add(rec, "A");
    Add(rec, "B");
    TChannel* s = Add(rec, "S");
    s->AddChild(a);
    rec.ChannelShown[0] = true;
    rec.ChannelShown[1] = true;
    ChannelTree tree = rec.BuildChannelTree();
    ASSERT_EQ(tree.Roots.size(), 2u); // S (with A), then B
    EXPECT_EQ(tree.Roots[0].Text, "S");
    EXPECT_EQ(tree.Roots[1].Text, "B");
    EXPECT_FALSE(tree.Roots[0].Children[0].Expanded);
    rec.ApplyChannelTree(tree);
    EXPECT_FALSE(rec.ChannelShown[0]);
    EXPECT_TRUE(rec.ChannelShown[1]);
    EXPECT_FALSE(rec.ChannelShown[2]);
    EXPECT_EQ(rec.SelectedChannel, 1);
}

// The caption puts a prefix before the file name and adds the peak text when PeakMode is 1.
TEST(Recording, CaptionAndColours) {
    const test::LanguageScope language(LangEnglish);
    TRecording rec;
    rec.FileName = "/data/log.txt";
    EXPECT_EQ(rec.CaptionText(), "ZEM: /data/log.txt");
    rec.PeakMode = 1;
    EXPECT_EQ(rec.CaptionText(), "ZEM: /data/log.txt (Peak value)");
    EXPECT_EQ(rec.DefaultColors[0], 0x0000FFu);
    EXPECT_EQ(rec.DefaultColors[8], 0x80FF00u);
    for (TColor c : rec.DefaultColors) EXPECT_LE(c, 0xFFFFFEu);
}
