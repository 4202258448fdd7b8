// The measurement report: its texts, the PDF the batch tool and File -> Report write (read back
// with pdftotext), and printing through the preview.
#include "base/FileReading.h"
#include "base/Language.h"
#include "recording/LogReader.h"
#include "recording/RecordingTestSupport.h"
#include "support/CliRun.h"
#include "support/LanguageScope.h"
#include "support/ModalAnswer.h"
#include "support/PictureChecks.h"
#include "support/SampleLog.h"
#include "support/TempDir.h"
#include "viewer/ReportContent.h"
#include "viewer/ViewerWindow.h"

#include <QAction>
#include <QFileDialog>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QScreen>
#include <QTest>
#include <QToolBar>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace dz;
using ::testing::HasSubstr;

namespace {

// Each test gets a 300-row log with a WAV file memo.wav beside it, the file that the audio-note
// row names.
class Report : public ::testing::Test {
protected:
    // 300 rows of two channels (E, B); comments at rows 20, 40 (two lines) and 250, an emptied one at
    // 30; an audio note at row 100.
    void SetUp() override {
        // 16000 samples of one value make a plain audio file for the note at row 100 to point at.
        test::PutFile(dir, "memo.wav", test::Wav8(std::vector<uint8_t>(16000, 100)));
        log = test::WriteSampleLog(QString::fromStdString(dir.file("night.txt")), 300, "EB",
                                   {{20, "CLampe an"},
                                    {30, "C"},
                                    {40, "c5A65696C6520310D0A5A65696C652032"},
                                    {100, "Amemo.wav"},
                                    {250, "CTür zu"}});
    }
    // Output paths inside the temporary folder, as QString for the command-line runner and the PDF
    // helpers.
    QString Out(const char* name) const { return QString::fromStdString(dir.file(name)); }
    test::TempDir dir;
    QString log;
};

} // namespace

TEST_F(Report, ContentOfTheViewInTheProgramsLanguage) {
    test::LanguageScope german{LangGerman};
    TRecording rec;
    // Loaded without a window, so the content is built straight from the recording.
    ASSERT_EQ(LoadLog(rec, log.toStdString()), LoadOutcome::Loaded);
    rec.Title = "Schlafzimmer";
    rec.ViewStart = 10;
    rec.ViewEnd = 200;
    rec.ChannelShown.fill(false);
    rec.ChannelShown[1] = true;
    // The third argument is the time printed as the creation time; passing the first sample's time
    // makes Made predictable.
    const ReportContent c = MakeReportContent(rec, FormatSettings::German(), rec.Times[0]);
    EXPECT_EQ(c.Heading, "Messbericht");
    EXPECT_EQ(c.Title, "Schlafzimmer");
    ASSERT_EQ(c.Facts.size(), 5u);
    EXPECT_EQ(c.Facts[0].Value, "night.txt");
    EXPECT_EQ(c.Facts[1].Label, "Beginn");
    // The view of rows 10 to 200 begins at 12:00:10 and ends at 12:03:20, with rows one second
    // apart. The count 191 is 200 - 10 + 1.
    EXPECT_EQ(c.Facts[1].Value, "01.03.2012 12:00:10");
    EXPECT_EQ(c.Facts[2].Value, "01.03.2012 12:03:20");
    EXPECT_EQ(c.Facts[4].Value, "191");
    ASSERT_EQ(c.Channels.size(), 1u); // only the shown channel
    EXPECT_EQ(c.Channels[0].Name, "Kanal2 [nT]");
    EXPECT_EQ(c.Channels[0].Rows[0].Label, "Minimum:");
    // Emptied comments and those outside the view are left out; line breaks are kept.
    ASSERT_EQ(c.Comments.size(), 2u);
    // Comments show only the time of day.
    EXPECT_EQ(c.Comments[0].Time, "12:00:20");
    EXPECT_EQ(c.Comments[0].Text, "Lampe an");
    EXPECT_EQ(c.Comments[1].Text, "Zeile 1\r\nZeile 2");
    ASSERT_EQ(c.Notes.size(), 1u);
    EXPECT_EQ(c.Notes[0].File, "memo.wav");
    // The note at row 100 starts 100 seconds after the first row.
    EXPECT_EQ(c.Notes[0].Start, "01.03.2012 12:01:40");
    EXPECT_EQ(c.Made, "Erstellt am 01.03.2012 12:00:00");
    EXPECT_EQ(PageNumberText(2, 5), "Seite 2 von 5");
}

