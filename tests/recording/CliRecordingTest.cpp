/*
 * Runs the batch tool's info, values and save commands on a small log written to a temporary
 * directory, then checks standard output, error text, exit status and the file written. The cases
 * below show the exit statuses: 0 for success, 1 for a wrong command line, and 2 for a file the
 * program refuses or cannot read. The log kLog has two channels, three rows, a comment, an audio
 * note, a channel description line and a title line, so every expected output can be worked out by
 * hand.
 */
#include "RecordingTestSupport.h"
#include "support/CliRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

using namespace dz;
using dz::test::TempDir;

namespace {

using CliRun = test::CliResult;

// Each call is one separate run of the tool, returning its exit status and captured standard
// output and error.
CliRun Cli(const QStringList& args) {
    return test::RunCliCaptured(args);
}

// Three rows half a second apart hold E-Feld values 1.5, 2.5 and 3.5 and 3D values 2, 3 and 4 in
// German decimal notation; the first row's remark is a comment and the second's names an audio
// note file.
const std::string kLog = "EBr Date;E-Feld;\"3D\";User\r\n"
                         "01.02.2010 12:00:00,0;1,5;2;CRaum 3\r\n"
                         "01.02.2010 12:00:00,5;2,5;3;Anote.wav\r\n"
                         "01.02.2010 12:00:01,0;3,5;4;Ende\r\n"
                         "#C1 3D,3D,2,\" 4.50000000000000E+000\"\r\n"
                         "#TTitel\r\n";

} // namespace

TEST(CliRecording, InfoReportsTheRecording) {
    TempDir dir;
    PutFile(dir, "note.wav", test::Wav8(std::vector<uint8_t>(800, 100)));
    const std::string log = PutFile(dir, "log.txt", kLog);
    CliRun r = Cli({"info", QString::fromStdString(log)});
    ASSERT_EQ(r.status, 0) << r.err;
    auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["file"], log);
    EXPECT_EQ(j["title"], "Titel");
    EXPECT_EQ(j["peak_mode"], 0);
    EXPECT_EQ(j["rows"], 3);
    EXPECT_EQ(j["view"], nlohmann::json({0, 2}));
    EXPECT_EQ(j["first_text"], "2010-02-01 12:00:00.000");
    EXPECT_EQ(j["last_text"], "2010-02-01 12:00:01.000");
    ASSERT_EQ(j["channels"].size(), 2u);
    const auto& c1 = j["channels"][1];
    EXPECT_EQ(c1["name"], "3D");
    EXPECT_EQ(c1["display_name"], "Total");
    EXPECT_EQ(c1["unit_code"], "B");
    EXPECT_EQ(c1["unit_text"], "nT");
    EXPECT_EQ(c1["krit_art"], 2);
    EXPECT_EQ(c1["krit_wert"], 4.5);
    EXPECT_EQ(c1["invalid"], 1);
    EXPECT_EQ(c1["color"], 0xFF0000);
    EXPECT_EQ(c1["children"], nlohmann::json::array());
    // Load-time statistics over the whole recording.
    const auto& s0 = j["channels"][0]["stats"];
    // The mean of 1.5, 2.5 and 3.5 is 7.5 / 3 = 2.5, compared with a tolerance because it comes
    // from a sum of doubles.
    EXPECT_EQ(s0["stats_ok"], true);
    EXPECT_EQ(s0["min"], 1.5);
    EXPECT_EQ(s0["max"], 3.5);
    EXPECT_DOUBLE_EQ(s0["mean"].get<double>(), 2.5);
    ASSERT_EQ(j["comments"].size(), 1u);
    EXPECT_EQ(j["comments"][0]["text"], "CRaum 3");
    EXPECT_EQ(j["comments"][0]["display"], "Raum 3");
    ASSERT_EQ(j["audio_notes"].size(), 1u);
    EXPECT_EQ(j["audio_notes"][0]["file"], "note.wav");
    // The note's index is the row that holds its remark, and its start is that row's time,
    // 12:00:00,5.
    EXPECT_EQ(j["audio_notes"][0]["index"], 1);
    EXPECT_EQ(j["audio_notes"][0]["samples"], 800);
    EXPECT_EQ(j["audio_notes"][0]["envelope"], 10);
    EXPECT_EQ(j["audio_notes"][0]["start_text"], "2010-02-01 12:00:00.500");

    // ZLG: the empty recording; refusals: exit 2 with the program's text.
    CliRun zlg = Cli({"info", QString::fromStdString(PutFile(dir, "x.zlg", kLog))});
    ASSERT_EQ(zlg.status, 0);
    EXPECT_EQ(nlohmann::json::parse(zlg.out)["rows"], 0);
    CliRun invalid = Cli({"info", QString::fromStdString(PutFile(dir, "bad.txt", "kein Trenner\r\n"))});
    EXPECT_EQ(invalid.status, 2);
    EXPECT_EQ(invalid.err, "Invalid file\n");
    CliRun german = Cli({"--lang", "de", "info", QString::fromStdString(dir.file("bad.txt"))});
    EXPECT_EQ(german.err, "Ung\xC3\xBCltige Datei\n");
    CliRun broken =
        Cli({"info", QString::fromStdString(PutFile(dir, "broken.txt", "E Date;x;User\r\n1.1.,x;1;1\r\n"))});
    EXPECT_EQ(broken.status, 2);
    EXPECT_EQ(broken.err.substr(0, 1), "\"");
    EXPECT_EQ(Cli({"info"}).status, 1);
    EXPECT_EQ(Cli({"info", "/nonexistent/log.txt"}).status, 2);
}

