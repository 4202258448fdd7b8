// File → Recent files, Reload (F5) and the bar that offers to read a changed file again.
#include "base/FileUtil.h"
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
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace dz {
namespace {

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
    std::string Write(const std::string& name, int rows) {
        WriteFileAtomic(tmp.file(name), Log(rows));
        return tmp.file(name);
    }
    test::LanguageScope english{LangEnglish};
    test::TempDir tmp;
    test::EnvScope config{"XDG_CONFIG_HOME", tmp.file("config")};
    std::unique_ptr<ViewerWindow> viewer;
};

TEST_F(OpenCommands, RecentFilesAreKeptBetweenRunsAndVanishedOnesLeave) {
    const std::string a = Write("a.txt", 3), b = Write("b\xE9.txt", 4);
    emit viewer->Menu("fileMenu")->aboutToShow();
    EXPECT_FALSE(viewer->Menu("recentMenu")->isEnabled());
    viewer->LoadFile(a);
    viewer->LoadFile(b);
    viewer->LoadFile(a);
    EXPECT_EQ(RecentFileList().Paths(), (std::vector<std::string>{a, b}));
    emit viewer->Menu("fileMenu")->aboutToShow(); // the list as the File menu opens
    EXPECT_TRUE(viewer->Menu("recentMenu")->isEnabled());
    ASSERT_EQ(viewer->Menu("recentMenu")->actions().size(), 2);
    EXPECT_EQ(viewer->Menu("recentMenu")->actions()[1]->text(),
              "&2  " + QString::fromStdString(tmp.file("b")) + "\\xE9.txt");

    viewer->Menu("recentMenu")->actions()[1]->trigger();
    EXPECT_EQ(viewer->Recording().FileName, b);

    std::remove(a.c_str());
    QString shown;
    test::AnswerNextModal<QMessageBox>([&](QMessageBox& box) {
        shown = box.text();
        box.accept();
    });
    viewer->Files().OpenRecentFile(a);
    EXPECT_EQ(shown, QString::fromStdString(a) + " no longer exists and was removed from the list.");
    EXPECT_EQ(viewer->Recording().FileName, b);
    EXPECT_EQ(RecentFileList().Paths(), (std::vector<std::string>{b}));
    EXPECT_EQ(viewer->Menu("recentMenu")->actions().size(), 1);
}

TEST_F(OpenCommands, ReloadAsksFirstAndReadsTheFileAgain) {
    const std::string a = Write("a.txt", 3);
    viewer->LoadFile(a);
    Write("a.txt", 5);
    viewer->ApplyEdit(MakeTitleEdit({"unsaved"}));
    test::AnswerNextModal<SaveQuestionDialog>([](SaveQuestionDialog& q) { q.cancelButton->click(); });
    viewer->Action("reloadAction")->trigger();
    EXPECT_EQ(viewer->Recording().SampleCount(), 3);
    viewer->Undo();
    EXPECT_EQ(viewer->Action("reloadAction")->shortcut(), QKeySequence(Qt::Key_F5));
    viewer->Action("reloadAction")->trigger();
    EXPECT_EQ(viewer->Recording().SampleCount(), 5);
}

TEST_F(OpenCommands, AChangedFileIsOfferedNeverReloadedByItself) {
    const std::string a = Write("a.txt", 3);
    viewer->LoadFile(a);
    viewer->show();
    viewer->Files().CheckOpenFileChanged();
    EXPECT_FALSE(viewer->Files().ChangedBar()->isVisible());
    Write("a.txt", 6);
    viewer->Files().CheckOpenFileChanged();
    EXPECT_TRUE(viewer->Files().ChangedBar()->isVisible());
    EXPECT_EQ(viewer->Recording().SampleCount(), 3);
    viewer->Files().ChangedBarReloadButton()->click();
    EXPECT_EQ(viewer->Recording().SampleCount(), 6);
    EXPECT_FALSE(viewer->Files().ChangedBar()->isVisible());
    // Our own save is no change from outside.
    viewer->ApplyEdit(MakeTitleEdit({"x"}));
    ASSERT_TRUE(viewer->Files().SaveRecording());
    viewer->Files().CheckOpenFileChanged();
    EXPECT_FALSE(viewer->Files().ChangedBar()->isVisible());
}

} // namespace
} // namespace dz