TEST_F(Report, BatchToolWritesTheReportAsPdf) {
    const test::CliResult r = test::RunCliCaptured({"report", log, "-o", Out("r.pdf"), "--shown", "all"});
    ASSERT_EQ(r.status, 0) << r.err;
    // 595 x 842 points is the A4 page size.
    EXPECT_EQ(test::PdfPageSize(Out("r.pdf")), "595 x 842"); // A4
    const std::string text = test::PdfText(Out("r.pdf")).toStdString();
    for (const char* expected :
         {"Measurement report", "night.txt", "01.03.2012 12:00:00", "01.03.2012 12:04:59", "300",
          "Kanal1 [V/m]", "Kanal2 [nT]", "Minimum:", "95th percentile:", "Edges/h:", "6.50 V/m", "Lampe an",
          "Zeile 1", "Zeile 2", "Tür zu", "memo.wav", "Audio comments", "Page 1 of"})
        EXPECT_THAT(text, HasSubstr(expected));
    // Without a language option the batch tool writes English, so the German word for comment must
    // not appear.
    EXPECT_THAT(text, ::testing::Not(HasSubstr("Kommentar")));
}

TEST_F(Report, LanguageViewAndShownChannelsFollowTheOptions) {
    const test::CliResult r =
        test::RunCliCaptured({"report", log, "-o", Out("de.pdf"), "--lang", "de", "--decimal", ",", "--from",
                              "0", "--to", "30", "--shown", "1"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string text = test::PdfText(Out("de.pdf")).toStdString();
    for (const char* expected : {"Messbericht", "Kanal2 [nT]", "Mittelwert:", "Standardab.:",
                                 "95. Perzentil:", "Lampe an", "Seite 1 von 1", "Erstellt am", "keine"})
        EXPECT_THAT(text, HasSubstr(expected));
    // The option --decimal , shows up as a comma before the decimals of values in nT.
    EXPECT_THAT(text, HasSubstr(",50 nT")); // decimal comma
    EXPECT_THAT(text, ::testing::Not(HasSubstr("Kanal1")));
    // The view --from 0 --to 30 ends before row 250, so that comment is left out; --shown 1 keeps
    // only the second channel.
    EXPECT_THAT(text, ::testing::Not(HasSubstr("Tür zu"))); // outside the view
}

TEST_F(Report, ManyCommentsFlowOverNumberedPages) {
    std::map<int, QByteArray> remarks;
    // 119 comments, one every five rows from 5 to 595, fill at least three pages.
    for (int r = 5; r < 600; r += 5) remarks[r] = "CMesspunkt " + QByteArray::number(r);
    const QString many = test::WriteSampleLog(Out("many.txt"), 600, "EBE", remarks);
    ASSERT_EQ(test::RunCliCaptured({"report", many, "-o", Out("many.pdf"), "--shown", "all"}).status, 0);
    const QByteArray pdf = QByteArray::fromStdString(ReadFileBytes(Out("many.pdf").toStdString()));
    const int pages = test::PdfPageCount(pdf);
    ASSERT_GE(pages, 3);
    const std::string text = test::PdfText(Out("many.pdf")).toStdString();
    // Each page carries its own footer with the same total.
    for (int page = 1; page <= pages; ++page)
        EXPECT_THAT(text, HasSubstr("Page " + std::to_string(page) + " of " + std::to_string(pages)));
    EXPECT_THAT(text, HasSubstr("Messpunkt 595"));
}

// A right-to-left override in the title or a comment turns no letters around.
TEST_F(Report, DirectionOverridesFromTheLogAreNotObeyed) {
    // The comment's text begins with the override character, and a line appended below carries the
    // same character before the title.
    const QString path = test::WriteSampleLog(Out("rlo.txt"), 60, "E", {{20, "C\xE2\x80\xAEstressed"}});
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("#T\xE2\x80\xAE"
            "drawer\r\n");
    f.close();
    ASSERT_EQ(test::RunCliCaptured({"report", path, "-o", Out("rlo.pdf")}).status, 0);
    const std::string text = test::PdfText(Out("rlo.pdf")).toStdString();
    for (const char* shown : {"stressed", "drawer"}) EXPECT_THAT(text, HasSubstr(shown));
    // Obeying the override would draw each word reversed, so neither reversed form may appear.
    for (const char* turned : {"desserts", "reward"}) EXPECT_THAT(text, ::testing::Not(HasSubstr(turned)));
}

TEST_F(Report, BatchToolRefusals) {
    // Status 1 for bad arguments: a non-PDF output name, no output, a channel that does not exist,
    // or a reversed range. Status 2 for a log that cannot be read.
    const struct {
        QStringList args;
        int status;
    } cases[] = {
        {{"report", log, "-o", Out("r.png")}, 1},
        {{"report", log}, 1},
        {{"report", log, "-o", Out("r.pdf"), "--shown", "7"}, 1},
        {{"report", log, "-o", Out("r.pdf"), "--from", "20", "--to", "10"}, 1},
        {{"report", Out("missing.txt"), "-o", Out("r.pdf")}, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(test::RunCliCaptured(c.args).status, c.status) << c.args.join(' ').toStdString();
        // None of the refused runs leaves r.pdf behind.
        EXPECT_FALSE(FileExists(dir.file("r.pdf")));
    }
}

TEST_F(Report, FileMenuWritesAndPrintsTheReport) {
    test::LanguageScope english{LangEnglish};
    ViewerWindow form(nullptr, ViewerDelays::None());
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.LoadFile(log);
    EXPECT_EQ(form.Action("reportAction")->text(), "Report...");
    EXPECT_EQ(form.Action("printAction")->text(), "Print...");
    EXPECT_TRUE(form.Action("printAction")->isVisible());
    const QList<QAction*> items = form.Menu("fileMenu")->actions();
    // Print comes directly after Report in the File menu.
    EXPECT_EQ(items.indexOf(form.Action("reportAction")) + 1, items.indexOf(form.Action("printAction")));

    const std::string path = dir.file("chosen.pdf");
    test::AnswerNextModal<QFileDialog>([path](QFileDialog& d) {
        d.selectFile(QString::fromStdString(path));
        static_cast<QDialog&>(d).accept();
    });
    form.Action("reportAction")->trigger();
    const std::string text = test::PdfText(QString::fromStdString(path)).toStdString();
    EXPECT_THAT(text, HasSubstr("night.txt"));
    EXPECT_THAT(text, HasSubstr("Kanal1 [V/m]"));

    int previewPages = 0;
    int previewWidth = 0, toolbarWidth = 0;
    // The preview dialog is inspected and then rejected, so nothing is printed.
    test::AnswerNextModal<QPrintPreviewDialog>([&](QPrintPreviewDialog& d) {
        if (auto* preview = d.findChild<QPrintPreviewWidget*>()) previewPages = preview->pageCount();
        previewWidth = d.width();
        if (auto* bar = d.findChild<QToolBar*>()) toolbarWidth = bar->sizeHint().width();
        // The toolbar's wanted width is capped at the screen's available width, so the check asks
        // no more than the dialog can get on that screen.
        if (d.screen()) toolbarWidth = std::min(toolbarWidth, d.screen()->availableGeometry().width());
        d.reject();
    });
    form.Action("printAction")->trigger();
    EXPECT_GE(previewPages, 1);
    EXPECT_GT(toolbarWidth, 0);
    EXPECT_GE(previewWidth, toolbarWidth); // the whole toolbar, Print button included
}
