// The start window: its regions under real mouse clicks, the command line, and its picture.
#include "app/StartWindow.h"
#include "app/StartPicture.h"
#include "app/StartWindowLogic.h"
#include "base/AppFlags.h"
#include "gui/SaveQuestionDialog.h"
#include "recording/FileKinds.h"
#include "support/ModalAnswer.h"
#include "viewer/RecordingEdits.h"
#include "viewer/ViewerFiles.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace dz;
using dz::test::AnswerNextModal;

namespace {

// A small log or multi-point file, by the name's extension.
QString WriteFixture(const QTemporaryDir& dir, const QString& name) {
    // The content is chosen by IsMultiPointFileName, so "room.4pm" gets the semicolon table and
    // any other name gets a three-row log with decimal commas and CRLF endings.
    QFile f(dir.filePath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    if (IsMultiPointFileName(name.toStdString()))
        f.write("BU;x;Flux;HF;\r\n0;0;1;2\r\n0;0;3;4\r\n");
    else
        f.write("EBr Date;E-Feld;B-Feld;User\r\n"
                "01.02.2010 12:00:00,000;1,000;2,000;\r\n"
                "01.02.2010 12:00:01,000;1,500;2,500;\r\n"
                "01.02.2010 12:00:02,000;1,200;2,100;\r\n");
    // Returns the full path so tests can hand it to the stubbed dialog and compare it with
    // FileName.
    return f.fileName();
}

// A placeholder instead of dereferencing a missing viewer, so a failed comparison reports
// readably.
std::string FileOf(const StartWindow& w) {
    return w.Viewer ? w.Viewer->Recording().FileName : std::string("(no viewer)");
}

// Clicks on the real, shown window drive the start logic. Opening never shows a real dialog:
// RunOpenDialog returns answer_ and counts its calls in dialogs_.
class StartWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        window_.RunOpenDialog = [this](QWidget*) {
            ++dialogs_;
            return answer_.toStdString();
        };
        // The window must be exposed before QTest can deliver mouse clicks to it.
        window_.resize(549, 367);
        window_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
    }

    QString MakeFile(const QString& name) { return WriteFixture(dir_, name); }

    // A click at a point of the picture, scaled to the control as it is now.
    void ClickPicture(double px, double py, Qt::MouseButton button = Qt::LeftButton) {
        // Picture coordinates are scaled to the control's current size and truncated. For example,
        // 941 on a 549-wide control becomes 427.
        const QPoint pos(static_cast<int>(px * window_.picture->width() / StartPictureWidth),
                         static_cast<int>(py * window_.picture->height() / StartPictureHeight));
        QTest::mouseClick(window_.picture, button, {}, pos);
    }

    QTemporaryDir dir_;
    StartWindow window_;
    QString answer_;
    int dialogs_ = 0;
};

// The viewer object is created once and reused for every later log. Each multi-point file gets its
// own window in opening order and leaves the viewer's log untouched.
TEST_F(StartWindowTest, SeeOpensLogsInTheOneViewerAndMultiPointFilesInWindowsOfTheirOwn) {
    answer_ = MakeFile(QStringLiteral("a.txt"));
    ClickPicture(941, 220);
    EXPECT_EQ(dialogs_, 1);
    ASSERT_TRUE(window_.Viewer);
    EXPECT_EQ(FileOf(window_), answer_.toStdString());
    EXPECT_TRUE(window_.Viewer->isVisible());
    auto* viewer = window_.Viewer.get();

    answer_ = MakeFile(QStringLiteral("b.zlg"));
    // Any mouse button in the see region opens the dialog.
    ClickPicture(941, 220, Qt::RightButton); // any button
    EXPECT_EQ(window_.Viewer.get(), viewer);
    EXPECT_EQ(FileOf(window_), answer_.toStdString());

    answer_ = MakeFile(QStringLiteral("room.4pm"));
    ClickPicture(941, 220);
    answer_ = MakeFile(QStringLiteral("room.6PM"));
    ClickPicture(941, 220);
    const auto mpm = window_.MpmWindows();
    ASSERT_EQ(mpm.size(), 2u);
    EXPECT_TRUE(mpm[0]->windowTitle().contains(QStringLiteral("room.4pm")))
        << mpm[0]->windowTitle().toStdString();
    EXPECT_TRUE(mpm[1]->windowTitle().contains(QStringLiteral("room.6PM")));
    EXPECT_TRUE(mpm[0]->isVisible());
    EXPECT_EQ(FileOf(window_), dir_.filePath(QStringLiteral("b.zlg")).toStdString());
    EXPECT_FALSE(window_.Configurator);

    // A closed multi-point window frees itself.
    mpm[0]->close();
    // close() only schedules deletion; delivering DeferredDelete runs it, so the list shrinks to
    // the remaining window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window_.MpmWindows().size(), 1u);
}

