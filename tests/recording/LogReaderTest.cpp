/*
 * Tests how semicolon-separated text logs are loaded into a TRecording through LoadLogFromBuffer
 * and LoadLog, and which outcome or error each kind of input gives. The helpers build a
 * two-channel header and timestamped data rows. Each test loads bytes and checks the channels,
 * times, remarks, audio notes, view range and selection that result. FillOld and
 * ExpectEmptyAfterFailure pin down the state a thrown load leaves behind: the data is cleared but
 * the old file name stays. Notes and block-wise reading go through real files in a TempDir.
 */
#include "recording/LogReader.h"
#include "RecordingTestSupport.h"
#include "base/DateTime.h"
#include "base/Errors.h"
#include "recording/FileKinds.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <random>

using namespace dz;
using dz::test::TempDir;

namespace {

// Unit codes E and B, one per channel; the trailing "r" after the codes leaves PeakMode at 0,
// where "p" sets it to 1 (see HeaderForms).
const std::string kHeader = "EBr Date;E-Feld;B-Feld;User\r\n";

// Values must bring their own separators and the remark follows them directly: Row(3, "1;2;",
// "Ende") gives "01.02.2010 12:00:03,000;1;2;Ende\r\n". Callers keep sec within 0..59, as with k %
// 60 below.
std::string Row(int sec, const std::string& values, const std::string& remark = "") {
    char buf[64];
    std::snprintf(buf, sizeof buf, "01.02.2010 12:00:%02d,000;", sec);
    return buf + values + remark + "\r\n";
}

// The path matters: its extension decides dispatch, and its folder is where "A" remarks look for
// note files.
LoadOutcome Load(TRecording& rec, const std::string& bytes, const std::string& path = "/logs/a.txt") {
    return LoadLogFromBuffer(rec, path, bytes);
}

// A recording with something in every field, to see what a failed load leaves.
void FillOld(TRecording& rec) {
    // Uses the path /old/alt.txt, so that later checks can tell whether a failed load replaced
    // FileName.
    ASSERT_EQ(Load(rec, "E Date;Alt;User\r\n" + Row(0, "1;", "CAlt") + Row(1, "2;") + "#TAlter Titel\r\n",
                   "/old/alt.txt"),
              LoadOutcome::Loaded);
}

// After a thrown load the channels, rows, comments and notes are gone and the view is collapsed,
// but FileName still names the earlier file and Modified stays false.
void ExpectEmptyAfterFailure(const TRecording& rec) {
    EXPECT_EQ(rec.ChannelCount(), 0);
    EXPECT_TRUE(rec.Times.empty());
    EXPECT_TRUE(rec.Comments.empty());
    EXPECT_TRUE(rec.AudioNotes.empty());
    EXPECT_EQ(rec.ViewStart, rec.ViewEnd);
    EXPECT_EQ(rec.FileName, "/old/alt.txt");
    EXPECT_EQ(rec.SelectedChannel, -1);
    EXPECT_FALSE(rec.Modified);
}

} // namespace

