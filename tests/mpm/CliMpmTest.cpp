// diridez-cli mpm: JSON of the data sets, conversions, the copy-all picture and the exit codes.
#include "base/FileReading.h"
#include "support/CliRun.h"
#include "support/PictureChecks.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <fstream>
#include <random>
#include <sstream>

namespace dz::cli {
namespace {

using Result = test::CliResult;

// Runs the command line with the given arguments and returns its exit status, standard output and
// error output.
Result Cli(const QStringList& args) {
    return test::RunCliCaptured(args);
}

class CliMpm : public ::testing::Test {
protected:
    // QTemporaryDir deletes its folder with all written files when the fixture ends.
    QTemporaryDir dir;
    QString Write(const char* name, const std::string& content) {
        const QString path = dir.filePath(name);
        // Binary mode keeps the "\r\n" line ends exactly as written.
        std::ofstream(path.toStdString(), std::ios::binary) << content;
        return path;
    }
};

TEST_F(CliMpm, ReportsTheDataSets) {
    // Each letter of "UBE" is the unit of one data set: U for HF, B for Flux and E for Field. The
    // .4PM name gives four points, so the two data lines fill values 0 and 1 and the rest stay 0.
    const QString path = Write("room.4PM", "UBE;x;HF;Flux;Field;\r\n0;0;1000;250;1\r\n0;0;500;150;2\r\n");
    Result r = Cli({"mpm", path, "--compact"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto j = nlohmann::json::parse(r.out);
    ASSERT_EQ(j["data_sets"].size(), 3u);
    const auto& hf = j["data_sets"][0];
    EXPECT_EQ(hf["name"], "HF [mV]");
    EXPECT_EQ(hf["unit_code"], "U");
    EXPECT_EQ(hf["point_count"], 4);
    EXPECT_EQ(hf["values"], nlohmann::json({1000.0, 500.0, 0.0, 0.0}));
    EXPECT_EQ(hf["thresholds"], nlohmann::json({10.0, 100.0, 1000.0}));

    // HF goes from 1000 mV to 10 uW/m^2, and Flux goes from nT to mG, so 250 becomes 2.5. In max
    // mode each display value is the value minus the largest: 2.5 gives 0, 1.5 gives -1, and the
    // two empty points give -2.5.
    r = Cli({"mpm", path, "--mode", "max", "--mg", "--hf", "20,2", "--decimal", ","});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto k = nlohmann::json::parse(r.out);
    EXPECT_EQ(k["data_sets"][0]["name"], "HF uW/m^2");
    EXPECT_EQ(k["data_sets"][0]["values"][0], 10.0);
    EXPECT_EQ(k["data_sets"][1]["name"], "Flux [mG]");
    EXPECT_EQ(k["data_sets"][1]["display_values"], nlohmann::json({0.0, -1.0, -2.5, -2.5}));
    // The display text uses the comma given by --decimal.
    EXPECT_EQ(k["data_sets"][1]["display_texts"][1], "-1,0");
}

TEST_F(CliMpm, WritesTheCopyAllPicture) {
    const QString path = Write("room.9PM", "BB;x;A;B;\r\n0;0;1;2\r\n");
    const QString png = dir.filePath("all.png");
    Result r = Cli({"mpm", path, "-o", png});
    ASSERT_EQ(r.status, 0) << r.err;
    QImage img(png);
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.width(), 500); // two data sets: one column
    // The height test only requires more than 1000 pixels, not an exact size.
    EXPECT_GT(img.height(), 1000);
}

TEST_F(CliMpm, PictureFormatFollowsTheExtension) {
    const QString path = Write("room.4PM", "UBE;x;HF;Flux;Field;\r\n0;0;1000;250;1\r\n0;0;500;150;2\r\n");
    const QString svg = dir.filePath("all.svg"), pdf = dir.filePath("all.PDF");
    ASSERT_EQ(Cli({"mpm", path, "-o", svg}).status, 0);
    // The SVG is checked through a summary of its elements and text; three images are expected,
    // one for each of the three data sets.
    const test::SvgSummary s = test::ReadSvg(QByteArray::fromStdString(ReadFileBytes(svg.toStdString())));
    ASSERT_TRUE(s.WellFormed);
    EXPECT_EQ(s.Elements.at("image"), 3);
    EXPECT_TRUE(s.Text.contains("Flux [nT]"));
    ASSERT_EQ(Cli({"mpm", path, "-o", pdf}).status, 0);
    // The upper-case ".PDF" still gives a one-page PDF, so the extension is matched without regard
    // to case.
    EXPECT_EQ(test::PdfPageCount(QByteArray::fromStdString(ReadFileBytes(pdf.toStdString()))), 1);
    const QString bmp = dir.filePath("all.bmp");
    const Result r = Cli({"mpm", path, "-o", bmp});
    // An unsupported extension is a usage error with exit status 1, and no file is written.
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.err, ::testing::HasSubstr(".png, .svg or .pdf"));
    EXPECT_FALSE(QFile::exists(bmp));
}

// Failures in reading the file give exit status 2: too few points, a missing file, or a picture of
// a file with no data sets. Bad usage gives 1: a name that is not an MPM file, an unknown --mode,
// or an --hf value that is refused.
TEST_F(CliMpm, FailuresAndUsage) {
    Result r = Cli({"mpm", Write("bad.9PM", "B;x;a;\r\n")});
    EXPECT_EQ(r.status, 2);
    // The message is compared exactly as the reader's error text spells it.
    EXPECT_EQ(r.err, "not enought points\n");
    r = Cli({"mpm", Write("bin.6PM", "\xff\xfe;x;\xc3;\r\n0;0;1\r\n")});
    EXPECT_EQ(r.status, 0) << r.err; // names that are not UTF-8 still make valid JSON
    EXPECT_TRUE(nlohmann::json::accept(r.out));
    EXPECT_EQ(Cli({"mpm", Write("x.txt", "")}).status, 1);
    EXPECT_EQ(Cli({"mpm", Write("y.4PM", "B;x;a;\r\n1;2;3\r\n"), "--mode", "rel"}).status, 1);
    EXPECT_EQ(Cli({"mpm", Write("z.4PM", "B;x;a;\r\n1;2;3\r\n"), "--hf", "30,2"}).status, 1);
    EXPECT_EQ(Cli({"mpm", dir.filePath("missing.4PM")}).status, 2);
    const QString none = dir.filePath("none.png");
    EXPECT_EQ(Cli({"mpm", Write("empty.9PM", "B;x;\r\n1\r\n"), "-o", none}).status, 2);
    EXPECT_FALSE(QFile::exists(none));
}

// Names are converted a piece at a time; the pieces must give exactly what QString gives for the
// whole, whatever byte sequences meet at their ends.
TEST(CliValidUtf8, PiecesGiveWhatTheWholeGives) {
    // The reference converts the whole string through QString, so invalid sequences are replaced
    // the way Qt replaces them.
    const auto whole = [](const std::string& s) {
        return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())).toUtf8().toStdString();
    };
    const std::string cases[] = {
        "",
        "Flux",
        "\xc3\xa9t\xc3\xa9",
        "\xef\xbb\xbf"
        "a\xef\xbb\xbf",
        "\xf0\x9f\x98\x80\x80\x80",
        "\xe2\x82\xc3\xa9",
        "\xed\xa0\x80",
        "\xc0\xaf",
        "\xf4\x90\x80\x80",
        std::string(9, '\x80'),
        std::string(7, '\xff'),
    };
    // Piece size 1 cuts between every pair of bytes, 2 and 5 cut sequences in the middle, and
    // 65536 takes each case in one piece.
    for (const std::string& s : cases)
        for (size_t piece : {size_t(1), size_t(2), size_t(5), size_t(1) << 16})
            EXPECT_EQ(ValidUtf8(s, piece), whole(s)) << testing::PrintToString(s) << " " << piece;

    // Random strings of the bytes that matter: ASCII, continuations, leads, never-valid bytes.
    const unsigned char alphabet[] = {'a',  0x80, 0x8f, 0x90, 0x9f, 0xa0, 0xbb, 0xbf, 0xc0, 0xc2,
                                      0xc3, 0xe0, 0xe2, 0xed, 0xef, 0xf0, 0xf4, 0xf5, 0xff};
    // The fixed seed makes the 20000 random strings the same on every run.
    std::mt19937 random(13);
    for (int n = 0; n < 20000; ++n) {
        // Lengths run from 0 to 23 bytes.
        std::string s(random() % 24, ' ');
        for (char& c : s) c = static_cast<char>(alphabet[random() % sizeof alphabet]);
        for (size_t piece : {size_t(1), size_t(3)})
            ASSERT_EQ(ValidUtf8(s, piece), whole(s)) << testing::PrintToString(s) << " " << piece;
    }
}

} // namespace
} // namespace dz::cli
