// The viewer's window between runs (size, place, split, last folder) and its keyboard ways into
// the menus.
#include "base/AtomicFile.h"
#include "base/PathNames.h"
#include "export/ExportFileDialog.h"
#include "gui/ProgramState.h"
#include "support/EnvScope.h"
#include "support/LanguageScope.h"
#include "support/TempDir.h"
#include "viewer/ViewerChannels.h"
#include "viewer/ViewerFiles.h"
#include "viewer/ViewerWindow.h"

#include <QApplication>
#include <QLayout>
#include <QMenu>
#include <QScreen>
#include <QSplitter>
#include <QTest>
#include <gtest/gtest.h>

namespace dz {
namespace {

// Each test gets a fresh temporary folder, and XDG_CONFIG_HOME points into it, so the state file
// the windows read and write starts empty there.
class WindowState : public ::testing::Test {
protected:
    // Stops the test when the temporary folder could not be made.
    void SetUp() override { ASSERT_TRUE(tmp.valid()); }
    test::TempDir tmp;
    // Has to be declared after tmp: members are initialised in declaration order, and this one
    // calls tmp.file.
    test::EnvScope config{"XDG_CONFIG_HOME", tmp.file("config")};
};

TEST_F(WindowState, FirstSizeFitsTheScreenThenAsLeft) {
    {
        // The inner block destroys the first window before the next one reads the saved state.
        ViewerWindow viewer(nullptr, ViewerDelays::None());
        viewer.RestoreWindowState();
        const QSize room = viewer.screen()->availableGeometry().size();
        EXPECT_LE(viewer.width(), room.width());
        EXPECT_LE(viewer.height(), room.height());
        // Everything in it still has room on a 1366×768 screen with a frame around it.
        const QSize least = viewer.minimumSize().expandedTo(viewer.layout()->minimumSize());
        EXPECT_LE(least.width(), 1366 - 16);
        EXPECT_LE(least.height(), 768 - 48);

        // This size and the first splitter pane, 300, are what the next window has to restore.
        viewer.resize(760, 500);
        viewer.Splitter()->setSizes({300, 460});
        viewer.show();
        ASSERT_TRUE(viewer.close());
    }
    ViewerWindow next(nullptr, ViewerDelays::None());
    next.RestoreWindowState();
    next.show();
    EXPECT_EQ(next.size(), QSize(760, 500));
    EXPECT_EQ(next.Splitter()->sizes().value(0), 300);

    // A window that was not asked to remember saves nothing.
    ViewerWindow other(nullptr, ViewerDelays::None());
    other.resize(900, 600);
    other.show();
    ASSERT_TRUE(other.close());
    ViewerWindow third(nullptr, ViewerDelays::None());
    third.RestoreWindowState();
    // The third window gets 760×500, the size saved by the first window, because `other` never
    // called RestoreWindowState.
    EXPECT_EQ(third.size(), QSize(760, 500));
}

TEST_F(WindowState, WhatOthersKeepInTheStateFileStays) {
    // The viewer's window open while the export dialogs remember their choices in the same file.
    ViewerWindow viewer(nullptr, ViewerDelays::None());
    viewer.RestoreWindowState();
    // Recent files and remembered choices are written around the window's own save on close. The
    // later checks prove that each writer keeps the others' entries in the shared file.
    AddRecentFile("/a.txt");
    RememberChoices({{"export.csv.folder", "/x/"}});
    AddRecentFile("/b.txt");
    viewer.show();
    ASSERT_TRUE(viewer.close());
    RememberChoices({{"export.csv.type", "csv"}});
    EXPECT_EQ(RememberedChoice("export.csv.folder", ""), "/x/");
    // The most recent file comes first.
    EXPECT_EQ(RecentFileList().Paths(), (std::vector<std::string>{"/b.txt", "/a.txt"}));
    EXPECT_FALSE(ProgramState().Get("viewer.geometry").empty());
}

TEST_F(WindowState, OpenDialogStartsInTheLastFolder) {
    const std::string log = tmp.file("a.txt");
    WriteFileAtomic(log, "EBr Date;E-Feld;User\r\n01.02.2010 12:00:00,000;1,000;\r\n");
    {
        ViewerWindow viewer(nullptr, ViewerDelays::None());
        // Loading a file records its folder, and the block then destroys the window.
        viewer.LoadFile(log);
    }
    ViewerWindow next(nullptr, ViewerDelays::None());
    // A new window that loaded nothing already starts in that folder.
    EXPECT_EQ(next.Files().LastOpenFolder(), ExtractFilePath(log));
}

TEST_F(WindowState, MenusWithoutAMouse) {
    // English captions fix the menu titles and their Alt letters.
    test::LanguageScope english{LangEnglish};
    ViewerWindow viewer(nullptr, ViewerDelays::None());
    viewer.show();
    viewer.activateWindow();
    // Key clicks reach the menus only once the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&viewer));
    EXPECT_EQ(viewer.Menu("fileMenu")->title(), "&File");
    EXPECT_EQ(viewer.Menu("extrasMenu")->title(), "E&xtras");
    // Reports whether the given menu is the open popup, then closes any popup so the next key
    // starts with no menu open.
    const auto opened = [](QMenu* menu) {
        const bool open = QApplication::activePopupWidget() == menu;
        if (QApplication::activePopupWidget()) QApplication::activePopupWidget()->close();
        return open;
    };
    QTest::keyClick(&viewer, Qt::Key_F, Qt::AltModifier);
    EXPECT_TRUE(opened(viewer.Menu("fileMenu")));
    QTest::keyClick(&viewer, Qt::Key_V, Qt::AltModifier);
    EXPECT_TRUE(opened(viewer.Menu("viewMenu")));
    // F10 opens the first menu, File.
    QTest::keyClick(&viewer, Qt::Key_F10);
    EXPECT_TRUE(opened(viewer.Menu("fileMenu")));
}

TEST_F(WindowState, ChannelsChosenFromTheChannelMenu) {
    const std::string log = tmp.file("a.txt");
    WriteFileAtomic(log, "EBr Date;E-Feld;B-Feld;User\r\n01.02.2010 12:00:00,000;1,000;2,000;\r\n"
                         "01.02.2010 12:00:01,000;1,500;2,500;\r\n");
    ViewerWindow viewer(nullptr, ViewerDelays::None());
    viewer.LoadFile(log);
    // The choice menu has to be filled before its actions exist.
    viewer.Channels().FillChoiceMenu();
    const QList<QAction*> items = viewer.Menu("channelChoiceMenu")->actions();
    ASSERT_EQ(items.size(), 2);
    // Each entry starts with its channel number as the Alt letter.
    EXPECT_EQ(items[1]->text(), "&2  B-Feld");
    const auto choose = [&](int n) {
        // Refilled before every trigger, so the entries and checks reflect the current state.
        viewer.Channels().FillChoiceMenu(); // as the Channel menu opens
        viewer.Menu("channelChoiceMenu")->actions()[n]->trigger();
    };
    // The second channel starts hidden: chosen, it is selected and shown.
    ASSERT_TRUE(viewer.Recording().ChannelShown[0]);
    ASSERT_FALSE(viewer.Recording().ChannelShown[1]);
    EXPECT_FALSE(items[1]->isChecked());
    choose(1);
    EXPECT_TRUE(viewer.Recording().ChannelShown[1]);
    EXPECT_EQ(viewer.Recording().SelectedChannel, 1);
    // A shown channel that is not the selected one is only selected.
    choose(0);
    EXPECT_EQ(viewer.Recording().SelectedChannel, 0);
    EXPECT_TRUE(viewer.Recording().ChannelShown[0] && viewer.Recording().ChannelShown[1]);
    // The selected one chosen again is hidden.
    choose(1);
    EXPECT_EQ(viewer.Recording().SelectedChannel, 1);
    choose(1);
    EXPECT_FALSE(viewer.Recording().ChannelShown[1]);
    EXPECT_TRUE(viewer.Recording().ChannelShown[0]);
}

} // namespace
} // namespace dz