// Codes shorter than the name list are padded with '_' ("E" for three names gives "E__"). Items
// after the "User" slot are ignored, and quoted names unescape doubled quotes.
TEST(LogReader, HeaderForms) {
    struct Case {
        std::string header;
        std::vector<std::string> names;
        std::string codes;
        int peak;
    } cases[] = {
        {"EBp Date;E-Feld;B-Feld;User", {"E-Feld", "B-Feld"}, "EB", 1},
        {"EBr Date;E-Feld;B-Feld;", {"E-Feld", "B-Feld"}, "EB", 0},
        {"EBr Date;E-Feld;B-Feld;user;extra", {"E-Feld", "B-Feld"}, "EB", 0},
        {"E Date;a;b;c;User", {"a", "b", "c"}, "E__", 0},
        {"Er Date;\"Sonde 1\";User", {"Sonde 1"}, "E", 0},
        {"Er Date;\"Sonde \"\"A\"\"\";User", {"Sonde \"A\""}, "E", 0},
        {"Er Date;X;\"offen;User", {"X"}, "E", 0}, // an unclosed quote runs to the line end
        {"Date;User", {}, "", 0},
        {"a;b", {}, "", 0}, // too short to name a channel
    };
    for (const auto& c : cases) {
        TRecording rec;
        // Only a header line, so every channel must come out with zero samples.
        ASSERT_EQ(Load(rec, c.header + "\r\n"), LoadOutcome::Loaded) << c.header;
        ASSERT_EQ(rec.ChannelCount(), static_cast<int>(c.names.size())) << c.header;
        for (size_t k = 0; k < c.names.size(); ++k) {
            EXPECT_EQ(rec.Channels[k]->Name, c.names[k]) << c.header;
            EXPECT_EQ(rec.Channels[k]->UnitCode, c.codes[k]) << c.header;
            EXPECT_EQ(rec.Channels[k]->Color, rec.DefaultColors[k]);
            EXPECT_EQ(rec.Channels[k]->SampleCount(), 0);
        }
        // "EBp" gives PeakMode 1; all the other headers give 0.
        EXPECT_EQ(rec.PeakMode, c.peak) << c.header;
        EXPECT_EQ(rec.ViewStart, 0);
        // With no rows the view runs from 0 to -1, one below the first index.
        EXPECT_EQ(rec.ViewEnd, -1);
        EXPECT_EQ(rec.FileName, "/logs/a.txt");
    }
    TRecording rec;
    // Reloading into the same rec replaces its channels. An E channel gets the unit text "V/m",
    // while the second, uncoded channel ('_') gets none.
    Load(rec, "E Date;x;User\r\n");
    EXPECT_EQ(rec.Channels[0]->UnitText, "V/m");
    Load(rec, "E Date;x;y;User\r\n");
    EXPECT_EQ(rec.Channels[1]->UnitText, "");
}

TEST(LogReader, RowsValuesAndTimes) {
    TRecording rec;
    ASSERT_EQ(
        Load(rec, kHeader + "01.02.2010 12:34:56,789;1,234;-0,5;\r\n" + "01.02.2010 12:34:57,0;7;8\r\n"),
        LoadOutcome::Loaded);
    ASSERT_EQ(rec.SampleCount(), 2);
    // "56,789" is expected as 56.700 s, so only the first digit after the comma counts here.
    EXPECT_DOUBLE_EQ(rec.Times[0], EncodeDateTime(2010, 2, 1, 12, 34, 56, 700));
    EXPECT_DOUBLE_EQ(rec.Times[1], EncodeDateTime(2010, 2, 1, 12, 34, 57, 0));
    // The second row has no trailing separator after its last value and is still read in full.
    EXPECT_EQ(rec.Channels[0]->Values, (SampleArray<float>{1.234f, 7}));
    EXPECT_EQ(rec.Channels[1]->Values, (SampleArray<float>{-0.5f, 8}));
    EXPECT_EQ(rec.Channels[0]->Invalid, (SampleArray<uint8_t>{0, 0}));
    EXPECT_TRUE(rec.Comments.empty());
    EXPECT_EQ(rec.ViewStart, 0);
    // ViewEnd is the last row index, here 1 for two rows.
    EXPECT_EQ(rec.ViewEnd, 1);
    EXPECT_EQ(rec.SelectedChannel, 0);
    EXPECT_TRUE(rec.ChannelShown[0]);
    EXPECT_FALSE(rec.Modified);
}

