// The values of the view as CSV: separators, decimal marks, quoting, invalid samples, the view and
// the channels taken.
#include "export/ValuesCsv.h"
#include "base/DateTime.h"
#include "recording/Recording.h"
#include "support/LanguageScope.h"

#include <gtest/gtest.h>

using namespace dz;

namespace {

// Four samples a second apart from 01.03.2012 08:00:00; "E-Feld" (V/m) and "Say "hi"" (nT, shown
// only when asked); the third sample of the second channel is invalid.
TRecording Sample(double secondsPerRow = 1) {
    TRecording rec;
    const TDateTime start = EncodeDateTime(2012, 3, 1, 8, 0, 0, 0);
    for (int i = 0; i < 4; ++i) rec.Times.push_back(start + i * secondsPerRow * OneSecond);
    auto e = std::make_unique<TChannel>("E-Feld", 'E');
    e->SetSampleCount(4);
    e->Values = {1.5f, -0.25f, 12.0f, 0.001f};
    auto b = std::make_unique<TChannel>("Say \"hi\"", 'B');
    b->SetSampleCount(4);
    b->Values = {100.0f, 2.75f, 3.0f, 1e-6f};
    b->Invalid[2] = 1;
    rec.Channels.push_back(std::move(e));
    rec.Channels.push_back(std::move(b));
    rec.ChannelShown[0] = rec.ChannelShown[1] = true;
    rec.ViewStart = 0;
    rec.ViewEnd = 3;
    return rec;
}

} // namespace

TEST(ValuesCsv, SeparatorsDecimalMarksAndQuoting) {
    test::LanguageScope english{LangEnglish};
    const TRecording rec = Sample();
    const struct {
        char separator, mark;
        const char* header;
        const char* row1; // the second sample
        const char* row2; // the third, with the invalid sample
    } cases[] = {
        {';', ',', "\"Date Time\";\"E-Feld [V/m]\";\"Say \"\"hi\"\" [nT]\"",
         "\"01.03.2012 08:00:01\";-0,25;2,75", "\"01.03.2012 08:00:02\";12;"},
        {',', '.', "\"Date Time\",\"E-Feld [V/m]\",\"Say \"\"hi\"\" [nT]\"",
         "\"01.03.2012 08:00:01\",-0.25,2.75", "\"01.03.2012 08:00:02\",12,"},
        // The decimal comma in comma-separated values: every value with decimals is quoted.
        {',', ',', "\"Date Time\",\"E-Feld [V/m]\",\"Say \"\"hi\"\" [nT]\"",
         "\"01.03.2012 08:00:01\",\"-0,25\",\"2,75\"", "\"01.03.2012 08:00:02\",12,"},
        {'\t', ',', "\"Date Time\"\t\"E-Feld [V/m]\"\t\"Say \"\"hi\"\" [nT]\"",
         "\"01.03.2012 08:00:01\"\t-0,25\t2,75", "\"01.03.2012 08:00:02\"\t12\t"},
        {';', '.', "\"Date Time\";\"E-Feld [V/m]\";\"Say \"\"hi\"\" [nT]\"",
         "\"01.03.2012 08:00:01\";-0.25;2.75", "\"01.03.2012 08:00:02\";12;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("separator ") + c.separator + " mark " + c.mark);
        const std::string csv = ValuesCsv(rec, {c.separator, c.mark, true}, FormatSettings::German());
        EXPECT_EQ(csv.substr(0, csv.find("\r\n")), c.header);
        EXPECT_NE(csv.find(std::string("\r\n") + c.row1 + "\r\n"), std::string::npos) << csv;
        EXPECT_NE(csv.find(std::string("\r\n") + c.row2 + "\r\n"), std::string::npos) << csv;
    }
}

TEST(ValuesCsv, NumbersAreTheSamplesInTheirShortestPlainForm) {
    const std::string csv = ValuesCsv(Sample(), {';', ',', true}, FormatSettings::German());
    // 0.001 and 1e-6 as float, written without exponent; the line ends with CR LF.
    EXPECT_NE(csv.find("\"01.03.2012 08:00:03\";0,001;0,000001\r\n"), std::string::npos) << csv;
}

TEST(ValuesCsv, ViewChannelsLanguageAndMilliseconds) {
    TRecording rec = Sample(0.5);
    rec.ViewStart = 1;
    rec.ViewEnd = 2;
    rec.ChannelShown[1] = false;
    {
        test::LanguageScope german{LangGerman};
        EXPECT_EQ(ValuesCsv(rec, {';', ',', true}, FormatSettings::German()),
                  "\"Datum Uhrzeit\";\"E-Feld [V/m]\"\r\n"
                  "\"01.03.2012 08:00:00,500\";-0,25\r\n"
                  "\"01.03.2012 08:00:01,000\";12\r\n");
    }
    test::LanguageScope english{LangEnglish};
    // All channels; the milliseconds after the decimal mark chosen.
    EXPECT_EQ(ValuesCsv(rec, {',', '.', false}, FormatSettings::German()),
              "\"Date Time\",\"E-Feld [V/m]\",\"Say \"\"hi\"\" [nT]\"\r\n"
              "\"01.03.2012 08:00:00.500\",-0.25,2.75\r\n"
              "\"01.03.2012 08:00:01.000\",12,\r\n");
    // An empty view gives the header alone.
    rec.ViewStart = 0;
    rec.ViewEnd = -1;
    EXPECT_EQ(ValuesCsv(rec, {',', '.', true}, FormatSettings::German()),
              "\"Date Time\",\"E-Feld [V/m]\"\r\n");
}

// A channel name that a spreadsheet would take for a formula is written as text; the values, a
// negative one too, stay numbers.
TEST(ValuesCsv, ChannelNamesNeverBecomeFormulas) {
    test::LanguageScope english{LangEnglish};
    TRecording rec = Sample();
    rec.Channels[0]->Name = "=HYPERLINK(\"http://x\",\"open\")";
    rec.Channels[1]->Name = "@cmd";
    const std::string csv = ValuesCsv(rec, {';', '.', true}, FormatSettings::German());
    EXPECT_EQ(csv.substr(0, csv.find("\r\n")),
              "\"Date Time\";\"'=HYPERLINK(\"\"http://x\"\",\"\"open\"\") [V/m]\";\"'@cmd [nT]\"");
    EXPECT_NE(csv.find("\r\n\"01.03.2012 08:00:01\";-0.25;2.75\r\n"), std::string::npos) << csv;
}
