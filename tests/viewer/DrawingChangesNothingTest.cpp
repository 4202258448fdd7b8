// Drawing changes nothing: the clipboard pictures and the batch tool's pictures leave every byte of
// the recording as it was, also where a paint would find other boxes and another statistics range
// than the last screen paint left.
#include "analysis/Stats.h"
#include "base/FileReading.h"
#include "cli/CliRecording.h"
#include "gui/GuiSupport.h"
#include "recording/RecordingTestSupport.h" // Wav8, PutFile
#include "support/LanguageScope.h"
#include "support/RecordingDump.h"
#include "viewer/ViewerPictures.h"
#include "viewer/ViewerWindow.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QTest>
#include <cstdio>
#include <gtest/gtest.h>

using namespace dz;
using dz::test::Changes;
using dz::test::Dump;

namespace {

// A log of `rows` samples one second apart with an E, a B and a second E channel, the audio note
// note.wav at row 20 and comments at rows 40 and 150, and its note file beside it.
std::string WriteLog(const test::TempDir& dir, int rows) {
    test::PutFile(dir, "note.wav", test::Wav8(std::vector<uint8_t>(16000, 100), 8000));
    std::string text = "EBEr Date;Kanal1;Kanal2;Kanal3;User\r\n";
    for (int r = 0; r < rows; ++r) {
        char time[32];
        std::snprintf(time, sizeof time, "01.03.2012 12:%02d:%02d,000;", r / 60, r % 60);
        text += time;
        for (int c = 0; c < 3; ++c) text += std::to_string(r % 7 + c) + ",500;";
        text += r == 20 ? "Anote.wav" : r == 40 ? "CHier" : r == 150 ? "CDort" : "";
        text += "\r\n";
    }
    text += "#TRoom 3\r\n";
    return test::PutFile(dir, "log.txt", text);
}

bool HasInk(const QImage& img) {
    for (int y = 0; y < img.height(); y += 3)
        for (int x = 0; x < img.width(); x += 3)
            if (img.pixelColor(x, y).lightness() < 128) return true;
    return false;
}

} // namespace

TEST(DrawingChangesNothing, BatchToolPictures) {
    test::TempDir dir;
    auto rec = cli::OpenLogAsViewer(WriteLog(dir, 200));
    ASSERT_EQ(rec->Comments.size(), 2u);
    ASSERT_EQ(rec->AudioNotes.size(), 1u);
    rec->ChannelShown[2] = true;
    makestats(*rec, false, 900);
    // Boxes of an earlier screen paint, and a view the statistics were not computed for: a paint
    // that wrote into the recording would change both.
    rec->Comments[0].Box = TRect{1, 2, 3, 4};
    rec->AudioNotes[0]->Box = TRect{5, 6, 7, 8};
    rec->ViewStart = 100;
    rec->ViewEnd = 180;
    const std::string before = Dump(*rec);

    PictureContext pc;
    pc.Edges = true;
    pc.Fs = FormatSettings::German();
    pc.Font = QGuiApplication::font();
    for (bool screenLook : {true, false}) EXPECT_TRUE(HasInk(RenderGraph(*rec, pc, 900, 500, screenLook)));
    EXPECT_TRUE(HasInk(RenderCopyAll(*rec, pc, 250, 1182)));
    EXPECT_TRUE(HasInk(RenderCopyHistograms(*rec, pc, 250)));
    EXPECT_EQ(Changes(before, Dump(*rec)), "");
}

TEST(DrawingChangesNothing, ClipboardPicturesOfTheViewer) {
    test::LanguageScope english(LangEnglish);
    test::TempDir dir;
    ViewerWindow form(nullptr, ViewerDelays::None());
    form.resize(1200, 700);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.LoadFile(QString::fromStdString(WriteLog(dir, 200)));
    form.FlushRepaint();
    ASSERT_NE(form.Recording().AudioNotes.at(0)->Box, TRect{});
    // Scrolled past the note, the repaint still to come: the screen keeps the boxes and the
    // statistics range of the last paint until that repaint.
    form.SetView({100, 199});
    const std::string before = Dump(form.Recording());
    // (Copying the histograms computes the statistics of every channel first: a command of its
    // own, not a picture.)
    for (QAction* copy : {form.Action("copyAllAction"), form.Action("copyGraphAction")}) {
        QGuiApplication::clipboard()->clear();
        copy->trigger();
        EXPECT_TRUE(HasInk(QGuiApplication::clipboard()->image())) << copy->objectName().toStdString();
        EXPECT_EQ(Changes(before, Dump(form.Recording())), "") << copy->objectName().toStdString();
    }
}
