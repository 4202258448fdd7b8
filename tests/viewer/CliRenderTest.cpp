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

class CliRender : public ::testing::Test {
protected:
    test::TempDir dir;
    QString log =
        test::WriteSampleLog(QString::fromStdString(dir.file("night.txt")), 200, "EB", {{50, "CFenster"}});
    QString Out(const char* name) const { return QString::fromStdString(dir.file(name)); }
    QByteArray Bytes(const QString& path) const {
        return QByteArray::fromStdString(ReadFileBytes(path.toStdString()));
    }
};

} // namespace

TEST_F(CliRender, PngSvgAndPdfByTheExtension) {
    ASSERT_EQ(test::RunCliCaptured({"render", log, "-o", Out("g.png"), "--size", "600x300"}).status, 0);
    EXPECT_EQ(QImage(Out("g.png")).size(), QSize(600, 300));

    ASSERT_EQ(test::RunCliCaptured({"render", log, "-o", Out("g.SVG"), "--size", "600x300"}).status, 0);
    const test::SvgSummary svg = test::ReadSvg(Bytes(Out("g.SVG")));
    ASSERT_TRUE(svg.WellFormed);
    EXPECT_EQ(svg.ViewBox, "0 0 600 300");
    EXPECT_TRUE(svg.Text.contains("Fenster"));

    ASSERT_EQ(
        test::RunCliCaptured({"render", log, "-o", Out("all.pdf"), "--picture", "all", "--shown", "all"})
            .status,
        0);
    EXPECT_EQ(test::PdfPageCount(Bytes(Out("all.pdf"))), 1);
    EXPECT_EQ(test::PdfPageSize(Out("all.pdf")), "1125 x 750"); // 1500 x 1000 pixels at 96 dpi
    const QString text = test::PdfText(Out("all.pdf"));
    EXPECT_TRUE(text.contains("Kanal1") && text.contains("Kanal2")) << text.toStdString();

    ASSERT_EQ(test::RunCliCaptured({"render", log, "-o", Out("h.svg"), "--picture", "histograms"}).status, 0);
    EXPECT_EQ(test::ReadSvg(Bytes(Out("h.svg"))).ViewBox, "0 0 250 192");
}

TEST_F(CliRender, OtherExtensionsAreAUsageError) {
    for (const char* name : {"g.bmp", "g", "g.png.txt"}) {
        const test::CliResult r = test::RunCliCaptured({"render", log, "-o", Out(name)});
        EXPECT_EQ(r.status, 1) << name;
        EXPECT_THAT(r.err, ::testing::HasSubstr("-o must name a .png, .svg or .pdf file"));
        EXPECT_FALSE(FileExists(Out(name).toStdString()));
    }
}

} // namespace dz
