// File → Recent files, Reload (F5) and the bar that offers to read a changed file again.
#include "base/AtomicFile.h"
#include "base/Language.h"
#include "gui/ProgramState.h"
#include "gui/SaveQuestionDialog.h"
#include "support/EnvScope.h"
#include "support/LanguageScope.h"
#include "support/ModalAnswer.h"
#include "support/TempDir.h"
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
    void TearDown() override {
        viewer->Rec.Modified = false;
        viewer.reset();
    }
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
    emit viewer->fileMenu->aboutToShow();
    EXPECT_FALSE(viewer->recentMenu->isEnabled());
    viewer->LoadFile(a);
    viewer->LoadFile(b);
    viewer->LoadFile(a);
    EXPECT_EQ(RecentFileList().Paths(), (std::vector<std::string>{a, b}));
    emit viewer->fileMenu->aboutToShow(); // the list as the File menu opens
    EXPECT_TRUE(viewer->recentMenu->isEnabled());
    ASSERT_EQ(viewer->recentMenu->actions().size(), 2);
    EXPECT_EQ(viewer->recentMenu->actions()[1]->text(),
              "&2  " + QString::fromStdString(tmp.file("b")) + "\\xE9.txt");

    viewer->recentMenu->actions()[1]->trigger();
    EXPECT_EQ(viewer->Rec.FileName, b);

    std::remove(a.c_str());
    QString shown;
    test::AnswerNextModal<QMessageBox>([&](QMessageBox& box) {
        shown = box.text();
        box.accept();
    });
    viewer->OpenRecentFile(a);
    EXPECT_EQ(shown, QString::fromStdString(a) + " no longer exists and was removed from the list.");
    EXPECT_EQ(viewer->Rec.FileName, b);
    EXPECT_EQ(RecentFileList().Paths(), (std::vector<std::string>{b}));
    EXPECT_EQ(viewer->recentMenu->actions().size(), 1);
}

TEST_F(OpenCommands, ReloadAsksFirstAndReadsTheFileAgain) {
    const std::string a = Write("a.txt", 3);
    viewer->LoadFile(a);
    Write("a.txt", 5);
    viewer->Rec.Modified = true;
    test::AnswerNextModal<SaveQuestionDialog>([](SaveQuestionDialog& q) { q.cancelButton->click(); });
    viewer->reloadAction->trigger();
    EXPECT_EQ(viewer->Rec.SampleCount(), 3);
    viewer->Rec.Modified = false;
    EXPECT_EQ(viewer->reloadAction->shortcut(), QKeySequence(Qt::Key_F5));
    viewer->reloadAction->trigger();
    EXPECT_EQ(viewer->Rec.SampleCount(), 5);
}

TEST_F(OpenCommands, AChangedFileIsOfferedNeverReloadedByItself) {
    const std::string a = Write("a.txt", 3);
    viewer->LoadFile(a);
    viewer->show();
    viewer->CheckOpenFileChanged();
    EXPECT_FALSE(viewer->fileChangedBar->isVisible());
    Write("a.txt", 6);
    viewer->CheckOpenFileChanged();
    EXPECT_TRUE(viewer->fileChangedBar->isVisible());
    EXPECT_EQ(viewer->Rec.SampleCount(), 3);
    viewer->fileChangedReloadButton->click();
    EXPECT_EQ(viewer->Rec.SampleCount(), 6);
    EXPECT_FALSE(viewer->fileChangedBar->isVisible());
    // Our own save is no change from outside.
    viewer->Rec.Title = "x";
    ASSERT_TRUE(viewer->SaveRecording());
    viewer->CheckOpenFileChanged();
    EXPECT_FALSE(viewer->fileChangedBar->isVisible());
}

} // namespace
} // namespace dz
