#include "recording/LogWriter.h"
#include "RecordingTestSupport.h"
#include "base/Conversions.h"
#include "base/DateTime.h"
#include "base/Errors.h"
#include "base/Language.h"
#include "recording/LogReader.h"
#include "recording/ValueParsing.h"
#include "support/LanguageScope.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <random>

using namespace dz;
using dz::test::TempDir;

namespace {

TChannel* AddChannel(TRecording& rec, const std::string& name, char unit, std::vector<float> values) {
    auto c = std::make_unique<TChannel>(name, unit);
    c->Invalid.assign(values.size(), 0);
    c->Values.assign(values.begin(), values.end());
    rec.Channels.push_back(std::move(c));
    return rec.Channels.back().get();
}

} // namespace

TEST(LogWriter, WritesTheFormatByteForByte) {
    const test::LanguageScope language(LangEnglish);
    TempDir dir;
    TRecording rec;
    AddChannel(rec, "E-Feld", 'E', {0.5f, 123.5f});
    rec.Times = {EncodeDateTime(2012, 3, 1, 12, 0, 0, 0), EncodeDateTime(2012, 3, 1, 12, 0, 1, 0)};
    rec.ViewStart = 0;
    rec.ViewEnd = 1;
    rec.Title = "T";
    const std::string path = dir.file("out.txt");
    EXPECT_EQ(SaveLog(rec, path), SaveOutcome::Saved);
    EXPECT_EQ(ReadFileBytes(path), "Er Date;\"E-Feld\";User\r\n"
                                   "01.03.2012 12:00:00,000;0,500;\r\n"
                                   "01.03.2012 12:00:01,000;123,5;\r\n"
                                   "#C0 E-Feld,E-Feld,0,-1.00000000000000E+000\r\n"
                                   "#R0 1\r\n"
                                   "#TT\r\n");
}

TEST(LogWriter, ValueAndTimeTexts) {
    struct Case {
        float v;
        const char* text;
    } cases[] = {
        {9.9996f, "10,000"},
        {999.96f, "1000,0"},
        {-12.5f, "-12,500"},
        {0, "0,000"},
        {10, "10,00"},
        {12.345f, "12,35"},
        {100, "100,0"},
        {1000, "1000"},
        {123456, "123456"},
        {-1500, "-1500,000"},
        // A negative value that rounds to zero keeps its sign, as the pattern writes it; a zero
        // does not, whatever the sign of its bits (so "-0,000" read back is written "0,000").
        {-0.0001f, "-0,000"},
        {-0.0f, "0,000"},
    };
    for (const auto& c : cases) EXPECT_EQ(LogValueText(c.v), c.text) << c.v;
    // Huge values are written in digits, so that they read back (an exponent would be dropped).
    for (float v : {3.4e38f, -1e30f, 1e20f}) {
        std::string text = LogValueText(v);
        EXPECT_EQ(text.find('E'), std::string::npos) << text;
        float back = 0;
        EXPECT_TRUE(ReadLogValue(text, back)) << text;
        EXPECT_EQ(back, v) << text;
    }
    EXPECT_EQ(LogTimeText(EncodeDateTime(2010, 2, 1, 8, 5, 9, 70)), "01.02.2010 08:05:09,070");
    EXPECT_EQ(LogTimeText(EncodeDateTime(2010, 2, 1, 12, 34, 56, 700)), "01.02.2010 12:34:56,700");
}

TEST(LogWriter, ValueTextsAsTheGeneralFormatting) {
    // The value texts are written straight from the bits of a Single where that gives exactly what
    // the pattern by magnitude through FormatFloat gives: checked for every exponent, at and next to
    // the halfway points of every pattern, and for random bit patterns - millions of values.
    const auto general = [](float value) {
        const double v = value;
        return FormatFloat(v < 10 ? "0.000" : v < 100 ? "00.00" : v < 1000 ? "000.0" : "0000", v, ',');
    };
    size_t checked = 0;
    const auto check = [&](float v) {
        if (!(std::fabs(v) < 1e9f)) return; // beyond, LogValueText is the general formatting itself
        ASSERT_EQ(LogValueText(v), general(v)) << std::hexfloat << v;
        ++checked;
    };
    // Halfway points of every pattern and their neighbours, positive and negative: 1.0005, 12.345,
    // 123.45, 1234.5 ... and the edges between the patterns.
    for (const double unit : {1e-3, 1e-2, 1e-1, 1.0}) {
        for (int k = 0; k < 120000; ++k) {
            const double scale = unit == 1e-3 ? 1 : unit == 1e-2 ? 10 : unit == 1e-1 ? 100 : 1000;
            const double halfway = scale + (k + 0.5) * unit * (k % 7 == 0 ? 1 : 0.37 * (k % 23));
            float f = static_cast<float>(halfway);
            for (int step = 0; step < 3; ++step, f = std::nextafter(f, 2 * f)) {
                check(f);
                check(-f);
                check(std::nextafter(f, 0.0f));
            }
        }
    }
    for (const float v :
         {0.0f,       -0.0f,       9.9995f,      9.99949f,      9.99951f, 99.995f, 999.95f, 10.0f,
          100.0f,     1000.0f,     -0.0004f,     -0.0005f,      0.0005f,  1e-45f,  -1e-45f, 1.17549435e-38f,
          8388608.5f, 16777216.0f, 999999936.0f, -999999936.0f, 0.001f,   0.0015f, 2.5e-4f})
        for (int step = -2; step <= 2; ++step)
            check(step < 0 ? std::nextafter(v, -1.0f) : step > 0 ? std::nextafter(v, 1.0f) : v);
    // Random Singles, every exponent alike.
    std::mt19937 rng(11);
    for (int k = 0; k < 1200000; ++k) {
        const uint32_t bits = rng();
        float v;
        std::memcpy(&v, &bits, sizeof v);
        check(v);
    }
    EXPECT_GT(checked, 2000000u);
}