// An empty answer (cancelled), a missing file and a folder each reach the dialog but open nothing.
TEST_F(StartWindowTest, CancelledOrMissingFileDoesNothing) {
    answer_.clear();
    ClickPicture(941, 220);
    answer_ = dir_.filePath(QStringLiteral("gone.txt"));
    ClickPicture(941, 220);
    answer_ = dir_.path(); // a folder is no file
    ClickPicture(941, 220);
    EXPECT_EQ(dialogs_, 3);
    EXPECT_FALSE(window_.Viewer);
    EXPECT_TRUE(window_.MpmWindows().empty());
}

// A second click in the set region reuses the hidden configurator and shows it again. The three
// later points miss both regions: no dialog and no viewer follow.
TEST_F(StartWindowTest, SetCreatesTheConfiguratorOnceAndNoRegionDoesNothing) {
    ClickPicture(941, 504);
    ASSERT_TRUE(window_.Configurator);
    auto* conf = window_.Configurator.get();
    conf->hide();
    ClickPicture(840, 400);
    EXPECT_EQ(window_.Configurator.get(), conf);
    EXPECT_TRUE(conf->isVisible());

    ClickPicture(941, 360); // between the buttons
    ClickPicture(100, 100);
    ClickPicture(1100, 220); // right of "see"
    EXPECT_EQ(dialogs_, 0);
    EXPECT_FALSE(window_.Viewer);
}

// Alt+E and Alt+T act like the see and set regions. Key clicks go to the active window, so
// activation is awaited before each one.
TEST_F(StartWindowTest, SeeAndSetFromTheKeyboard) {
    window_.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
    QTest::keyClick(&window_, Qt::Key_E, Qt::AltModifier); // as -e/--see
    EXPECT_EQ(dialogs_, 1);
    EXPECT_FALSE(window_.Configurator);
    window_.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
    QTest::keyClick(&window_, Qt::Key_T, Qt::AltModifier); // as -t/--set
    ASSERT_TRUE(window_.Configurator);
    EXPECT_TRUE(window_.Configurator->isVisible());
}

// After stretching, the same picture points still hit because ClickPicture scales them to the new
// control size.
TEST_F(StartWindowTest, RegionsFollowAStretchedWindow) {
    window_.resize(1100, 300);
    QCoreApplication::processEvents();
    ClickPicture(1050, 320); // near the right bottom corner of "see"
    EXPECT_EQ(dialogs_, 1);
    ClickPicture(1050, 610);
    EXPECT_TRUE(window_.Configurator);
}

// ShowHiddenSettings is global, so it is reset afterwards; otherwise it would leak into later
// tests.
TEST_F(StartWindowTest, VersionLabelSetsHiddenSettings) {
    ShowHiddenSettings = false;
    EXPECT_EQ(window_.versionLabel->text(), QStringLiteral("Version: 172"));
    EXPECT_EQ(window_.windowTitle(), QStringLiteral("DIRidez"));
    EXPECT_FALSE(window_.languageCombo->isVisible());
    QTest::mouseClick(window_.versionLabel, Qt::LeftButton);
    EXPECT_TRUE(ShowHiddenSettings);
    ShowHiddenSettings = false;
}

// Opening another log while the viewer has unsaved edits first asks the save question. Cancel
// keeps the first file and its Modified state. Don't save loads the new file unmodified.
TEST_F(StartWindowTest, UnsavedChangesAreAskedAboutBeforeAnotherLogReplacesThem) {
    const QString first = MakeFile(QStringLiteral("first.txt"));
    answer_ = first;
    ClickPicture(941, 220);
    ASSERT_EQ(FileOf(window_), first.toStdString());
    window_.Viewer->ApplyEdit(MakeTitleEdit({"unsaved"}));

    answer_ = MakeFile(QStringLiteral("second.txt"));
    int asked = 0;
    AnswerNextModal([&](QWidget* w) {
        ++asked;
        qobject_cast<SaveQuestionDialog*>(w)->cancelButton->click();
    });
    ClickPicture(941, 220);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(FileOf(window_), first.toStdString()); // cancelled: the changes stay
    EXPECT_TRUE(window_.Viewer->Recording().Modified);

    // Each AnswerNextModal answers only the next modal, so a second one is registered for the
    // second question.
    AnswerNextModal([&](QWidget* w) {
        ++asked;
        qobject_cast<SaveQuestionDialog*>(w)->dontSaveButton->click();
    });
    ClickPicture(941, 220);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(FileOf(window_), answer_.toStdString());
    EXPECT_FALSE(window_.Viewer->Recording().Modified);
}