TEST(LogReader, Remarks) {
    TempDir dir;
    std::filesystem::create_directories(dir.file("logs/sub"));
    PutFile(dir, "logs/note 1.wav", test::Wav8(std::vector<uint8_t>(800, 128)));
    // Files that a name reaching out of the log's folder would find.
    PutFile(dir, "x.wav", test::Wav8(std::vector<uint8_t>(800, 128)));
    PutFile(dir, "logs/sub/x.wav", test::Wav8(std::vector<uint8_t>(800, 128)));
    // Each remark kind in its own row: a "C" comment, "Ende", notes that exist, are missing or
    // reach out of the folder, a "#" text, a bare "A..", and plain text with blanks.
    std::string log = kHeader + Row(0, "1;2;", "CRaum  3; Nord") + Row(1, "1;2;", "Ende") +
                      Row(2, "1;2;", "Anote 1.wav") + Row(3, "1;2;", "Afehlt.wav") +
                      Row(4, "1;2;", "#intern") + Row(5, "1;2;", "A../x.wav") + Row(6, "1;2;", "Asub/x.wav") +
                      Row(7, "1;2;", "A..") + Row(8, "1;2;", "  Messpunkt ");
    TRecording rec;
    ASSERT_EQ(LoadLogFromBuffer(rec, dir.file("logs/log.txt"), log), LoadOutcome::Loaded);
    ASSERT_EQ(rec.SampleCount(), 9);
    ASSERT_EQ(rec.Comments.size(), 2u);
    EXPECT_EQ(rec.Comments[0].Text, "CRaum 3 Nord"); // blanks and a separator between items become one blank
    EXPECT_EQ(rec.Comments[0].Index, 0);
    EXPECT_EQ(rec.Comments[0].Box, TRect{});
    // Plain text without a prefix becomes a comment too, with its outer blanks trimmed.
    EXPECT_EQ(rec.Comments[1].Text, "Messpunkt");
    EXPECT_EQ(rec.Comments[1].Index, 8);
    // Only "Ende" in row 1 marks the row invalid, and it does so in every channel.
    EXPECT_EQ(rec.Channels[0]->Invalid, (SampleArray<uint8_t>{0, 1, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(rec.Channels[1]->Invalid[1], 1);
    // Only the note in the log's own folder; a missing file or a name reaching out is dropped.
    ASSERT_EQ(rec.AudioNotes.size(), 1u);
    EXPECT_EQ(rec.AudioNotes[0]->FileName, dir.file("logs/note 1.wav"));
    EXPECT_EQ(rec.AudioNotes[0]->Index, 2);
    EXPECT_DOUBLE_EQ(rec.AudioNotes[0]->StartTime, rec.Times[2]);
    EXPECT_EQ(rec.Channels[0]->Values[3], 1); // the row itself stays
}

TEST(LogReader, ValuesBeyondTheFloatRangeAreInvalid) {
    // Read as 0 and marked invalid in their channel only, with row shapes and without.
    const std::string big = "1" + std::string(39, '0');
    const std::string log = kHeader + Row(0, "1;" + big + ";") + Row(1, "-" + big + ";2;", "Ende") +
                            Row(2, "\"" + big + "\";1e5;");
    // Both parsing paths must give identical values and flags.
    for (const bool rowShapes : {true, false}) {
        LoadOptions options;
        options.RowShapes = rowShapes;
        TRecording rec;
        ASSERT_EQ(LoadLogFromBuffer(rec, "/logs/a.txt", log, options), LoadOutcome::Loaded);
        EXPECT_EQ(rec.Channels[0]->Values, (SampleArray<float>{1, 0, 0})) << rowShapes;
        // "1e5" reads as 15, not 100000. Row 1 keeps its value 2 but is marked invalid through
        // "Ende".
        EXPECT_EQ(rec.Channels[1]->Values, (SampleArray<float>{0, 2, 15})) << rowShapes;
        EXPECT_EQ(rec.Channels[0]->Invalid, (SampleArray<uint8_t>{0, 1, 1})) << rowShapes;
        EXPECT_EQ(rec.Channels[1]->Invalid, (SampleArray<uint8_t>{1, 1, 0})) << rowShapes;
    }
}

TEST(LogReader, RowsNamingOneNoteFileShareItsSamples) {
    TempDir dir;
    PutFile(dir, "a.wav", test::Wav8(std::vector<uint8_t>(800, 128)));
    PutFile(dir, "b.wav", test::Wav8(std::vector<uint8_t>(1600, 128)));
    const std::string log =
        kHeader + Row(0, "1;2;", "Aa.wav") + Row(1, "1;2;", "Ab.wav") + Row(2, "1;2;", "Aa.wav");
    TRecording rec;
    ASSERT_EQ(LoadLogFromBuffer(rec, dir.file("log.txt"), log), LoadOutcome::Loaded);
    ASSERT_EQ(rec.AudioNotes.size(), 3u);
    const TAudioNote &first = *rec.AudioNotes[0], &other = *rec.AudioNotes[1], &again = *rec.AudioNotes[2];
    // Rows 0 and 2 name a.wav; the check compares the addresses of the sample buffers, not just
    // their contents.
    EXPECT_EQ(&again.Riff.Samples, &first.Riff.Samples); // read once
    EXPECT_NE(&other.Riff.Samples, &first.Riff.Samples);
    EXPECT_EQ(other.Riff.Samples.size(), 1600u);
    // Everything else is the note's own, as if the file had been read again.
    const auto alone = TAudioNote::Create(dir.file("a.wav"), rec.Times[2]);
    EXPECT_EQ(again.FileName, alone->FileName);
    EXPECT_EQ(again.Index, 2);
    EXPECT_DOUBLE_EQ(again.StartTime, rec.Times[2]);
    EXPECT_EQ(again.EndTime, alone->EndTime);
    EXPECT_EQ(again.Riff.Samples, alone->Riff.Samples);
    EXPECT_TRUE(std::equal(again.Envelope.begin(), again.Envelope.end(), alone->Envelope.begin(),
                           alone->Envelope.end()));
}

TEST(LogReader, NoteFileNameSafety) {
    // Rejected: empty names, dot-only names, any path separator, absolute paths and, below, an
    // embedded NUL byte.
    for (const char* bad : {"", ".", "..", "../x.wav", "a/b.wav", "a\\b.wav", "/etc/passwd"})
        EXPECT_FALSE(IsSafeNoteFileName(bad)) << bad;
    // Dots inside a name are accepted as long as the name is not "." or "..".
    for (const char* good : {"note 1.wav", "..wav", "a..b.wav"})
        EXPECT_TRUE(IsSafeNoteFileName(good)) << good;
    EXPECT_FALSE(IsSafeNoteFileName(std::string_view("a\0b", 3)));
}

TEST(LogReader, LinesThatEndTheReading) {
    struct Case {
        std::string tail;
        int rows;
    } cases[] = {
        {Row(2, "1;2;") + "#X\r\n" + Row(3, "1;2;"), 3},
        {Row(2, "1;2;") + "Summe, gesamt\r\n" + Row(3, "1;2;"), 3},           // a comma, no digit first
        {Row(2, "1;2;") + "01.02.2010 12:00:03,0;1\r\n" + Row(4, "1;2;"), 3}, // short row
        {"leer\r\n\r\n#\r\n" + Row(2, "1;2;"), 3},                            // no comma: skipped
        {"01.02.2010 11:45:35,0;1;2;\r\n", 2},                                // more than 0.01 day earlier
        {"01.02.2010 11:45:37,0;1;2;\r\n", 3},                                // within 0.01 day
        {"01.01.2013 12:00:00,0;1;2;\r\n", 2},                                // more than 1000 days later
    };
    for (const auto& c : cases) {
        TRecording rec;
        ASSERT_EQ(Load(rec, kHeader + Row(0, "1;2;") + Row(1, "1;2;") + c.tail), LoadOutcome::Loaded)
            << c.tail;
        EXPECT_EQ(rec.SampleCount(), c.rows) << c.tail;
        EXPECT_EQ(rec.Channels[1]->SampleCount(), c.rows);
        // The view follows the last row actually stored, not the last line in the input.
        EXPECT_EQ(rec.ViewEnd, c.rows - 1);
    }
}

TEST(LogReader, DescriptionLines) {
    std::string longTitle(600, 't');
    // "#C7" names a channel that does not exist and is passed over without an error.
    std::string log = kHeader + Row(0, "1;2;") + Row(1, "1;2;") + Row(2, "1;2;") + Row(3, "1;2;") +
                      "#C1 B-Feld,B-Feld,3,\" 2.50000000000000E+000\"\r\n" + "#C7 x,x,1,2\r\n" + "#R1 3\r\n" +
                      "#T" + longTitle + "\r\n";
    TRecording rec;
    ASSERT_EQ(Load(rec, log), LoadOutcome::Loaded);
    // KritArt and KritWert come from the third and fourth items; the quoted exponent text reads as
    // 2.5.
    EXPECT_EQ(rec.Channels[1]->StatParams.KritArt, 3);
    EXPECT_EQ(rec.Channels[1]->StatParams.KritWert, 2.5);
    // Without a "#C" line, channel 0 keeps KritWert -1.
    EXPECT_EQ(rec.Channels[0]->StatParams.KritWert, -1.0);
    EXPECT_EQ(rec.ViewStart, 1);
    EXPECT_EQ(rec.ViewEnd, 3);
    EXPECT_EQ(rec.Title, longTitle); // read whole, as the writer writes it

    // A reversed or out-of-range view becomes the whole recording.
    for (const char* r : {"#R5 3", "#R3 1", "#R0 9"}) {
        ASSERT_EQ(Load(rec, kHeader + Row(0, "1;") + Row(1, "1;") + Row(2, "1;") + Row(3, "1;") +
                                Row(4, "1;") + Row(5, "1;") + r + "\r\n"),
                  LoadOutcome::Loaded);
        EXPECT_EQ(rec.ViewStart, 0) << r;
        EXPECT_EQ(rec.ViewEnd, 5) << r;
    }
}

TEST(LogReader, ErrorsNameTheRowAndLine) {
    struct Case {
        std::string line;
        std::string error;
    } cases[] = {
        {"01.02.2010 12:00:5y,000;1;2;", "\"5y\" is an invalid integer"},
        {"#R 5", "\"\" is an invalid integer"},
        {"#Cx E,E,0,1", "\"x\" is an invalid integer"},
        {"#C0 E,E,zwei,1", "\"zwei\" is an invalid integer"},
    };
    for (const auto& c : cases) {
        TRecording rec;
        FillOld(rec);
        try {
            Load(rec, kHeader + Row(0, "1;2;") + Row(1, "1;2;") + c.line + "\r\n" + Row(3, "1;2;"));
            ADD_FAILURE() << c.line;
        } catch (const ELogReadError& e) {
            EXPECT_EQ(e.ErrorText(), c.error);
            // The failing line follows two stored rows, so RowIndex is 2 for data rows and "#"
            // lines alike.
            EXPECT_EQ(e.RowIndex(), 2);
            EXPECT_EQ(e.Line(), c.line);
            // what() joins the error text, the row index and the line with CRLF, ready for
            // display.
            EXPECT_EQ(std::string(e.what()), c.error + "\r\n2\r\n" + c.line);
            EXPECT_THROW(std::rethrow_exception(e.Cause()), EConvertError);
        }
        ExpectEmptyAfterFailure(rec);
    }
    // Impossible dates and times are conversion errors too.
    for (const char* line :
         {"30.02.2010 12:00:00,0;1;2;", "01.02.2010 24:00:00,0;1;2;", "01.02.2010 12:00:00;1,0;2;"}) {
        TRecording rec;
        EXPECT_THROW(Load(rec, kHeader + line + "\r\n"), ELogReadError) << line;
    }
}

TEST(LogReader, TooManyChannels) {
    std::string header = "E Date;";
    // 10000 channels make a header far longer than the message may show.
    for (int k = 0; k < 10000; ++k) header += "K" + std::to_string(k) + ";";
    header += "User";
    TRecording rec;
    FillOld(rec);
    try {
        Load(rec, header + "\r\n" + Row(0, "1;"));
        ADD_FAILURE();
    } catch (const ELogReadError& e) {
        EXPECT_TRUE(e.InHeader());
        EXPECT_EQ(e.Line(), header);
        std::string what = e.what();
        // The message starts with the error text and CRLF, then the beginning of the header line,
        // cut short.
        EXPECT_EQ(what.substr(0, e.ErrorText().size() + 2), e.ErrorText() + "\r\n");
        EXPECT_EQ(what.substr(e.ErrorText().size() + 2, 20), header.substr(0, 20));
        EXPECT_LT(what.size(), 1200u); // the line is cut for the message box
    }
    ExpectEmptyAfterFailure(rec);

    // 128 channels are fine, 129 are not.
    for (int count : {128, 129}) {
        std::string h = "E Date;";
        for (int k = 0; k < count; ++k) h += "K;";
        TRecording r;
        if (count == 128) {
            EXPECT_EQ(Load(r, h + "User\r\n"), LoadOutcome::Loaded);
            EXPECT_EQ(r.ChannelCount(), 128);
        } else {
            EXPECT_THROW(Load(r, h + "User\r\n"), ELogReadError);
            // Without a final "User" item, the 129th name counts as a channel all the same.
            EXPECT_THROW(Load(r, h + "\r\n"), ELogReadError); // without "User" too
        }
    }
}

TEST(LogReader, RefusedAndDispatchedFiles) {
    TRecording rec;
    FillOld(rec);
    // The extension decides, not case or content: ".4pm" and ".6PM" are multi-point files and
    // ".zlg" is handed elsewhere. None of them touches rec.
    EXPECT_EQ(Load(rec, kHeader, "/x/messung.4pm"), LoadOutcome::MultiPointFile);
    EXPECT_EQ(Load(rec, kHeader, "/x/MESSUNG.6PM"), LoadOutcome::MultiPointFile);
    EXPECT_EQ(Load(rec, kHeader, "/x/log.zlg"), LoadOutcome::ZlgFile);
    EXPECT_EQ(rec.FileName, "/old/alt.txt");
    EXPECT_EQ(rec.SampleCount(), 2);
    EXPECT_EQ(rec.ViewEnd, 1);
    // Any digit before "PM" matches, and more may follow ("9PMX"). Without the digit ("a.PM")
    // there is no match.
    EXPECT_TRUE(IsMultiPointFileName("a.9PMX"));
    EXPECT_FALSE(IsMultiPointFileName("a.PM"));
    EXPECT_FALSE(IsMultiPointFileName("a.txt"));

    // Empty input, a first line without a separator, and binary bytes; the later lines of the
    // second case are never reached.
    for (std::string bytes : {std::string(), std::string("no separator here\r\nE;x;User\r\n"),
                              std::string("\x7f"
                                          "ELF\x02\x01\x01\0\0",
                                          9)}) {
        TRecording r;
        FillOld(r);
        EXPECT_EQ(Load(r, bytes, "/x/neu.txt"), LoadOutcome::InvalidFile);
        // The old recording stays, but nothing is drawn or saved until the next load.
        EXPECT_EQ(r.FileName, "/old/alt.txt");
        EXPECT_EQ(r.ChannelCount(), 1);
        EXPECT_EQ(r.SampleCount(), 2);
        EXPECT_EQ(r.Comments.size(), 1u);
        EXPECT_EQ(r.ViewStart, 0);
        // The view collapses to 0..0, which SaveLog reports as NothingToSave.
        EXPECT_EQ(r.ViewEnd, 0);
    }

    TRecording r;
    FillOld(r);
    // A file that cannot be opened throws before the recording is changed.
    EXPECT_THROW(LoadLog(r, "/nonexistent/folder/log.txt"), EInOutError);
    EXPECT_EQ(r.SampleCount(), 2); // untouched
    EXPECT_EQ(r.ViewEnd, 1);
}

TEST(LogReader, ReserveChannelsAndShownFlags) {
    std::string header = "EEEEEEEEEEEr Date;";
    for (int k = 0; k < 11; ++k)
        header += (k == 8 ? "Res1;" : k == 9 ? "Res2;" : "K" + std::to_string(k) + ";");
    TRecording rec;
    ASSERT_EQ(Load(rec, header + "User\r\n" + Row(0, "0;1;2;3;4;5;6;7;8;9;10;")), LoadOutcome::Loaded);
    // Both reserve channels are dropped, which leaves 9 of the 11.
    ASSERT_EQ(rec.ChannelCount(), 9);
    EXPECT_EQ(rec.Channels[8]->Name, "K10"); // the last channel moved into the freed slot
    EXPECT_EQ(rec.Channels[8]->Values[0], 10);
    EXPECT_FALSE(rec.Modified);

    // Same channel count: the shown flags stay and the highest shown channel is selected.
    TRecording r;
    ASSERT_EQ(Load(r, kHeader + Row(0, "1;2;")), LoadOutcome::Loaded);
    r.ChannelShown[0] = false;
    r.ChannelShown[1] = true;
    // A reload with the same channel count keeps the user's shown flags.
    ASSERT_EQ(Load(r, "EBr Date;X;Y;User\r\n" + Row(0, "1;2;")), LoadOutcome::Loaded);
    EXPECT_FALSE(r.ChannelShown[0]);
    EXPECT_TRUE(r.ChannelShown[1]);
    EXPECT_EQ(r.SelectedChannel, 1);
    // Another count: channel 0 shown.
    ASSERT_EQ(Load(r, "Er Date;X;User\r\n" + Row(0, "1;")), LoadOutcome::Loaded);
    EXPECT_TRUE(r.ChannelShown[0]);
    EXPECT_FALSE(r.ChannelShown[1]);
    EXPECT_EQ(r.SelectedChannel, 0);
    // No channels at all: nothing to select.
    ASSERT_EQ(Load(r, "Date;User\r\n"), LoadOutcome::Loaded);
    EXPECT_EQ(r.SelectedChannel, -1);
}

TEST(LogReader, LineEndsAndCtrlZ) {
    const std::string rows[] = {"01.02.2010 12:00:00,0;1;2;", "01.02.2010 12:00:01,0;3;4;",
                                "01.02.2010 12:00:02,0;5;6;"};
    const std::string header = "EBr Date;E;B;User";
    // CRLF, LF and CR alone all end lines; the last row has no line end at all.
    for (const char* eol : {"\r\n", "\n", "\r"}) {
        std::string log =
            header + eol + rows[0] + eol + rows[1] + eol + rows[2]; // no end after the last line
        TRecording rec;
        ASSERT_EQ(Load(rec, log), LoadOutcome::Loaded);
        EXPECT_EQ(rec.SampleCount(), 3);
        EXPECT_EQ(rec.Channels[1]->Values[2], 6);
    }
    TRecording rec;
    // Data after a Ctrl-Z (0x1A) byte is ignored, so row 2 is lost.
    ASSERT_EQ(Load(rec, header + "\n" + rows[0] + "\r\n" + rows[1] + "\x1a" + "\r\n" + rows[2] + "\r\n"),
              LoadOutcome::Loaded);
    EXPECT_EQ(rec.SampleCount(), 2);

    // The same through a file (read in blocks of 1 MiB), with a CR of CR LF as the last byte of
    // the first block, and with CR-only line ends.
    TempDir dir;
    const std::string row = rows[0]; // 26 bytes
    for (const char* eol : {"\r\n", "\r"}) {
        const size_t step = row.size() + std::strlen(eol);
        std::string head = header;
        while ((head.size() + 2 + row.size()) % step != ((1u << 20) - 1) % step) head.push_back(' ');
        std::string big = head + "\r\n";
        for (int k = 0; k < 60000; ++k) big += row + eol;
        TRecording fromFile;
        ASSERT_EQ(LoadLog(fromFile, PutFile(dir, "big.txt", big)), LoadOutcome::Loaded);
        EXPECT_EQ(fromFile.SampleCount(), 60000) << eol;
        EXPECT_EQ(fromFile.ChannelCount(), 2);
    }
    std::string cut = header + "\r\n" + row + "\r\n" + row + "\x1a\r\n" + row + "\r\n";
    TRecording fromFile;
    ASSERT_EQ(LoadLog(fromFile, PutFile(dir, "cut.txt", cut)), LoadOutcome::Loaded);
    EXPECT_EQ(fromFile.SampleCount(), 2);
}

TEST(LogReader, GrowsForAnyRowCountAndReportsProgress) {
    // Rows longer at the start than later make the row estimate creep upwards; tiny files give a
    // capacity of one row. Every row must still be stored.
    for (int rows : {1, 2, 3, 7, 150, 12001}) {
        std::string log = kHeader;
        for (int k = 0; k < rows; ++k)
            log += Row(k % 60, "1;2;", k < 200 ? "C" + std::string(300, 'x') : std::string());
        std::vector<double> progress;
        LoadOptions options;
        options.Progress = [&](double f) { progress.push_back(f); };
        TRecording rec;
        ASSERT_EQ(LoadLogFromBuffer(rec, "/a.txt", log, options), LoadOutcome::Loaded);
        EXPECT_EQ(rec.SampleCount(), rows);
        EXPECT_EQ(rec.Channels[1]->Invalid.size(), static_cast<size_t>(rows));
        // After growing, storage must be trimmed to at most one sixteenth above the row count.
        EXPECT_LE(rec.Channels[0]->Values.capacity(),
                  static_cast<size_t>(rows + rows / 16)); // little kept beyond
        // One call with 0 at the start, then one per 5000 rows: 12001 rows give 1 + 2 = 3 calls.
        ASSERT_EQ(progress.size(), 1u + rows / 5000) << rows;
        EXPECT_EQ(progress[0], 0.0);
        for (size_t k = 1; k < progress.size(); ++k) EXPECT_LE(progress[k], 1.0);
    }
}

TEST(LogReader, ProgressMayAbandonTheLoad) {
    std::string log = kHeader;
    // 6000 rows, so the second progress call (after 5000 rows) carries f > 0 and throws.
    for (int k = 0; k < 6000; ++k) log += Row(k % 60, "1;2;");
    struct Cancelled {};
    LoadOptions options;
    options.Progress = [](double f) {
        if (f > 0) throw Cancelled{};
    };
    TRecording rec;
    FillOld(rec);
    // The callback's own exception type leaves the load unchanged, and the recording is cleared
    // just as after a read error.
    EXPECT_THROW(LoadLogFromBuffer(rec, "/a.txt", log, options), Cancelled);
    ExpectEmptyAfterFailure(rec);
}

TEST(LogReader, HugeAndBinaryLines) {
    // One line of 16 MB without any line end: a header whose last item is huge.
    std::string huge = "E Date;K;" + std::string(16 << 20, 'x');
    TRecording rec;
    ASSERT_EQ(Load(rec, huge), LoadOutcome::Loaded);
    EXPECT_EQ(rec.ChannelCount(), 1);
    EXPECT_EQ(rec.Channels[0]->Name, "K");

    // A data row with a huge remark of many items.
    std::string remark = "C";
    for (int k = 0; k < 200000; ++k) remark += "a;";
    ASSERT_EQ(Load(rec, kHeader + Row(0, "1;2;", remark)), LoadOutcome::Loaded);
    ASSERT_EQ(rec.Comments.size(), 1u);
    // Each ';' becomes one blank and the trailing one is dropped: 1 + 400000 - 1 characters.
    EXPECT_EQ(rec.Comments[0].Text.size(), 1 + 200000 * 2 - 1);

    // Binary after a valid header: rows that do not parse end the load with an error, others stop it.
    std::string binary;
    // A fixed seed, so the same bytes follow the valid row on every run.
    std::mt19937 rng(7);
    for (int k = 0; k < 100000; ++k) binary.push_back(static_cast<char>(rng()));
    TRecording r;
    try {
        Load(r, kHeader + Row(0, "1;2;") + binary);
        // A load that stops at binary data keeps the valid row before it. One that throws clears
        // everything, as the catch below expects.
        EXPECT_GE(r.SampleCount(), 1);
    } catch (const ELogReadError&) {
        EXPECT_EQ(r.SampleCount(), 0);
    }
}
