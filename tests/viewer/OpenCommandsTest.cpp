// File → Recent files, Reload (F5) and the bar that offers to read a changed file again.
#include "base/AtomicFile.h"
#include "base/FileReading.h"
#include "base/Language.h"
#include "gui/ProgramState.h"
#include "gui/SaveQuestionDialog.h"
#include "support/EnvScope.h"
#include "support/LanguageScope.h"
#include "support/ModalAnswer.h"
#include "support/TempDir.h"
#include "viewer/RecordingEdits.h"
#include "viewer/ViewerFiles.h"
#include "viewer/ViewerWindow.h"

#include <QAction>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace dz {
namespace {

// Builds a log text with a header line and `rows` sample rows one second apart. The seconds are
// the row number itself, zero-padded, so Log(3) has rows at 12:00:00, 12:00:01 and 12:00:02. Only
// counts below 60 keep valid times, and the tests use at most 8.
std::string Log(int rows) {
    std::string text = "EBr Date;E-Feld;B-Feld;User\r\n";
    for (int r = 0; r < rows; ++r)
        text += "01.02.2010 12:00:" + std::string(r < 10 ? "0" : "") + std::to_string(r) +
                ",000;1,000;2,000;\r\n";
    return text;
}

class OpenCommands : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.valid());
        viewer = std::make_unique<ViewerWindow>(nullptr, ViewerDelays::None());
    }
    void TearDown() override { viewer.reset(); }
    // Goes through WriteFileAtomic and returns the full path, ready for LoadFile and for the later
    // comparisons with FileName.
    std::string Write(const std::string& name, int rows) {
        WriteFileAtomic(tmp.file(name), Log(rows));
        return tmp.file(name);
    }
    test::LanguageScope english{LangEnglish};
    test::TempDir tmp;
    // Points the configuration home into the temporary folder, so the settings the window reads
    // and writes during a test come from there.
    test::EnvScope config{"XDG_CONFIG_HOME", tmp.file("config")};
    // Declared last, so it is destroyed before the scopes above. TearDown also resets it
    // explicitly, so the window lives only while English and the temporary configuration are in
    // force.
    std::unique_ptr<ViewerWindow> viewer;
};

TEST_F(OpenCommands, RecentFilesAreKeptBetweenRunsAndVanishedOnesLeave) {
    const std::string a = Write("a.txt", 3), b = Write("b\xE9.txt", 4);
    // Opening the File menu refreshes the recent list; with nothing loaded yet the submenu stays
    // disabled.
    emit viewer->Menu("fileMenu")->aboutToShow();
    EXPECT_FALSE(viewer->Menu("recentMenu")->isEnabled());
    viewer->LoadFile(a);
    viewer->LoadFile(b);
    // Loading a again moves it to the front without adding a second entry, which gives {a, b}.
    viewer->LoadFile(a);
    EXPECT_EQ(RecentFileList().Paths(), (std::vector<std::string>{a, b}));
    emit viewer->Menu("fileMenu")->aboutToShow(); // the list as the File menu opens
    EXPECT_TRUE(viewer->Menu("recentMenu")->isEnabled());
    ASSERT_EQ(viewer->Menu("recentMenu")->actions().size(), 2);
    // The entry text is a numbered accelerator plus the path. The byte in b's name that is not
    // valid UTF-8 shows as a literal backslash escape rather than being dropped.
    EXPECT_EQ(viewer->Menu("recentMenu")->actions()[1]->text(),
              "&2  " + QString::fromStdString(tmp.file("b")) + "\\xE9.txt");

    // The second entry is b, so triggering it loads b.
    viewer->Menu("recentMenu")->actions()[1]->trigger();
    EXPECT_EQ(viewer->Recording().FileName, b);

    // a is deleted from disk before it is opened again through the recent list.
    std::remove(a.c_str());
    QString shown;
    test::AnswerNextModal<QMessageBox>([&](QMessageBox& box) {
        shown = box.text();
        box.accept();
    });
    // The box is answered by the handler arranged above. The loaded recording stays b, and a
    // leaves both the list and the menu.
    viewer->Files().OpenRecentFile(a);
    EXPECT_EQ(shown, QString::fromStdString(a) + " no longer exists and was removed from the list.");
    EXPECT_EQ(viewer->Recording().FileName, b);
    EXPECT_EQ(RecentFileList().Paths(), (std::vector<std::string>{b}));
    EXPECT_EQ(viewer->Menu("recentMenu")->actions().size(), 1);
}

TEST_F(OpenCommands, ReloadAsksFirstAndReadsTheFileAgain) {
    const std::string a = Write("a.txt", 3);
    viewer->LoadFile(a);
    // An unsaved edit makes Reload ask first; cancelling keeps the edit and the three rows.
    viewer->ApplyEdit(MakeTitleEdit({"unsaved"}));
    test::AnswerNextModal<SaveQuestionDialog>([](SaveQuestionDialog& q) { q.cancelButton->click(); });
    viewer->Action("reloadAction")->trigger();
    EXPECT_TRUE(viewer->Recording().Modified);
    // With the edit undone, no answer is arranged, and the next Reload reads the five rows written
    // in the meantime.
    viewer->Undo();
    Write("a.txt", 5);
    EXPECT_EQ(viewer->Action("reloadAction")->shortcut(), QKeySequence(Qt::Key_F5));
    viewer->Action("reloadAction")->trigger();
    EXPECT_EQ(viewer->Recording().SampleCount(), 5);
}