// Cancelling the viewer's save question aborts the whole close, so both windows stay visible.
TEST_F(StartWindowTest, ClosingAsksTheViewerAndStaysOpenWhenCancelled) {
    answer_ = MakeFile(QStringLiteral("first.txt"));
    ClickPicture(941, 220);
    window_.Viewer->ApplyEdit(MakeTitleEdit({"unsaved"}));
    AnswerNextModal([](QWidget* w) { qobject_cast<SaveQuestionDialog*>(w)->cancelButton->click(); });
    window_.closeButton->click();
    EXPECT_TRUE(window_.isVisible());
    EXPECT_TRUE(window_.Viewer->isVisible());
}

// The close button also hides the configurator opened from the set region.
TEST_F(StartWindowTest, CloseButtonClosesTheOtherWindowsToo) {
    ClickPicture(941, 504);
    ASSERT_TRUE(window_.Configurator->isVisible());
    window_.closeButton->click();
    EXPECT_FALSE(window_.isVisible());
    EXPECT_FALSE(window_.Configurator->isVisible());
}

// The command line, acted on before the window is shown.
class StartCommandLine : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    QString MakeFile(const QString& name) { return WriteFixture(dir_, name); }
    // The window is built but not shown, and its options are acted on at once. The dialog stub
    // captures answer by value, and the default empty answer behaves like a cancelled dialog.
    std::unique_ptr<StartWindow> Start(const std::vector<std::string>& args, QString answer = {}) {
        auto w = std::make_unique<StartWindow>();
        w->RunOpenDialog = [this, answer](QWidget*) {
            ++dialogs_;
            return answer.toStdString();
        };
        w->ActOnCommandLine(ParseStartOptions(args));
        return w;
    }
    QTemporaryDir dir_;
    int dialogs_ = 0;
};

// StartMode is 0 without switches, 1 for see and 2 when set is given, even together with see. In
// see mode ShowStartWindow minimizes the start window.
TEST_F(StartCommandLine, SwitchesSetTheStartMode) {
    const QString log = MakeFile(QStringLiteral("log.txt"));
    {
        auto w = Start({});
        EXPECT_EQ(w->StartMode, 0);
        EXPECT_FALSE(w->Viewer);
        EXPECT_FALSE(w->Configurator);
    }
    {
        auto w = Start({"-e"}, log);
        EXPECT_EQ(dialogs_, 1);
        EXPECT_EQ(w->StartMode, 1);
        ASSERT_TRUE(w->Viewer);
        EXPECT_EQ(FileOf(*w), log.toStdString());
        w->ShowStartWindow();
        EXPECT_TRUE(w->isMinimized());
    }
    {
        auto w = Start({"--see"}); // cancelled: only the minimised start window
        EXPECT_EQ(w->StartMode, 1);
        EXPECT_FALSE(w->Viewer);
    }
    {
        auto w = Start({"-e", "-t"}, log);
        EXPECT_EQ(w->StartMode, 2);
        EXPECT_TRUE(w->Viewer);
        EXPECT_TRUE(w->Configurator);
    }
}

// Named files bypass the dialog: the last log named ends up in the viewer, the multi-point file
// opens its own window, and the missing file is skipped.
TEST_F(StartCommandLine, NamedFilesOpenWithoutTheDialog) {
    const QString a = MakeFile(QStringLiteral("a.txt"));
    const QString b = MakeFile(QStringLiteral("b.txt"));
    const QString mpm = MakeFile(QStringLiteral("room.9PM"));
    auto w = Start({"SL", "de", a.toStdString(), mpm.toStdString(), "-e", b.toStdString(),
                    dir_.filePath(QStringLiteral("missing.txt")).toStdString()});
    EXPECT_EQ(dialogs_, 0);
    EXPECT_EQ(w->StartMode, 1);
    ASSERT_TRUE(w->Viewer);
    EXPECT_EQ(FileOf(*w), b.toStdString()); // the last log named
    ASSERT_EQ(w->MpmWindows().size(), 1u);
    EXPECT_TRUE(w->MpmWindows()[0]->windowTitle().contains(QStringLiteral("room.9PM")));
}

