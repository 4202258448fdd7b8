// Picture files: the type by the extension, and the three encodings of one drawing.
#include "export/PictureFile.h"
#include "support/PictureChecks.h"
#include "support/TempDir.h"

#include <QFont>
#include <QPainter>
#include <gtest/gtest.h>

using namespace dz;

TEST(PictureFormat, FollowsTheExtensionInAnyCase) {
    const struct {
        const char* path;
        std::optional<PictureFormat> format;
    } cases[] = {
        {"graph.png", PictureFormat::Png},  {"/a/b/Graph.SVG", PictureFormat::Svg},
        {"report.Pdf", PictureFormat::Pdf}, {"x.tar.pdf", PictureFormat::Pdf},
        {"graph.bmp", std::nullopt},        {"graph", std::nullopt},
        {"folder.png/graph", std::nullopt}, {"graph.png.txt", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(PictureFormatOf(c.path), c.format) << c.path;
}

namespace {

// A black bar at the left and a word in a 9 pt font.
void PaintSample(QPainter& p) {
    p.fillRect(QRect(0, 0, 20, 60), Qt::black);
    QFont f = p.font();
    f.setPointSize(9);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(30, 30, QStringLiteral("Probe"));
}

} // namespace

TEST(PictureFile, PngIsTheDrawingOnWhite) {
    const QImage img =
        QImage::fromData(EncodePicture(PictureFormat::Png, QSize(120, 60), PaintSample), "PNG");
    ASSERT_EQ(img.size(), QSize(120, 60));
    EXPECT_EQ(img.pixelColor(5, 5), QColor(Qt::black));
    EXPECT_EQ(img.pixelColor(115, 55), QColor(Qt::white));
}

TEST(PictureFile, SvgIsAVectorPictureOfThePixelSizeWithTextsAsInThePng) {
    const QByteArray svg = EncodePicture(PictureFormat::Svg, QSize(120, 60), PaintSample, "Sample");
    const test::SvgSummary s = test::ReadSvg(svg);
    ASSERT_TRUE(s.WellFormed);
    EXPECT_EQ(s.ViewBox, "0 0 120 60");
    EXPECT_GE(s.Elements.at("text"), 1);
    EXPECT_TRUE(s.Text.contains("Probe"));
    EXPECT_TRUE(s.Text.contains("Sample")); // the title
    // A 9 pt font is as many units high as it is pixels high in an image.
    QImage image(1, 1, QImage::Format_RGB32);
    QFont f;
    f.setPointSize(9);
    QPainter p(&image);
    p.setFont(f);
    const int px = p.fontInfo().pixelSize();
    EXPECT_TRUE(svg.contains(QStringLiteral("font-size=\"%1\"").arg(px).toUtf8())) << px;
}

TEST(PictureFile, PdfHasOnePageOfThePictureSize) {
    test::TempDir dir;
    const QByteArray pdf = EncodePicture(PictureFormat::Pdf, QSize(960, 480), PaintSample);
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_EQ(test::PdfPageCount(pdf), 1);
    const std::string path = dir.file("p.pdf");
    WriteBytes(path, pdf);
    // 960 x 480 pixels at 96 dpi: 10 x 5 inches.
    EXPECT_EQ(test::PdfPageSize(QString::fromStdString(path)), "720 x 360");
    EXPECT_TRUE(test::PdfText(QString::fromStdString(path)).contains("Probe"));
}

// Texts from files reach the SVG as they are drawn; whatever they hold, the file is well-formed XML
// and keeps their other letters.
TEST(PictureFile, SvgStaysWellFormedWhateverTheTextsHold) {
    const QString hostile = QString::fromUtf8("a\x01"
                                              "b\x1F"
                                              "c\xEF\xBF\xBE"
                                              "d\xEF\xBF\xBF"
                                              "e") +
                            QChar(0) + QChar(0xD800) + QStringLiteral("f<&>\"g");
    const QByteArray svg = EncodePicture(
        PictureFormat::Svg, QSize(200, 60),
        [&](QPainter& p) {
            p.setPen(Qt::black);
            p.drawText(10, 30, hostile);
        },
        hostile);
    const test::SvgSummary s = test::ReadSvg(svg);
    ASSERT_TRUE(s.WellFormed) << svg.toStdString();
    EXPECT_TRUE(s.Text.contains(QStringLiteral("abcde"))) << s.Text.toStdString();
    EXPECT_TRUE(s.Text.contains(QStringLiteral("f<&>\"g"))) << s.Text.toStdString();
}
