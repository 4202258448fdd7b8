// File -> Export: the clipboard's pictures as PNG, SVG or PDF files, chosen by the file type, and
// the values of the view as CSV.
#include "base/AtomicFile.h"
#include "base/FileReading.h"
#include "export/CsvOptionsDialog.h"
#include "support/LanguageScope.h"
#include "support/ModalAnswer.h"
#include "support/PictureChecks.h"
#include "support/SampleLog.h"
#include "support/TempDir.h"
#include "viewer/GraphWidget.h"
#include "viewer/ViewerChannels.h"
#include "viewer/ViewerWindow.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

using namespace dz;
using dz::test::AnswerNextModal;

namespace {

// Chooses `path` in the picture file dialog.
void ChooseFile(const std::string& path) {
    // The answer fires when the next file dialog opens, so ChooseFile has to be called before the
    // action that opens it.
    AnswerNextModal<QFileDialog>([path](QFileDialog& d) {
        d.selectFile(QString::fromStdString(path));
        static_cast<QDialog&>(d).accept();
    });
}

// The written file byte for byte, as the SVG and PDF checks take it.
QByteArray Bytes(const std::string& path) {
    return QByteArray::fromStdString(ReadFileBytes(path));
}

// Each test starts with a shown window of a fixed size and a 300-row log with a comment at row 20.
// Both channels are shown and painting is flushed, so the pictures have a stable size and content.
class PictureExport : public ::testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<ViewerWindow>(nullptr, ViewerDelays::None());
        form->resize(1100, 650);
        form->show();
        // Waiting until the window is exposed lets the widget sizes settle before any picture is
        // drawn from them.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        const QString log =
            test::WriteSampleLog(QString::fromStdString(dir.file("night.txt")), 300, "EB", {{20, "CLampe"}});
        form->LoadFile(log);
        form->Channels().SetShown(1, true); // two channels shown
        form->FlushRepaint();
    }
    void TearDown() override { form.reset(); }
    test::LanguageScope english{LangEnglish};
    test::TempDir dir;
    std::unique_ptr<ViewerWindow> form;
};

} // namespace

TEST_F(PictureExport, FileMenuOffersThePicturesAndTheValues) {
    ASSERT_NE(form->Menu("exportMenu"), nullptr);
    EXPECT_EQ(form->Menu("exportMenu")->title(), "Export");
    const QList<QAction*> items = form->Menu("exportMenu")->actions();
    // The menu holds three picture entries, a separator and the values entry, in that order.
    ASSERT_EQ(items.size(), 5);
    EXPECT_EQ(items.mid(0, 3),
              (QList<QAction*>{form->Action("exportGraphAction"), form->Action("exportAllAction"),
                               form->Action("exportHistogramsAction")}));
    EXPECT_TRUE(items[3]->isSeparator());
    EXPECT_EQ(items[4], form->Action("exportValuesAction"));
    EXPECT_EQ(form->Action("exportValuesAction")->text(), "Values of the view as CSV...");
    EXPECT_EQ(form->Action("exportGraphAction")->text(), "Graph as picture...");
    // Export is a submenu of File, found through its menu action.
    EXPECT_TRUE(form->Menu("fileMenu")->actions().contains(form->Menu("exportMenu")->menuAction()));
}

TEST_F(PictureExport, GraphAsPngIsTheClipboardPicture) {
    const std::string path = dir.file("graph.png");
    ChooseFile(path);
    form->Action("exportGraphAction")->trigger();
    // Copying afterwards puts the same graph on the clipboard. Both images are converted to RGB32
    // before comparing, so only their pixels are compared.
    form->Action("copyGraphAction")->trigger();
    const QImage written(QString::fromStdString(path));
    const QImage copied = QGuiApplication::clipboard()->image();
    ASSERT_FALSE(written.isNull());
    ASSERT_EQ(written.size(), copied.size());
    EXPECT_EQ(written.convertToFormat(QImage::Format_RGB32), copied.convertToFormat(QImage::Format_RGB32));
}

TEST_F(PictureExport, VectorPicturesByTheFileType) {
    // The graph as SVG: the graph's size, curves as paths, the comment as text.
    std::string path = dir.file("graph.svg");
    ChooseFile(path);
    form->Action("exportGraphAction")->trigger();
    test::SvgSummary svg = test::ReadSvg(Bytes(path));
    ASSERT_TRUE(svg.WellFormed);
    // The SVG keeps the graph widget's pixel size as its view box.
    EXPECT_EQ(svg.ViewBox, QString("0 0 %1 %2").arg(form->Graph()->width()).arg(form->Graph()->height()));
    EXPECT_GT(svg.Elements["polyline"] + svg.Elements["path"], 0);
    // The text of the comment at row 20 appears in the SVG as text.
    EXPECT_TRUE(svg.Text.contains("Lampe"));

    // Copy all as SVG: 1500 x 1000 with the statistics texts.
    path = dir.file("all.svg");
    ChooseFile(path);
    form->Action("exportAllAction")->trigger();
    svg = test::ReadSvg(Bytes(path));
    ASSERT_TRUE(svg.WellFormed);
    EXPECT_EQ(svg.ViewBox, "0 0 1500 1000");
    EXPECT_TRUE(svg.Text.contains("Kanal2"));
    EXPECT_TRUE(svg.Text.contains("Maximum:"));

    // The histograms as PDF: one page as large as the picture (192 pixels a channel at 96 dpi).
    path = dir.file("histograms.pdf");
    ChooseFile(path);
    form->Action("exportHistogramsAction")->trigger();
    const QByteArray pdf = Bytes(path);
    EXPECT_EQ(test::PdfPageCount(pdf), 1);
    const QStringList size = test::PdfPageSize(QString::fromStdString(path)).split(" x ");
    ASSERT_EQ(size.size(), 2);
    // At 96 dpi one pixel is 0.75 point. The width therefore matches the tree panel's width, and
    // the height of 288 points is 384 pixels, that is, two channels of 192.
    EXPECT_NEAR(size[0].toDouble(), form->TreePanel()->width() * 0.75, 1.0); // whole points
    EXPECT_EQ(size[1], "288");
    EXPECT_TRUE(test::PdfText(QString::fromStdString(path)).contains("Kanal1"));
}

