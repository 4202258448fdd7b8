// diridez-cli render: the picture's format follows the extension of -o.
#include "base/FileReading.h"
#include "support/CliRun.h"
#include "support/PictureChecks.h"
#include "support/SampleLog.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QImage>

namespace dz {
namespace {

// Each test gets a fresh temporary folder holding a 200-row log with an E and a B channel and the
// comment "CFenster" at row 50. The renders below write their pictures into the same folder.
class CliRender : public ::testing::Test {
protected:
    // Declared before log because members are built in declaration order: the initializer of log
    // calls dir.file, so the folder has to exist by then.
    test::TempDir dir;
    QString log =
        test::WriteSampleLog(QString::fromStdString(dir.file("night.txt")), 200, "EB", {{50, "CFenster"}});
    QString Out(const char* name) const { return QString::fromStdString(dir.file(name)); }
    // Reads the whole file for byte-for-byte comparisons, so two renders count as equal only when
    // every byte matches.
    QByteArray Bytes(const QString& path) const {
        return QByteArray::fromStdString(ReadFileBytes(path.toStdString()));
    }
};

} // namespace

TEST_F(CliRender, PngSvgAndPdfByTheExtension) {
    ASSERT_EQ(test::RunCliCaptured({"render", log, "-o", Out("g.png"), "--size", "600x300"}).status, 0);
    // The PNG takes the --size value exactly as its pixel size.
    EXPECT_EQ(QImage(Out("g.png")).size(), QSize(600, 300));

    // The upper-case ".SVG" still gives an SVG, so the extension is matched without regard to
    // case.
    ASSERT_EQ(test::RunCliCaptured({"render", log, "-o", Out("g.SVG"), "--size", "600x300"}).status, 0);
    const test::SvgSummary svg = test::ReadSvg(Bytes(Out("g.SVG")));
    ASSERT_TRUE(svg.WellFormed);
    EXPECT_EQ(svg.ViewBox, "0 0 600 300");
    // The log row holds "CFenster"; the picture draws the comment as "Fenster", without its
    // leading kind letter C.
    EXPECT_TRUE(svg.Text.contains("Fenster"));

    ASSERT_EQ(
        test::RunCliCaptured({"render", log, "-o", Out("all.pdf"), "--picture", "all", "--shown", "all"})
            .status,
        0);
    EXPECT_EQ(test::PdfPageCount(Bytes(Out("all.pdf"))), 1);
    // 1500 pixels at 96 dpi come to 1500 * 72 / 96 = 1125 points, and 1000 pixels come to 750.
    EXPECT_EQ(test::PdfPageSize(Out("all.pdf")), "1125 x 750"); // 1500 x 1000 pixels at 96 dpi
    const QString text = test::PdfText(Out("all.pdf"));
    // On failure the whole extracted text is printed, so a missing label can be seen.
    EXPECT_TRUE(text.contains("Kanal1") && text.contains("Kanal2")) << text.toStdString();

    ASSERT_EQ(test::RunCliCaptured({"render", log, "-o", Out("h.svg"), "--picture", "histograms"}).status, 0);
    // Without --size, the histograms picture has a viewBox of 250 by 192.
    EXPECT_EQ(test::ReadSvg(Bytes(Out("h.svg"))).ViewBox, "0 0 250 192");
}

TEST_F(CliRender, OtherExtensionsAreAUsageError) {
    // Three cases are rejected: an unknown extension, no extension at all, and ".png" that is not
    // the last extension. Each must exit with 1 and write no file.
    for (const char* name : {"g.bmp", "g", "g.png.txt"}) {
        const test::CliResult r = test::RunCliCaptured({"render", log, "-o", Out(name)});
        EXPECT_EQ(r.status, 1) << name;
        EXPECT_THAT(r.err, ::testing::HasSubstr("-o must name a .png, .svg or .pdf file"));
        EXPECT_FALSE(FileExists(Out(name).toStdString()));
    }
}

// --scale chooses the viewer's Y-scale mode; auto stays the default, so scripts see no change.
TEST_F(CliRender, ScaleModes) {
    // Every render shows only samples 0 to 1 at 300x200, so the automatic and fitted tops depend
    // on just those two rows.
    auto render = [&](const char* name, QStringList options) {
        const QStringList args =
            QStringList{"render", log, "-o", Out(name), "--size", "300x200", "--from", "0", "--to", "1"} +
            options;
        return test::RunCliCaptured(args);
    };
    // Samples 0.5 and 1.5 (and 1.5, 2.5): fit gives 2 and 5, auto 10.
    ASSERT_EQ(render("plain.png", {}).status, 0);
    ASSERT_EQ(render("auto.png", {"--scale", "auto"}).status, 0);
    ASSERT_EQ(render("fit.png", {"--scale", "fit"}).status, 0);
    ASSERT_EQ(render("ten.png", {"--scale", "10"}).status, 0);
    ASSERT_EQ(render("top.png", {"--top", "10"}).status, 0);
    // The default output and "--scale auto" are identical byte for byte, so leaving out the option
    // changes nothing.
    EXPECT_EQ(Bytes(Out("auto.png")), Bytes(Out("plain.png")));
    EXPECT_EQ(Bytes(Out("ten.png")), Bytes(Out("top.png")));
    // Three files match: --scale 10, --top 10 and the default, because the automatic top for these
    // samples is 10.
    EXPECT_EQ(Bytes(Out("ten.png")), Bytes(Out("plain.png"))); // the automatic top is 10 here
    EXPECT_NE(Bytes(Out("fit.png")), Bytes(Out("plain.png")));

    // Each option set that must be refused is listed with its message. They cover zero, a negative
    // number, a fraction, wrong case ("Fit"), an empty value, and a number above the 32-bit int
    // range. A valid --scale together with --top is refused as well.
    const struct {
        QStringList options;
        const char* message;
    } wrong[] = {
        {{"--scale", "0"}, "--scale must be auto, fit or a whole number above 0"},
        {{"--scale", "-5"}, "--scale must be auto, fit or a whole number above 0"},
        {{"--scale", "1.5"}, "--scale must be auto, fit or a whole number above 0"},
        {{"--scale", "Fit"}, "--scale must be auto, fit or a whole number above 0"},
        {{"--scale", ""}, "--scale must be auto, fit or a whole number above 0"},
        {{"--scale", "99999999999"}, "--scale must be auto, fit or a whole number above 0"},
        {{"--scale", "fit", "--top", "10"}, "--scale and --top cannot be used together"},
    };
    // Each refused run targets the same name, wrong.png, and no successful run writes that name,
    // so any such file would have come from a rejected call.
    for (const auto& w : wrong) {
        const test::CliResult r = render("wrong.png", w.options);
        EXPECT_EQ(r.status, 1) << w.options.join(' ').toStdString();
        EXPECT_THAT(r.err, ::testing::HasSubstr(w.message));
        EXPECT_FALSE(FileExists(Out("wrong.png").toStdString()));
    }

    // The report takes the same option.
    EXPECT_EQ(test::RunCliCaptured({"report", log, "-o", Out("r.pdf"), "--scale", "fit"}).status, 0);
    const test::CliResult r = test::RunCliCaptured({"report", log, "-o", Out("bad.pdf"), "--scale", "x"});
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.err, ::testing::HasSubstr("--scale must be auto, fit or a whole number above 0"));
}

