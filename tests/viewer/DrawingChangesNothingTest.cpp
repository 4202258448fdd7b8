// Drawing changes nothing: the clipboard pictures and the batch tool's pictures leave every byte of
// the recording as it was, also where a paint would find other boxes and another statistics range
// than the last screen paint left.
#include "analysis/Stats.h"
#include "base/FileReading.h"
#include "cli/CliRecording.h"
#include "gui/GuiSupport.h"
#include "recording/LogWriter.h"
#include "recording/RecordingTestSupport.h" // Wav8, PutFile
#include "support/LanguageScope.h"
#include "viewer/ViewerPictures.h"
#include "viewer/ViewerWindow.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QTest>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using namespace dz;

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

// Everything of a recording: the log as saved, and all the saved text leaves out (statistics with
// their parameters, label and note boxes, colours, shown flags), numbers to the last bit.
std::string Dump(const TRecording& rec) {
    std::ostringstream out;
    out << std::hexfloat;
    test::TempDir dir;
    if (SaveLog(rec, dir.file("dump.txt")) == SaveOutcome::Saved) out << ReadFileBytes(dir.file("dump.txt"));
    out << "\nview " << rec.ViewStart << ' ' << rec.ViewEnd << " selected " << rec.SelectedChannel << " peak "
        << rec.PeakMode << " modified " << rec.Modified << " title " << rec.Title << '\n';
    for (bool shown : rec.ChannelShown) out << shown;
    for (const auto& c : rec.Channels) {
        const TChannelStatParams& p = c->StatParams;
        const TChannelStats& s = c->Stats;
        out << "\nchannel " << c->Name << ' ' << c->UnitCode << ' ' << c->Color << " ok " << c->StatsOK
            << " params " << p.FromIndex << ' ' << p.ToIndex << ' ' << p.Columns << ' ' << p.KritWert << ' '
            << p.KritArt << " computed " << s.Computed.FromIndex << ' ' << s.Computed.ToIndex << ' '
            << s.Computed.Columns << ' ' << s.Computed.KritWert << ' ' << s.Computed.KritArt << " stats "
            << s.Min << ' ' << s.Max << ' ' << s.Mean << ' ' << s.StdDev << ' ' << s.P95 << ' ' << s.BinWidth
            << ' ' << s.EdgesPerHour << ' ' << s.PeakMean << ' ' << c->SampleInterval << " histogram";
        for (int32_t h : s.Histo) out << ' ' << h;
        out << " edges ";
        for (uint8_t e : s.EdgeMarks) out << int(e);
        out << " values " << c->Values.size() << ' ' << c->Invalid.size() << " children "
            << c->Children.size();
    }
    for (const auto& cm : rec.Comments)
        out << "\ncomment " << cm.Index << ' ' << cm.Text << " box " << cm.Box.Left << ',' << cm.Box.Top
            << ',' << cm.Box.Right << ',' << cm.Box.Bottom;
    for (const auto& n : rec.AudioNotes)
        if (n)
            out << "\nnote " << n->FileName << ' ' << n->Index << ' ' << n->StartTime << ' ' << n->EndTime
                << " box " << n->Box.Left << ',' << n->Box.Top << ',' << n->Box.Right << ',' << n->Box.Bottom;
    return out.str();
}

// The lines that differ between two dumps (a whole dump is too long to read in a failure).
std::string Changes(const std::string& before, const std::string& after) {
    std::istringstream a(before), b(after);
    std::string changes, la, lb;
    while (true) {
        const bool moreA = static_cast<bool>(std::getline(a, la)),
                   moreB = static_cast<bool>(std::getline(b, lb));
        if (!moreA && !moreB) return changes;
        if (!moreA || !moreB || la != lb)
            changes += "- " + (moreA ? la : "") + "\n+ " + (moreB ? lb : "") + "\n";
    }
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
    form.CommandLineFiles.clear();
    form.resize(1200, 700);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.LoadFile(QString::fromStdString(WriteLog(dir, 200)));
    form.FlushRepaint();
    ASSERT_NE(form.Rec.AudioNotes.at(0)->Box, TRect{});
    // Scrolled past the note, the repaint still to come: the screen keeps the boxes and the
    // statistics range of the last paint until that repaint.
    form.Rec.ViewStart = 100;
    form.Rec.ViewEnd = 199;
    const std::string before = Dump(form.Rec);
    // (Copying the histograms computes the statistics of every channel first: a command of its
    // own, not a picture.)
    for (QAction* copy : {form.copyAllAction, form.copyGraphAction}) {
        QGuiApplication::clipboard()->clear();
        copy->trigger();
        EXPECT_TRUE(HasInk(QGuiApplication::clipboard()->image())) << copy->objectName().toStdString();
        EXPECT_EQ(Changes(before, Dump(form.Rec)), "") << copy->objectName().toStdString();
    }
    form.Rec.Modified = false;
}
