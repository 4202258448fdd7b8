// Files dropped on the start window, the viewer and a multi-point window open as they would from
// the command line; the drops are synthesized as the windowing system delivers them.
#include "app/StartWindow.h"
#include "base/AtomicFile.h"
#include "base/Language.h"
#include "gps/KmlExportDialog.h"
#include "gui/FilePaths.h"
#include "gui/ProgramState.h"
#include "gui/SaveQuestionDialog.h"
#include "support/EnvScope.h"
#include "support/ModalAnswer.h"
#include "support/SampleLog.h"
#include "support/TempDir.h"
#include "viewer/RecordingEdits.h"

#include <QApplication>
#include <QDropEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace dz {
namespace {

const std::string& kLog = test::kThreeRowLog;
const std::string kMpm = "BU;x;Flux;HF;\r\n0;0;1;2\r\n0;0;3;4\r\n";

// A drag that enters `target` and is dropped there; true when the window took it. The opening
// waits for the drop to return, so the event loop runs once more.
bool Drop(QWidget* target, const std::vector<std::string>& paths) {
    QMimeData data;
    QList<QUrl> urls;
    for (const std::string& p : paths) urls << UrlFromPath(p);
    data.setUrls(urls);
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    QApplication::processEvents();
    return drop.isAccepted();
}

class Drops : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.valid());
        log = tmp.file("log\xE9.txt"); // no valid UTF-8: the drop keeps its bytes
        mpm = tmp.file("room.4PM");
        WriteFileAtomic(log, kLog);
        WriteFileAtomic(mpm, kMpm);
    }
    test::TempDir tmp;
    test::EnvScope config{"XDG_CONFIG_HOME", tmp.file("config")};
    std::string log, mpm;
    StartWindow start;
};

TEST_F(Drops, OnTheStartWindow) {
    EXPECT_TRUE(Drop(&start, {mpm, log}));
    ASSERT_TRUE(start.Viewer);
    EXPECT_EQ(start.Viewer->Recording().FileName, log);
    ASSERT_EQ(start.MpmWindows().size(), 1u);
    EXPECT_EQ(start.MpmWindows()[0]->FileName, mpm);
    // What is no file gets the open dialog's message.
    QString shown;
    test::AnswerNextModal<QMessageBox>([&](QMessageBox& box) {
        shown = box.text();
        box.accept();
    });
    EXPECT_TRUE(Drop(&start, {tmp.path().string()}));
    EXPECT_EQ(shown, QString::fromStdString(Text(text::InvalidFile)));
    // A drag without files is not taken.
    QMimeData plain;
    plain.setText(QStringLiteral("log.txt"));
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &plain, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&start, &enter);
    EXPECT_FALSE(enter.isAccepted());
}

TEST_F(Drops, OnTheViewerAndOnAMultiPointWindow) {
    start.OpenFile(log);
    ViewerWindow* viewer = start.Viewer.get();
    // A multi-point file gets a window of its own, not the viewer's modal one.
    EXPECT_TRUE(Drop(viewer, {mpm}));
    ASSERT_EQ(start.MpmWindows().size(), 1u);
    MultiPointWindow* room = start.MpmWindows()[0];
    EXPECT_TRUE(room->isVisible());

    // A log dropped on the multi-point window replaces the viewer's, after the question.
    const std::string other = tmp.file("other.txt");
    WriteFileAtomic(other, kLog + "01.02.2010 12:00:03,000;1,100;2,000;\r\n");
    viewer->ApplyEdit(MakeTitleEdit({"unsaved"}));
    test::AnswerNextModal<SaveQuestionDialog>([](SaveQuestionDialog& q) { q.cancelButton->click(); });
    EXPECT_TRUE(Drop(room, {other}));
    EXPECT_EQ(viewer->Recording().FileName, log); // cancelled
    viewer->Undo();
    EXPECT_TRUE(Drop(room, {other}));
    EXPECT_EQ(viewer->Recording().FileName, other);
    EXPECT_EQ(viewer->Recording().SampleCount(), 4);
}

TEST_F(Drops, ATrackOnTheViewerGoesToTheKmlExport) {
    const std::string track = std::string(DIRIDEZ_TEST_DATA) + "/gpx/run_gpxtpx.gpx";
    start.OpenFile(log);
    bool asked = false;
    test::AnswerNextModal([&](QWidget* w) {
        asked = dynamic_cast<KmlExportDialog*>(w) != nullptr;
        static_cast<QDialog*>(w)->reject();
    });
    EXPECT_TRUE(Drop(start.Viewer.get(), {track}));
    EXPECT_TRUE(asked); // with that track chosen: no open dialog came first
    EXPECT_EQ(start.Viewer->Recording().FileName, log);
    // The same on a multi-point window while the viewer shows the recording.
    start.OpenFile(mpm);
    ASSERT_EQ(start.MpmWindows().size(), 1u);
    asked = false;
    test::AnswerNextModal([&](QWidget* w) {
        asked = dynamic_cast<KmlExportDialog*>(w) != nullptr;
        static_cast<QDialog*>(w)->reject();
    });
    EXPECT_TRUE(Drop(start.MpmWindows()[0], {track}));
    EXPECT_TRUE(asked);
    EXPECT_EQ(start.Viewer->Recording().FileName, log);
}

} // namespace
} // namespace dz