// Every axis says what it measures: each unit's pane its unit (µW/m² for uW/m^2), the time axis its
// date; on one axis, all the units.
TEST_F(CliRender, UnitAndDateLabels) {
    // This log adds a third unit letter, P, next to E and B.
    const QString three = test::WriteSampleLog(Out("three.txt"), 200, "EBP");
    ASSERT_EQ(test::RunCliCaptured({"render", three, "-o", Out("g.svg"), "--shown", "all"}).status, 0);
    const QString text = test::ReadSvg(Bytes(Out("g.svg"))).Text;
    // The escapes are the UTF-8 bytes of the micro sign and superscript two. The date is the
    // sample log's start date.
    for (const char* label : {"V/m", "nT", "\xC2\xB5W/m\xC2\xB2", "01.03.2012"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(label))) << label << " in " << text.toStdString();
    // The raw unit text from the log must not appear, only its converted form.
    EXPECT_FALSE(text.contains("uW/m^2"));

    ASSERT_EQ(test::RunCliCaptured({"render", three, "-o", Out("one.svg"), "--shown", "all", "--single-axis",
                                    "--date-format", "yyyy-mm-dd"})
                  .status,
              0);
    const QString one = test::ReadSvg(Bytes(Out("one.svg"))).Text;
    // On a single axis, the units are joined with ", " in channel order.
    EXPECT_TRUE(one.contains(QString::fromUtf8("V/m, nT, \xC2\xB5W/m\xC2\xB2"))) << one.toStdString();
    EXPECT_TRUE(one.contains("2012-03-01")) << one.toStdString();
}

} // namespace dz