TEST_F(PictureExport, NameWithoutExtensionTakesTheChosenTypeAndOthersAreRefused) {
    AnswerNextModal<QFileDialog>([this](QFileDialog& d) {
        // selectNameFilter alone does not emit the signal, so it is emitted by hand before the
        // name without an extension is chosen.
        d.selectNameFilter("SVG (*.svg)");
        emit d.filterSelected("SVG (*.svg)"); // as the dialog does when the user picks the type
        d.selectFile(QString::fromStdString(dir.file("plain")));
        static_cast<QDialog&>(d).accept();
    });
    form->Action("exportGraphAction")->trigger();
    // The name plain, given without an extension, gains .svg from the chosen type.
    EXPECT_TRUE(test::ReadSvg(Bytes(dir.file("plain.svg"))).WellFormed);

    QString said;
    AnswerNextModal<QFileDialog>([this, &said](QFileDialog& d) {
        d.selectFile(QString::fromStdString(dir.file("graph.bmp")));
        // The message box's answer is arranged inside the file dialog's handler, so it answers the
        // box that appears after the dialog is accepted.
        AnswerNextModal<QMessageBox>([&said](QMessageBox& box) {
            said = box.text();
            box.accept();
        });
        static_cast<QDialog&>(d).accept();
    });
    form->Action("exportGraphAction")->trigger();
    // The refusal names the extension in quotes, and no file is written.
    EXPECT_TRUE(said.contains("\"bmp\"")) << said.toStdString();
    EXPECT_FALSE(FileExists(dir.file("graph.bmp")));
}

TEST_F(PictureExport, ValuesOfTheViewAsCsvWithTheChosenSeparatorAndMark) {
    // German settings and a view of rows 10 to 12 give three rows; the dialog's choices then set
    // the separator and the decimal mark.
    form->SetFormatSettings(FormatSettings::German());
    form->SetView({10, 12});
    const std::string path = dir.file("values.csv");
    AnswerNextModal<CsvOptionsDialog>([path](CsvOptionsDialog& d) {
        d.separatorGroup->button(2)->click(); // tab
        d.decimalGroup->button(0)->click();   // comma
        d.shownOnlyBox->setChecked(false);
        // Arranged inside the options dialog's handler, so the answer goes to the file dialog that
        // opens after the options are accepted.
        ChooseFile(path);
        d.accept();
    });
    form->Action("exportValuesAction")->trigger();
    // The expected bytes: a leading byte order mark, then quoted header and dates, tab separators,
    // a decimal comma and CRLF line ends. Both channels appear because the shown-only box was
    // cleared.
    EXPECT_EQ(ReadFileBytes(path), "\xEF\xBB\xBF\"Date Time\"\t\"Kanal1 [V/m]\"\t\"Kanal2 [nT]\"\r\n"
                                   "\"01.03.2012 12:00:10\"\t3,5\t4,5\r\n"
                                   "\"01.03.2012 12:00:11\"\t4,5\t5,5\r\n"
                                   "\"01.03.2012 12:00:12\"\t5,5\t6,5\r\n");
    // The choices are there again next time.
    AnswerNextModal<CsvOptionsDialog>([](CsvOptionsDialog& d) {
        EXPECT_EQ(d.Options().Separator, '\t');
        EXPECT_EQ(d.Options().DecimalMark, ',');
        EXPECT_FALSE(d.Options().ShownOnly);
        d.reject();
    });
    // This second run only checks the stored options and then rejects the dialog.
    form->Action("exportValuesAction")->trigger();
}

TEST_F(PictureExport, ProposedNamesKeepTheBytesOfTheLogsName) {
    // A Latin-1 name from an old memory card: no valid UTF-8, so the dialog only sees it as text.
    const std::string latin1 = dir.file("nacht\xE9.txt");
    // Copies the fixture's log under a name whose bytes are not valid UTF-8.
    WriteFileAtomic(latin1, ReadFileBytes(dir.file("night.txt")));
    form->LoadFile(latin1);
    // Accepting the proposal unchanged checks the name the window proposes, not a chosen path.
    const auto acceptProposal = [] {
        AnswerNextModal<QFileDialog>([](QFileDialog& d) { static_cast<QDialog&>(d).accept(); });
    };
    acceptProposal();
    form->Action("exportGraphAction")->trigger();
    acceptProposal();
    form->Action("reportAction")->trigger();
    std::vector<std::string> written;
    // Files are matched by byte prefix, so a proposed name that lost or altered the name's bytes
    // would not be counted.
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        if (e.path().filename().string().starts_with("nacht\xE9-"))
            written.push_back(e.path().filename().string());
    std::sort(written.begin(), written.end());
    ASSERT_EQ(written.size(), 2u);
    // The graph's extension follows the dialog's default type, so only its prefix is checked; the
    // report is written as PDF.
    EXPECT_TRUE(written[0].starts_with("nacht\xE9-graph.")) << written[0];
    EXPECT_EQ(written[1], "nacht\xE9-report.pdf");
}