// Unsaved edits of a file that grew on disk: every way of saving or reloading says so, and
// nothing writes over the file's new rows unasked.
TEST_F(OpenCommands, EditsOfAFileChangedOnDiskAreNeverSavedOverIt) {
    const std::string a = Write("a.txt", 3);
    // `then` arranges the answer to the window the button opens: only once the question is up, since
    // every pending answer goes to the next modal window.
    const auto clickIn = [](const char* button, std::function<void()> then = {}) {
        test::AnswerNextModal<QMessageBox>([button, then](QMessageBox& box) {
            EXPECT_EQ(box.objectName(), "changedFileQuestion");
            EXPECT_TRUE(box.text().startsWith("The file has changed on disk")) << box.text().toStdString();
            if (then) then();
            // The button is found by its object name, the names the calls below pass.
            box.findChild<QPushButton*>(QString::fromLatin1(button))->click();
        });
    };
    viewer->LoadFile(a);
    viewer->ApplyEdit(MakeTitleEdit({"mine"}));
    Write("a.txt", 6); // the device went on logging

    // Cancelling keeps the three loaded rows, so Reload reads nothing.
    clickIn("cancelButton"); // F5
    viewer->Action("reloadAction")->trigger();
    EXPECT_EQ(viewer->Recording().SampleCount(), 3);
    // The answer is arranged before SaveRecording, which raises the question itself. False means
    // nothing was written, so the file still holds its six rows.
    clickIn("cancelButton"); // Ctrl+S
    EXPECT_FALSE(viewer->Files().SaveRecording());
    EXPECT_EQ(ReadFileBytes(a), Log(6));

    // Save my version as...: the device's file stays as it is.
    const std::string mine = tmp.file("mine.txt");
    // The file dialog's answer is arranged inside the question's handler, so it goes to the dialog
    // the button opens and not to the question itself.
    clickIn("saveMyVersionAsButton", [&] {
        test::AnswerNextModal<QFileDialog>([&](QFileDialog& d) {
            d.selectFile(QString::fromStdString(mine));
            static_cast<QDialog&>(d).accept();
        });
    });
    viewer->Action("saveAction")->trigger();
    EXPECT_EQ(ReadFileBytes(a), Log(6));
    EXPECT_TRUE(FileExists(mine));
    // After saving elsewhere, the recording belongs to mine.txt and counts as saved.
    EXPECT_EQ(viewer->Recording().FileName, mine);
    EXPECT_FALSE(viewer->Recording().Modified);

    // Discard my edits and reload: the file's rows, without the edit.
    viewer->LoadFile(a);
    viewer->ApplyEdit(MakeTitleEdit({"again"}));
    Write("a.txt", 8);
    // Discarding reads the eight rows now on disk and clears the unsaved state.
    clickIn("discardAndReloadButton");
    viewer->Action("reloadAction")->trigger();
    EXPECT_EQ(viewer->Recording().SampleCount(), 8);
    EXPECT_FALSE(viewer->Recording().Modified);
}

TEST_F(OpenCommands, SaveAsAsksBeforeReplacingAFile) {
    const std::string a = Write("a.txt", 3);
    const std::string other = Write("other.txt", 4);
    viewer->LoadFile(a);
    QFileDialog* seen = nullptr;
    test::AnswerNextModal<QFileDialog>([&](QFileDialog& d) {
        seen = &d;
        // The dialog has to confirm overwriting by itself. Rejecting it leaves other.txt
        // untouched, and SaveAs returns false.
        EXPECT_FALSE(d.testOption(QFileDialog::DontConfirmOverwrite));
        static_cast<QDialog&>(d).reject();
    });
    EXPECT_FALSE(viewer->Files().SaveAs());
    EXPECT_NE(seen, nullptr);
    EXPECT_EQ(ReadFileBytes(other), Log(4));
}

TEST_F(OpenCommands, AChangedFileIsOfferedNeverReloadedByItself) {
    const std::string a = Write("a.txt", 3);
    viewer->LoadFile(a);
    viewer->show();
    // When nothing has changed on disk, the check leaves the bar hidden.
    viewer->Files().CheckOpenFileChanged();
    EXPECT_FALSE(viewer->Files().ChangedBar()->isVisible());
    Write("a.txt", 6);
    viewer->Files().CheckOpenFileChanged();
    EXPECT_TRUE(viewer->Files().ChangedBar()->isVisible());
    // The bar only offers the reload; the recording keeps its three rows until the button is
    // clicked.
    EXPECT_EQ(viewer->Recording().SampleCount(), 3);
    viewer->Files().ChangedBarReloadButton()->click();
    EXPECT_EQ(viewer->Recording().SampleCount(), 6);
    EXPECT_FALSE(viewer->Files().ChangedBar()->isVisible());
    // Our own save is no change from outside.
    viewer->ApplyEdit(MakeTitleEdit({"x"}));
    // The viewer's own save changes the file, yet the next check shows no bar.
    ASSERT_TRUE(viewer->Files().SaveRecording());
    viewer->Files().CheckOpenFileChanged();
    EXPECT_FALSE(viewer->Files().ChangedBar()->isVisible());
}

} // namespace
} // namespace dz
