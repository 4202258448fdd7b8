// The value table: events, time windows, value choices, number texts, quoting and captions.
#include "mpm/ValueTable.h"
#include "base/Language.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace dz {
namespace {

using ::testing::ElementsAre;

constexpr double kDay0 = 45356 + 10.0 / 24; // 05.03.2024 10:00:00
// TDateTime counts days, so one second is 1/86400 of a day.
constexpr double kSecond = 1.0 / 86400;

// 20 samples one second apart; channel 0 "Flux" (nT) shown, channel 1 hidden, channel 2 "Field"
// (V/m) shown. Flux is the sample index except -50 at index 8; Field is 0.05 everywhere.
struct Fixture {
    TRecording rec;
    FormatSettings fs = FormatSettings::German();

    Fixture() {
        for (int i = 0; i < 20; ++i) rec.Times.push_back(kDay0 + i * kSecond);
        const char* names[3] = {"Flux", "Hidden", "Field"};
        const char units[3] = {'B', 'B', 'E'};
        for (int c = 0; c < 3; ++c) {
            auto ch = std::make_unique<TChannel>(names[c], units[c]);
            ch->SetSampleCount(20);
            for (int i = 0; i < 20; ++i) ch->Values[i] = c == 2 ? 0.05f : static_cast<float>(i);
            rec.Channels.push_back(std::move(ch));
        }
        // -50 at sample 8 is the largest magnitude yet the smallest number, so the tests can tell
        // magnitude from a plain maximum.
        rec.Channels[0]->Values[8] = -50;
        // Channel 1 stays hidden, so tables have columns 0 and 2 only; the view covers all 20
        // samples.
        rec.ChannelShown[0] = rec.ChannelShown[2] = true;
        rec.ViewStart = 0;
        rec.ViewEnd = 19;
    }
    // The index is the sample the comment sits on; the texts carry a prefix letter that labels
    // drop ('C') or read as hex ('c').
    void Comment(int index, std::string text) { rec.Comments.push_back({std::move(text), {}, index}); }
    // Note times are given in seconds from the first sample and may lie before or after the view.
    void Note(const std::string& file, double startSecond, double endSecond) {
        auto note = std::make_unique<TAudioNote>();
        note->FileName = file;
        note->StartTime = kDay0 + startSecond * kSecond;
        note->EndTime = kDay0 + endSecond * kSecond;
        rec.AudioNotes.push_back(std::move(note));
    }
    // Builds with German format settings unless a test changes fs.
    TValueTable Build(TValueTableSettings s = {}) { return BuildValueTable(rec, s, fs); }
};

// FindSampleIndex returns the index in lo..hi whose time is nearest t: a tie (2.5 between 2 and 3)
// goes to the lower index, times outside clamp to lo or hi, and lo < 0, hi past the last time or
// lo > hi give -1, as does an empty vector.
TEST(ValueTable, FindSampleIndexIsANearestSearchInsideTheRange) {
    const std::vector<TDateTime> times{0, 1, 2, 3, 4};
    struct Case {
        int lo, hi;
        double t;
        int expected;
    };
    for (const Case& c : {Case{0, 4, 2.4, 2}, Case{0, 4, 2.5, 2}, Case{0, 4, 2.6, 3}, Case{0, 4, 3, 3},
                          Case{0, 4, -5, 0}, Case{0, 4, 99, 4}, Case{1, 3, 0, 1}, Case{1, 3, 9, 3},
                          Case{2, 2, 0, 2}, Case{-1, 4, 1, -1}, Case{0, 5, 1, -1}, Case{3, 2, 1, -1}})
        EXPECT_EQ(FindSampleIndex(times, c.lo, c.hi, c.t), c.expected) << c.lo << ".." << c.hi << " @" << c.t;
    EXPECT_EQ(FindSampleIndex({}, 0, 0, 1), -1);
}

// Decimals follow the signed value, not its magnitude: 0, 0.05 and -2 get five, 0.5 four, 5 three,
// 50 two, 123.456 and 1e6 one. The separator only replaces the decimal point.
TEST(ValueTable, FormatTableValueDecimalsByMagnitude) {
    struct Case {
        double v;
        char sep;
        const char* text;
    };
    for (const Case& c : {Case{0.05, '.', "0.05000"}, Case{0.05, ',', "0,05000"}, Case{123.456, '.', "123.5"},
                          Case{-2, '.', "-2.00000"}, Case{0.5, ',', "0,5000"}, Case{5, '.', "5.000"},
                          Case{50, '.', "50.00"}, Case{1e6, ',', "1000000,0"}, Case{0, '.', "0.00000"}})
        EXPECT_EQ(FormatTableValue(c.v, c.sep), c.text) << c.v;
}

TEST(ValueTable, DefaultsTakeTheLargestMagnitudeBeforeTheEvent) {
    Fixture f;
    f.Comment(10, "CKitchen");
    TValueTable t = f.Build();
    ASSERT_EQ(t.Rows.size(), 1u);
    // -3 s and -0.1 s before sample 10: samples 7 to 10 (the nearest ones).
    EXPECT_EQ(t.Rows[0].StartIndex, 7);
    EXPECT_EQ(t.Rows[0].EndIndex, 10);
    // Columns lists the shown channel indices; the header names them unquoted, and the row starts
    // with the quoted time of StartIndex, then values, then the label without its 'C'.
    EXPECT_THAT(t.Columns, ElementsAre(0, 2));
    EXPECT_THAT(t.Lines, ElementsAre("\"Datum Uhrzeit\"\tFlux\tField",
                                     "\"05.03.2024 10:00:07\"\t-50,00000\t0,05000\tKitchen"));
    // One row gives the bare caption and offers no multi-point set.
    EXPECT_EQ(t.Caption(), Text(text::Values));
    EXPECT_FALSE(t.OffersMPM());
}

TEST(ValueTable, ValueChoices) {
    Fixture f;
    f.Comment(10, "CKitchen");
    struct Case {
        int valueKind;
        double flux;
        int end;
    };
    // Samples 7, -50, 9, 10; the current value is the sample nearest to event + delay.
    for (const Case& c :
         {Case{TValueTableSettings::Current, 7, 7}, Case{TValueTableSettings::Maximum, -50, 10},
          Case{TValueTableSettings::Average, -6, 10}, Case{TValueTableSettings::Minimum, 7, 10},
          Case{-1, 0, 10}}) {
        // Current: event 10 with the -3 s delay is sample 7, value 7, and the window ends there.
        // Maximum takes the largest magnitude with its sign (-50), Average (7 - 50 + 9 + 10) / 4 =
        // -6, Minimum the smallest magnitude (7); an unknown kind gives 0.
        TValueTableSettings s;
        s.ValueKind = c.valueKind;
        TValueTable t = f.Build(s);
        ASSERT_EQ(t.Rows.size(), 1u);
        EXPECT_EQ(t.Rows[0].EndIndex, c.end) << c.valueKind;
        EXPECT_DOUBLE_EQ(t.TableValues[0][0], c.flux) << c.valueKind;
    }
    // Ties: the last of equal magnitudes wins, with its sign.
    f.rec.Channels[0]->Values[9] = 50;
    EXPECT_EQ(f.Build().TableValues[0][0], 50);
    f.rec.Channels[0]->Values[10] = -7;
    TValueTableSettings s;
    s.ValueKind = TValueTableSettings::Minimum;
    EXPECT_EQ(f.Build(s).TableValues[0][0], -7);
}

// Comment 5 with -3 s would start at sample 2, but the window is clamped to the view start, so
// start, end and value are all 5; comments at 2 and 19 lie outside the view 5..18 and form no
// rows.
TEST(ValueTable, EventAtTheStartOfTheViewUsesTheFirstVisibleSample) {
    Fixture f;
    f.rec.ViewStart = 5;
    f.Comment(5, "Cstart");
    f.Comment(2, "Coutside");
    f.Comment(19, "Coutside too");
    f.rec.ViewEnd = 18;
    TValueTable t = f.Build();
    ASSERT_EQ(t.Rows.size(), 1u);
    EXPECT_EQ(t.Rows[0].StartIndex, 5);
    EXPECT_EQ(t.Rows[0].EndIndex, 5);
    EXPECT_EQ(t.TableValues[0][0], 5);
}

// With the comma as both column separator and decimal mark, each value with decimals is quoted so
// its comma is not read as a column break; the header names stay bare. With ';' and '.', values go
// unquoted while the label with its comma keeps quotes.
TEST(ValueTable, CommaAsBothSeparatorsQuotesEveryValueWithDecimals) {
    Fixture f;
    f.Comment(10, "CKitchen, left");
    TValueTableSettings s;
    s.ColumnSeparator = ',';
    s.DecimalChar = ',';
    TValueTable t = f.Build(s);
    EXPECT_THAT(t.Lines, ElementsAre("\"Datum Uhrzeit\",Flux,Field",
                                     "\"05.03.2024 10:00:07\",\"-50,00000\",\"0,05000\",\"Kitchen, left\""));
    s.ColumnSeparator = ';';
    s.DecimalChar = '.';
    EXPECT_EQ(f.Build(s).Lines[1], "\"05.03.2024 10:00:07\";-50.00000;0.05000;\"Kitchen, left\"");
}

// Labels drop a leading 'C'; a 'c' marks hex text, whose line break becomes one space; text with
// neither prefix stays as written. Quotes inside a label are doubled and the label quoted. Row 4
// is the comment at 7: its current value is sample 7 - 3 = 4.
TEST(ValueTable, CommentLabelsAreTheTextsTheUserSees) {
    Fixture f;
    f.Comment(4, "CPlain");
    f.Comment(5, "c4C696E6520310D0A4C696E652032"); // "Line 1\r\nLine 2" in hexadecimal
    f.Comment(6, "device remark");
    f.Comment(7, "Cquote \"q\"");
    TValueTableSettings s;
    s.ValueKind = TValueTableSettings::Current;
    TValueTable t = f.Build(s);
    ASSERT_EQ(t.Rows.size(), 4u);
    EXPECT_EQ(t.Rows[0].Label, "Plain");
    EXPECT_EQ(t.Rows[1].Label, "Line 1 Line 2");
    EXPECT_EQ(t.Rows[2].Label, "device remark");
    EXPECT_EQ(t.Lines[4], "\"05.03.2024 10:00:04\"\t4,000\t0,05000\t\"quote \"\"q\"\"\"");
}

// Comments with index -1 or an empty text are skipped; four rows put the count in the caption and
// offer a multi-point set, and with comments the only events InitialEventKind picks them.
TEST(ValueTable, DeletedCommentsNeverFormRows) {
    Fixture f;
    for (int i : {3, 6, 9, 12}) f.Comment(i, "Cpoint " + std::to_string(i));
    f.Comment(-1, ""); // deleted with the visible comments
    f.Comment(14, ""); // deleted on its own: the text is emptied, the index stays
    TValueTable t = f.Build();
    ASSERT_EQ(t.Rows.size(), 4u);
    EXPECT_EQ(t.Caption(), "4 " + Text(text::Values));
    EXPECT_TRUE(t.OffersMPM());
    EXPECT_EQ(InitialEventKind(f.rec), TValueTableSettings::Comments);
}

// The first and third notes overlap the view 0..19 (the third ends exactly on sample 0) and the
// second lies beyond it; two notes against one comment make audio the initial event kind.
TEST(ValueTable, AudioNotesAsEvents) {
    Fixture f;
    f.Note("/data/notes/first.wav", 10, 14);
    f.Note("second.wav", 30, 40); // after the visible range
    f.Note("third.wav", -5, 0);   // ends exactly at the first sample: overlaps
    f.Comment(2, "Conly one");
    EXPECT_EQ(InitialEventKind(f.rec), TValueTableSettings::AudioStart);

    TValueTableSettings s;
    s.ValueKind = TValueTableSettings::Current;
    s.OffsetSeconds = 0;
    struct Case {
        int kind;
        int first, third;
    };
    // Start, middle and end of the first note are seconds 10, 12 and 14; for the third they are
    // -5, -2.5 and 0, all clamped to sample 0. Labels are the file name without its directory.
    for (const Case& c :
         {Case{TValueTableSettings::AudioStart, 10, 0}, Case{TValueTableSettings::AudioMiddle, 12, 0},
          Case{TValueTableSettings::AudioEnd, 14, 0}}) {
        s.Events = c.kind;
        TValueTable t = f.Build(s);
        ASSERT_EQ(t.Rows.size(), 2u);
        EXPECT_EQ(t.Rows[0].Label, "first.wav");
        EXPECT_EQ(t.Rows[0].StartIndex, c.first) << c.kind;
        EXPECT_EQ(t.Rows[1].Label, "third.wav");
        EXPECT_EQ(t.Rows[1].StartIndex, c.third) << c.kind;
    }
}

// With no shown channel each row keeps only time and label.
TEST(ValueTable, NothingShownOrNothingInView) {
    Fixture f;
    f.Comment(10, "Cx");
    f.rec.ChannelShown = {};
    TValueTable t = f.Build();
    EXPECT_THAT(t.Lines, ElementsAre("\"Datum Uhrzeit\"", "\"05.03.2024 10:00:07\"\tx"));

    // ViewStart 11 puts the comment at 10 outside, leaving only the header; an empty recording
    // gives the same, while Events -1 gives no lines, not even the header.
    f.rec.ViewStart = 11;
    EXPECT_THAT(f.Build().Lines, ElementsAre("\"Datum Uhrzeit\""));
    TRecording empty;
    EXPECT_THAT(BuildValueTable(empty, {}, f.fs).Lines, ElementsAre("\"Datum Uhrzeit\""));
    TValueTableSettings none;
    none.Events = -1;
    EXPECT_TRUE(f.Build(none).Lines.empty());
}

// Nine comments at samples 1, 3, ... 17 with offset 0 give current values equal to those indices.
// MakeMPDataSets makes one set per shown channel with the rows as points, so point 4 holds sample
// 9, and thresholds follow the unit; Field is compared as float because channels store float.
TEST(ValueTable, NineRowsMakeNinePointDataSets) {
    Fixture f;
    for (int i = 0; i < 9; ++i) f.Comment(i * 2 + 1, "Cp" + std::to_string(i));
    TValueTableSettings s;
    s.ValueKind = TValueTableSettings::Current;
    s.OffsetSeconds = 0;
    TValueTable t = f.Build(s);
    ASSERT_TRUE(t.OffersMPM());
    auto sets = MakeMPDataSets(f.rec, t);
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[0]->Name, "Flux");
    EXPECT_EQ(sets[0]->UnitCode, 'B');
    EXPECT_EQ(sets[0]->PointCount, 9);
    EXPECT_EQ(sets[0]->Thresholds, (std::array<double, 3>{20, 100, 500}));
    EXPECT_EQ(sets[0]->Values[4], 9);
    EXPECT_EQ(sets[1]->Name, "Field");
    EXPECT_EQ(sets[1]->Thresholds, (std::array<double, 3>{0.3, 1.5, 10}));
    EXPECT_FLOAT_EQ(static_cast<float>(sets[1]->Values[8]), 0.05f);
}

} // namespace
} // namespace dz