TEST(CliRecording, ValuesAndSave) {
    TempDir dir;
    const std::string log = PutFile(dir, "log.txt", kLog);
    CliRun all = Cli({"values", QString::fromStdString(log)});
    ASSERT_EQ(all.status, 0) << all.err;
    // The time column is a day number with the time of day as a fraction: 12:00 is .5, and each
    // half second adds 0.5 / 86400 = 0.0000057870... of a day.
    EXPECT_EQ(all.out, "index\ttime\tE-Feld\tTotal\tinvalid\n"
                       "0\t40210.5\t1.5\t2\t0\n"
                       "1\t40210.500005787035\t2.5\t3\t0\n"
                       "2\t40210.500011574077\t3.5\t4\t1\n");
    // --from and --to are row indices, and both ends are included.
    CliRun part = Cli({"values", QString::fromStdString(log), "--from", "1", "--to", "1"});
    EXPECT_EQ(part.out, "index\ttime\tE-Feld\tTotal\tinvalid\n1\t40210.500005787035\t2.5\t3\t0\n");
    EXPECT_EQ(Cli({"values", QString::fromStdString(log), "--from", "x"}).status, 1);

    // A tab, a quote or a formula start in a name: the header keeps one column per channel, as text.
    const std::string odd = PutFile(dir, "odd.txt",
                                    "EB Date;\"Tab\tname\";\"=1+1\";User\r\n"
                                    "01.02.2010 12:00:00,0;1,5;2\r\n");
    CliRun quoted = Cli({"values", QString::fromStdString(odd)});
    ASSERT_EQ(quoted.status, 0) << quoted.err;
    EXPECT_EQ(quoted.out, "index\ttime\t\"Tab\tname\"\t'=1+1\tinvalid\n0\t40210.5\t1.5\t2\t0\n");

    const std::string out = dir.file("out.txt");
    CliRun save = Cli({"save", QString::fromStdString(log), "-o", QString::fromStdString(out)});
    ASSERT_EQ(save.status, 0) << save.err;
    // Values come back with three decimals and quoted names, and only the comment stays among the
    // row remarks. The #C0 value 3.3165 is 2.5 plus the population standard deviation sqrt((1 + 0
    // + 1) / 3) = 0.8165.
    EXPECT_EQ(ReadFileBytes(out), "EBr Date;\"E-Feld\";\"3D\";User\r\n"
                                  "01.02.2010 12:00:00,000;1,500;2,000;CRaum 3\r\n"
                                  "01.02.2010 12:00:00,500;2,500;3,000;\r\n"
                                  "01.02.2010 12:00:01,000;3,500;4,000;\r\n"
                                  // opening computes the edge criterion: mean + standard deviation
                                  "#C0 E-Feld,E-Feld,3,\" 3.31649658092773E+000\"\r\n"
                                  "#C1 3D,Total,2,\" 4.50000000000000E+000\"\r\n"
                                  "#R0 2\r\n"
                                  "#TTitel\r\n");
    EXPECT_EQ(Cli({"save", QString::fromStdString(log)}).status, 1);
    EXPECT_EQ(
        Cli({"save", QString::fromStdString(log), "-o", QString::fromStdString(dir.file("o.zlg"))}).status,
        2);
    // A refused save leaves no file behind.
    EXPECT_FALSE(std::filesystem::exists(dir.file("o.zlg")));
}