// Each form of the set-time path creates the configurator, writes a distinct file unattended and
// hides the configurator afterwards.
TEST_F(StartCommandLine, SetTimePathWritesTheConfigurationUnattended) {
    // The unattended write comes at once rather than after a second.
    struct ShortWriteDelay {
        std::chrono::milliseconds saved = ConfiguratorWindow::UnattendedWriteDelay;
        ShortWriteDelay() { ConfiguratorWindow::UnattendedWriteDelay = std::chrono::milliseconds(10); }
        ~ShortWriteDelay() { ConfiguratorWindow::UnattendedWriteDelay = saved; }
    } shortWriteDelay;
    int n = 0;
    for (const char* form : {"-s", "--settime=", "-t -s"}) {
        const QString target = dir_.filePath(QStringLiteral("CONFIG%1.ZEM").arg(++n));
        std::vector<std::string> args;
        if (std::string(form) == "-s")
            args = {"-s", target.toStdString()};
        else if (std::string(form) == "--settime=")
            args = {"--settime=" + target.toStdString()};
        else
            args = {"-t", "-s", target.toStdString()};
        auto w = Start(args);
        EXPECT_EQ(w->StartMode, 2) << form;
        ASSERT_TRUE(w->Configurator) << form;
        EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo(target).size() > 0; }, 5000)) << form;
        EXPECT_TRUE(QTest::qWaitFor([&] { return !w->Configurator->isVisible(); }, 2000)) << form;
    }
    // Without a path the configurator waits for the user.
    auto w = Start({"-t", "-s"});
    ASSERT_TRUE(w->Configurator);
    EXPECT_TRUE(w->Configurator->isVisible());
    EXPECT_FALSE(w->Configurator->unattendedWriteTimer->isActive());
}

// The picture: each button in its region, in its own colour, lit under the mouse.
TEST(StartPicture, ButtonsSitInTheirRegions) {
    // Painting at the picture's own size makes region coordinates map one to one onto image
    // pixels.
    QImage img(StartPictureWidth, StartPictureHeight, QImage::Format_RGB32);
    img.fill(Qt::black);
    {
        QPainter p(&img);
        paintStartPicture(p, img.rect(), {});
    }
    const auto at = [&](int x, int y) { return QColor(img.pixel(x, y)); };
    // Just inside the left edge, half way down: the button face.
    const QColor see = at(SeeRegion.Left + 14, (SeeRegion.Top + SeeRegion.Bottom) / 2);
    const QColor set = at(SetRegion.Left + 14, (SetRegion.Top + SetRegion.Bottom) / 2);
    // The see button is bluish and the set button reddish, each by a margin of more than 60.
    EXPECT_GT(see.blue(), see.red() + 60) << see.name().toStdString();
    EXPECT_GT(set.red(), set.blue() + 60) << set.name().toStdString();
    // Outside the regions: the dark background.
    for (QPoint p : {QPoint(SeeRegion.Right + 40, 40), QPoint(SeeRegion.Left - 30, 360), QPoint(1180, 360)})
        EXPECT_LT(at(p.x(), p.y()).lightness(), 90) << p.x() << "," << p.y();
    // The white word "see" in the button's middle.
    int white = 0;
    // A band 110 to 160 pixels below the region's top, 40 pixels in from each side, must hold over
    // 200 near-white pixels of the word.
    for (int y = SeeRegion.Top + 110; y < SeeRegion.Top + 160; ++y)
        for (int x = SeeRegion.Left + 40; x < SeeRegion.Right - 40; ++x) white += at(x, y).lightness() > 240;
    EXPECT_GT(white, 200);

    // Lighting only See brightens its face and leaves the set face's pixel identical to the unlit
    // picture.
    QImage lit(img.size(), QImage::Format_RGB32);
    {
        QPainter p(&lit);
        paintStartPicture(p, lit.rect(), {StartButton::See, StartButton::None});
    }
    const QPoint face(SeeRegion.Left + 14, (SeeRegion.Top + SeeRegion.Bottom) / 2);
    EXPECT_GT(QColor(lit.pixel(face)).lightness(), see.lightness());
    const QPoint other(SetRegion.Left + 14, (SetRegion.Top + SetRegion.Bottom) / 2);
    EXPECT_EQ(lit.pixel(other), img.pixel(other));
}

// At every size the corner pixel is fully transparent and a point at half width and three quarters
// height is fully opaque.
TEST(StartPicture, IconIsOpaqueInsideAndClearInTheCorners) {
    for (int size : {16, 32, 256}) {
        const QImage icon = ProgramIconImage(size);
        EXPECT_EQ(icon.size(), QSize(size, size));
        EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0) << size;
        EXPECT_EQ(qAlpha(icon.pixel(size / 2, size * 3 / 4)), 255) << size;
    }
}

} // namespace