TEST(LogWriter, RoundTrip) {
    const test::LanguageScope language(LangEnglish);
    TempDir dir;
    PutFile(dir, "note.wav", test::Wav8(std::vector<uint8_t>(1600, 100)));
    const std::string first = dir.file("first.txt");
    const std::string log = "EBp Date;\"E-Feld\";\"Sonde \"\"A\"\"\";User\r\n"
                            "01.02.2010 12:00:00,0;1,5;2;CRaum 3\r\n"
                            "01.02.2010 12:00:00,5;1234,4;-0,25;Anote.wav\r\n"
                            "01.02.2010 12:00:01,0;3;4;E\r\n"
                            "01.02.2010 12:00:01,5;5;6;c4869\r\n"
                            "#C1 x,x,2,\" 4.50000000000000E+000\"\r\n"
                            "#R1 3\r\n"
                            "#T\"Raum 3\",Nordwand\r\n";
    TRecording rec;
    ASSERT_EQ(LoadLogFromBuffer(rec, first, log), LoadOutcome::Loaded);
    ASSERT_EQ(rec.Channels[1]->Name, "Sonde \"A\"");
    ASSERT_EQ(rec.AudioNotes.size(), 1u);

    const std::string second = dir.file("second.txt");
    ASSERT_EQ(SaveLog(rec, second), SaveOutcome::Saved);
    TRecording back;
    ASSERT_EQ(LoadLog(back, second), LoadOutcome::Loaded);
    ASSERT_EQ(back.ChannelCount(), 2); // the quoted name does not split the header
    EXPECT_EQ(back.Channels[1]->Name, "Sonde \"A\"");
    EXPECT_EQ(back.Channels[1]->UnitCode, 'B');
    EXPECT_EQ(back.PeakMode, 1);
    EXPECT_EQ(back.Times, rec.Times);
    EXPECT_EQ(back.Channels[0]->Values, (SampleArray<float>{1.5f, 1234.0f, 3, 5})); // 1234,4 is written 1234
    EXPECT_EQ(back.Channels[1]->Values, rec.Channels[1]->Values);
    EXPECT_EQ(back.Channels[1]->StatParams.KritArt, 2);
    EXPECT_EQ(back.Channels[1]->StatParams.KritWert, 4.5);
    ASSERT_EQ(back.Comments.size(), 2u);
    EXPECT_EQ(back.Comments[0].Text, "CRaum 3");
    EXPECT_EQ(back.Comments[1].Text, "c4869");
    EXPECT_EQ(back.Comments[1].Index, 3);
    ASSERT_EQ(back.AudioNotes.size(), 1u);
    EXPECT_EQ(back.AudioNotes[0]->Index, 1);
    EXPECT_EQ(back.ViewStart, 1);
    EXPECT_EQ(back.ViewEnd, 3);
    EXPECT_EQ(back.Title, rec.Title);
    EXPECT_EQ(back.Channels[0]->Invalid[2], 0); // error rows are not written

    // Saving what was read back gives the same bytes again.
    const std::string third = dir.file("third.txt");
    ASSERT_EQ(SaveLog(back, third), SaveOutcome::Saved);
    EXPECT_EQ(ReadFileBytes(third), ReadFileBytes(second));
}

TEST(LogWriter, RemarksJoinedPerRow) {
    TempDir dir;
    TRecording rec;
    AddChannel(rec, "E", 'E', {1, 2, 3});
    rec.Times = {40000, 40000.1, 40000.2};
    rec.ViewEnd = 2;
    auto note = std::make_unique<TAudioNote>();
    note->FileName = "/somewhere/else/n.wav";
    note->Index = 1;
    rec.AudioNotes.push_back(std::move(note));
    rec.Comments = {{"Czwei", {}, 1}, {"Cweg", {}, -1}, {"Cnull", {}, 0}, {"Cauch", {}, 1}, {"", {}, 2}};
    ASSERT_EQ(SaveLog(rec, dir.file("r.txt")), SaveOutcome::Saved);
    std::string text = ReadFileBytes(dir.file("r.txt"));
    EXPECT_NE(text.find(";1,000;Cnull\r\n"), std::string::npos);
    EXPECT_NE(text.find(";2,000;An.wavCzweiCauch\r\n"), std::string::npos);
    EXPECT_NE(text.find(";3,000;\r\n"), std::string::npos);
    EXPECT_EQ(text.find("Cweg"), std::string::npos);
}

TEST(LogWriter, NothingWrittenWhenNothingToSave) {
    TempDir dir;
    TRecording rec;
    AddChannel(rec, "E", 'E', {1, 2});
    rec.Times = {40000, 40001};
    rec.ViewStart = rec.ViewEnd = 0; // the state after "Invalid file"
    EXPECT_EQ(SaveLog(rec, dir.file("a.txt")), SaveOutcome::NothingToSave);
    rec.ViewEnd = 1;
    EXPECT_EQ(SaveLog(rec, dir.file("a.ZLG")), SaveOutcome::ZlgFile);
    EXPECT_EQ(SaveLog(rec, dir.file("a.zlg")), SaveOutcome::ZlgFile);
    TRecording empty; // header only: no rows
    AddChannel(empty, "E", 'E', {});
    EXPECT_EQ(SaveLog(empty, dir.file("b.txt")), SaveOutcome::NothingToSave);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));

    // A target that cannot be written is an error.
    EXPECT_THROW(SaveLog(rec, dir.file("missing/folder/a.txt")), EInOutError);
}
