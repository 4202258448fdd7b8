// diridez-cli valuetable: the window's table for a log, with the window's choices as options.
#include "support/CliRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>
#include <sstream>

namespace dz::cli {
namespace {

using Result = test::CliResult;

// Runs the command line with the given arguments and returns its exit status, standard output and
// error output.
Result Cli(const QStringList& args) { return test::RunCliCaptured(args); }

// Ten rows one second apart, comments at rows 4 and 8.
std::string Log() {
    std::string s = "EB Date;Field;Flux;User\r\n";
    for (int i = 0; i < 10; ++i) {
        // Row i is at second i of 12:00, with a comma-decimal time fraction; Field holds i,5 and
        // Flux holds 10*i.
        s += "01.02.2010 12:00:0" + std::to_string(i) + ",0;" + std::to_string(i) + ",5;" +
             std::to_string(10 * i);
        // The comment fields begin with "C", and the table shows them without it ("Door", "Window,
        // left").
        if (i == 4) s += ";CDoor";
        if (i == 8) s += ";CWindow, left";
        s += "\r\n";
    }
    return s;
}

class CliValueTable : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString log;
    // Each test writes the log again into its own temporary folder.
    void SetUp() override {
        log = dir.filePath("log.txt");
        std::ofstream(log.toStdString(), std::ios::binary) << Log();
    }
};

// Each comment gives one row, and only the first channel, Field, is shown.
TEST_F(CliValueTable, DefaultsAsTheWindowOpens) {
    Result r = Cli({"valuetable", log});
    ASSERT_EQ(r.status, 0) << r.err;
    // The viewer opens with the first channel shown.
    EXPECT_EQ(r.out, "\"Date Time\"\t\"Field [V/m]\"\tComment\n"
                     "\"01.02.2010 12:00:01\"\t4.500\tDoor\n"
                     "\"01.02.2010 12:00:05\"\t8.500\t\"Window, left\"\n");
}

TEST_F(CliValueTable, OptionsChooseWhatTheWindowOffers) {
    // Here --shown 1 picks Flux, the second channel, so channels count from 0. With "current" and
    // delay 0, the Door row shows Flux 40 at 12:00:04, written "40,00" with the given decimal
    // comma, date format and semicolons.
    Result r = Cli({"valuetable", log, "--value", "current", "--delay", "0", "--separator", "semicolon",
                    "--decimal", ",", "--shown", "1", "--date-format", "yyyy-mm-dd"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "\"Date Time\";\"Flux [nT]\";Comment\n"
                     "\"2010-02-01 12:00:04\";40,00;Door\n"
                     "\"2010-02-01 12:00:08\";80,00;\"Window, left\"\n");

    // Only the Window comment falls between 5 and 9, so it is the only row. With delay -1 it is
    // shown at 12:00:07.
    r = Cli({"valuetable", log, "--value", "avg", "--delay", "-1", "--duration", "2", "--from", "5", "--to",
             "9", "--shown", "all", "--separator", "comma"});
    ASSERT_EQ(r.status, 0) << r.err;
    // With comma separators, the comment that contains a comma is quoted.
    EXPECT_EQ(r.out, "\"Date Time\",\"Field [V/m]\",\"Flux [nT]\",Comment\n\"01.02.2010 12:00:07\",8.500,80.00,\"Window, left\"\n");
}

TEST_F(CliValueTable, RefusesWrongOptionsAndFiles) {
    // Each of these option values is refused as a usage error: an unknown value kind or event
    // kind, a delay of 200, a negative duration, a start after the end, a --to of 10 on a log of
    // rows 0 to 9, a channel 7 that does not exist, and an unknown separator.
    for (QStringList extra : {QStringList{"--value", "median"},
                              {"--events", "notes"},
                              {"--delay", "200"},
                              {"--duration", "-1"},
                              {"--from", "5", "--to", "3"},
                              {"--to", "10"},
                              {"--shown", "7"},
                              {"--separator", "pipe"}}) {
        QStringList args{"valuetable", log};
        args += extra;
        EXPECT_EQ(Cli(args).status, 1) << Bytes(extra.join(' '));
    }
    const QString bad = dir.filePath("bad.txt");
    std::ofstream(bad.toStdString(), std::ios::binary) << "nothing like a log\r\n";
    // A file that is not a log fails with status 2, while the option errors above give 1.
    EXPECT_EQ(Cli({"valuetable", bad}).status, 2);
}

} // namespace
} // namespace dz::cli
