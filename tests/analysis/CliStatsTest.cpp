/*
 * Tests for the command-line "stats" and "histogram" commands, run on a fixed test log through a
 * helper that captures the exit status and both output streams. The stats command prints JSON
 * whose view, statistics, histogram and edge fields are checked against numbers worked out from
 * the log. Option errors must give status 1 with no output, and a missing file status 2. The
 * histogram command prints text rows with lower bound, upper bound, count and running total for
 * each shown channel.
 */
#include "support/CliRun.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

using namespace dz;

namespace {

// The log sits in the source folder given by DIRIDEZ_TEST_SRC; its first channel has eleven
// samples, eight at 0 and three at 10.
const QString kLog = QString(DIRIDEZ_TEST_SRC) + "/stats_log.txt";

using Result = test::CliResult;

Result Cli(const QStringList& args) { return test::RunCliCaptured(args); }

} // namespace

TEST(CliStats, ViewWidthAndCriterionFromTheLog) {
    Result r = Cli({"stats", kLog, "--width", "10"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["view"], nlohmann::json::array({0, 10}));
    ASSERT_EQ(j["channels"].size(), 2u);
    const auto& e = j["channels"][0];
    EXPECT_EQ(e["name"], "E-Feld");
    EXPECT_EQ(e["stats_ok"], true);
    EXPECT_EQ(e["min"], 0.0);
    EXPECT_EQ(e["max"], 10.0);
    // Three samples of 10 among eleven give a mean of 30/11, and with ten columns the histogram
    // puts 8 in the first bin and 3 in the last.
    EXPECT_DOUBLE_EQ(e["mean"].get<double>(), 30.0 / 11);
    EXPECT_EQ(e["histo"], nlohmann::json::array({8, 0, 0, 0, 0, 0, 0, 0, 0, 3}));
    EXPECT_EQ(e["krit_art"], 0);
    EXPECT_EQ(e["krit_wert"], 5.0);
    EXPECT_EQ(e["edges"], "0101000000");
    // Two rises over ten one-second steps make 2 / 10 s, which is 720 per hour.
    EXPECT_NEAR(e["edges_per_hour"].get<double>(), 720.0, 1e-3);
    EXPECT_EQ(e["peak_mean"], 10.0);
    EXPECT_NEAR(e["sample_interval"].get<double>() * 86400, 1.0, 1e-6);
    const auto& b = j["channels"][1];
    EXPECT_EQ(b["histo"].size(), 100u);
    EXPECT_EQ(b["krit_art"], 3); // no criterion in the log: mean + standard deviation
}

TEST(CliStats, ViewAndCriterionOptions) {
    Result r = Cli({"stats", kLog, "--from", "2", "--to", "6", "--krit", "threshold:5", "--compact"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["view"], nlohmann::json::array({2, 6}));
    const auto& e = j["channels"][0];
    EXPECT_EQ(e["krit_art"], 3);
    // The view 2 to 6 has four steps, so a width larger than that is capped at 4 edge columns, and
    // "threshold:5" gives kind 3.
    EXPECT_EQ(e["edges"], "0100"); // 0 -> 10 at sample 3; width capped at the 4 steps
    EXPECT_EQ(j["channels"][1]["min"], 20.0);

    // Each set is invalid: an unknown kind, a kind without a value, a negative value, an empty
    // view, a view past the last sample index 10, and a width that is not a number.
    for (QStringList bad : {QStringList{"--krit", "7:1"}, QStringList{"--krit", "abs"},
                            QStringList{"--krit", "abs:-1"}, QStringList{"--from", "5", "--to", "5"},
                            QStringList{"--from", "0", "--to", "11"}, QStringList{"--width", "x"}}) {
        Result u = Cli(QStringList{"stats", kLog} + bad);
        EXPECT_EQ(u.status, 1) << bad.join(' ').toStdString();
        EXPECT_TRUE(u.out.empty());
    }
    EXPECT_EQ(Cli({"stats", kLog + ".missing"}).status, 2);
}

TEST(CliHistogram, TextOfTheShownChannels) {
    Result r = Cli({"histogram", kLog, "--shown", "0", "--decimal", ","});
    ASSERT_EQ(r.status, 0) << r.err;
    // Lines end in CR LF and the comma from --decimal is used; 11 newlines are the name line plus
    // ten bin rows, the last of which reaches the running total 11.
    EXPECT_EQ(r.out.substr(0, 53), "E-Feld\r\n      0,00       1,00          8          8\r\n");
    EXPECT_NE(r.out.find("      9,00      10,00          3         11\r\n"), std::string::npos);
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 11);

    Result both = Cli({"histogram", kLog, "--shown", "1,0"});
    ASSERT_EQ(both.status, 0);
    // Channels come out in the recording's order, not in the order given to --shown, and index 2
    // does not exist.
    EXPECT_LT(both.out.find("E-Feld"), both.out.find("B-Feld")); // channel order
    EXPECT_EQ(Cli({"histogram", kLog, "--shown", "2"}).status, 1);
}
