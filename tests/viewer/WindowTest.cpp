/*
 * Drives a whole ViewerWindow through its menus, keys, mouse clicks and modal dialogs, then checks
 * the recording state in Rec, the window title, the actions, the scrollbar and the painted bitmap.
 * WriteLog writes semicolon-separated logs into a temporary folder. The Window fixture builds the
 * window without delays, clears its command-line files and opens logs through Open, which loads
 * and then flushes the pending repaint. Dialogs are answered with AnswerNextModal, which is always
 * armed before the call that opens the dialog. TearDown clears Modified before destroying the
 * window.
 */
#include "base/Language.h"
#include "recording/Recording.h"
#include "support/LanguageScope.h"
#include "support/ModalAnswer.h"
#include "viewer/ChannelTreeWidget.h"
#include "viewer/GraphPaint.h"
#include "viewer/GraphWidget.h"
#include "viewer/StatusStrip.h"
#include "viewer/TimeRangeDialog.h"
#include "viewer/ViewerWindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace dz;
using dz::test::AnswerNextModal;

namespace {

// A log of `rows` samples, one second apart, with an E and a B channel and a comment at row 5.
QString WriteLog(const QTemporaryDir& dir, const QString& name, int rows, int channels = 2) {
    QByteArray text;
    const char* codes = "EBUP";
    // The header begins with one letter per channel from EBUP followed by "r Date;", so two
    // channels give "EBr Date;Kanal1;Kanal2;User".
    for (int c = 0; c < channels; ++c) text += codes[c % 4];
    text += "r Date;";
    for (int c = 0; c < channels; ++c) text += "Kanal" + QByteArray::number(c + 1) + ";";
    text += "User\r\n";
    for (int r = 0; r < rows; ++r) {
        // The time comes from the row number: row 75 is 12:01:15.
        text += QString("01.03.2012 12:%1:%2,000;")
                    .arg(r / 60, 2, 10, QChar('0'))
                    .arg(r % 60, 2, 10, QChar('0'))
                    .toUtf8();
        // Each value is r % 7 + c written with a decimal comma, e.g. row 9 of channel 1 gives
        // "3,500". The largest value is therefore 6.5 plus the channel index.
        for (int c = 0; c < channels; ++c) text += QByteArray::number(r % 7 + c) + ",500;";
        // The User column of row 5 holds the comment text.
        if (r == 5) text += "CHier";
        text += "\r\n";
    }
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(text);
    return path;
}

// Clicks the first push button whose caption matches exactly, and records a non-fatal failure when
// there is none.
void ClickButton(QWidget* dialog, const QString& caption) {
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
        if (b->text() == caption) {
            b->click();
            return;
        }
    ADD_FAILURE() << "no button " << caption.toStdString();
}

QTreeWidgetItem* ChannelItem(ViewerWindow& f, int index) {
    return f.channelTree->ChannelRow(index);
}

class Window : public ::testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<ViewerWindow>(nullptr, ViewerDelays::None());
        // Cleared so that OpenFile starts with no command-line file to load.
        form->CommandLineFiles.clear();
        form->resize(1000, 600);
    }
    void TearDown() override {
        form->Rec.Modified = false;
        form.reset();
    }
    // Every call writes log.txt again, replacing the previous log in the same folder.
    void Open(int rows, int channels = 2) {
        path = WriteLog(dir, "log.txt", rows, channels);
        form->LoadFile(path);
        form->FlushRepaint();
    }
    // English keeps the captions checked below, such as "Cancel" and "Zoom +", fixed.
    test::LanguageScope english{LangEnglish};
    QTemporaryDir dir;
    QString path;
    std::unique_ptr<ViewerWindow> form;
};

} // namespace

TEST_F(Window, StartsEmptyWithCompleteMenus) {
    EXPECT_EQ(form->windowTitle(), "DEZire");
    EXPECT_EQ(form->Rec.ViewStart, 0);
    EXPECT_EQ(form->Rec.ViewEnd, -1);
    EXPECT_FALSE(form->saveAction->isEnabled());
    EXPECT_FALSE(form->saveAsAction->isEnabled());
    EXPECT_TRUE(form->autoScaleAction->isChecked());
    EXPECT_FALSE(form->playAction->isVisible());
    EXPECT_EQ(form->zoomInAction->text(), "Zoom +");
    EXPECT_EQ(form->openAction->text(), "Open...");
    EXPECT_EQ(form->openAction->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    // The action table holds 44 entries.
    EXPECT_EQ(form->actionTable.size(), 44);
    EXPECT_EQ(form->powerToFieldStrengthAction->text(), QString::fromUtf8("µW/m² => mV/m"));
    EXPECT_FALSE(form->powerToFieldStrengthAction->isEnabled());
    form->FlushRepaint();
    // The empty state: a white area with a black cross.
    const QImage& img = form->graphWidget->Bitmap;
    // Positions are scaled by the device pixel ratio, so the white probe sits 10 logical pixels
    // from the left edge.
    const qreal dpr = img.devicePixelRatio();
    EXPECT_EQ(img.pixelColor(QPoint(img.width() / 2, img.height() / 2)), QColor(Qt::black));
    EXPECT_EQ(img.pixelColor(QPoint(static_cast<int>(10 * dpr), img.height() / 2)), QColor(Qt::white));
}

TEST_F(Window, OpenLogShowsFirstChannel) {
    Open(100);
    EXPECT_EQ(form->Rec.ChannelCount(), 2);
    EXPECT_EQ(form->Rec.ViewStart, 0);
    EXPECT_EQ(form->Rec.ViewEnd, 99);
    EXPECT_TRUE(form->Rec.ChannelShown[0]);
    EXPECT_FALSE(form->Rec.ChannelShown[1]);
    EXPECT_EQ(form->Rec.SelectedChannel, 0);
    EXPECT_TRUE(form->saveAction->isEnabled());
    EXPECT_FALSE(form->Rec.Modified);
    EXPECT_EQ(form->windowTitle(), "ZEM: " + path);
    ASSERT_NE(ChannelItem(*form, 0), nullptr);
    EXPECT_TRUE(ChannelItem(*form, 0)->isExpanded());
    EXPECT_EQ(ChannelItem(*form, 0)->child(0)->text(0), "STAT0");
    // The page step equals ViewEnd - ViewStart, 99 - 0.
    EXPECT_EQ(form->graphScrollBar->pageStep(), 99);
    // The comment at row 5 was drawn and remembered for mouse hits.
    ASSERT_EQ(form->Rec.Comments.size(), 1u);
    // Painting sets the comment's box, so it is no longer the empty rectangle.
    EXPECT_NE(form->Rec.Comments[0].Box, TRect{});
}

TEST_F(Window, KeysZoomEvenWithTheTreeFocused) {
    Open(1000);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    form->channelTree->setFocus();
    QTreeWidgetItem* before = form->channelTree->currentItem();
    QTest::keyClick(form->channelTree, Qt::Key_Up);
    // Up zooms in even while the tree has focus: 0..999 becomes 125..874, as in the ViewRange
    // table.
    EXPECT_EQ(form->Rec.ViewStart, 125);
    EXPECT_EQ(form->Rec.ViewEnd, 874);
    QTest::keyClick(form->channelTree, Qt::Key_Right);
    // A 30 % step of the 749-sample width would pass the end, so the view stops at End 999, which
    // gives Start 999 - 749 = 250.
    EXPECT_EQ(form->Rec.ViewStart, 250); // 30 % to the right, stopped by the end
    QTest::keyClick(form->channelTree, Qt::Key_Down);
    EXPECT_GT(form->Rec.ViewEnd - form->Rec.ViewStart, 749);
    EXPECT_EQ(form->channelTree->currentItem(), before); // the selection never moves by keys
    QTest::keyClick(form->channelTree, Qt::Key_A);       // show all
    EXPECT_EQ(form->Rec.ViewStart, 0);
    EXPECT_EQ(form->Rec.ViewEnd, 999);
    // PageUp zooms in too, from 0..999 to 125.
    QTest::keyClick(form->channelTree, Qt::Key_PageUp);
    EXPECT_EQ(form->Rec.ViewStart, 125);
    // Many zoom steps before the idle time give one repaint.
    EXPECT_TRUE(form->RepaintPending());
    form->FlushRepaint();
    EXPECT_FALSE(form->RepaintPending());
    // The scrollbar is updated by the flush and follows ViewStart.
    EXPECT_EQ(form->graphScrollBar->value(), 125);
}

TEST_F(Window, ManyRepaintRequestsBeforeTheEventLoopRunsGiveOnePaint) {
    Open(1000);
    QCoreApplication::processEvents();
    const int painted = form->PaintCount();
    // RepaintGraph and the actions only schedule a paint, so PaintCount stays the same until
    // events are processed.
    for (int i = 0; i < 20; ++i) {
        form->RepaintGraph();
        form->zoomInAction->trigger();
        form->scrollRightAction->trigger();
    }
    EXPECT_EQ(form->PaintCount(), painted);
    EXPECT_TRUE(form->RepaintPending());
    QCoreApplication::processEvents();
    EXPECT_EQ(form->PaintCount(), painted + 1);
    EXPECT_FALSE(form->RepaintPending());
    // The one paint shows the view as the last request left it.
    EXPECT_EQ(form->graphScrollBar->value(), form->Rec.ViewStart);
    // A second round of events does not paint again once nothing is pending.
    QCoreApplication::processEvents();
    EXPECT_EQ(form->PaintCount(), painted + 1);
}

TEST_F(Window, AClickOnTheStatusStripAsksForTheTimeRange) {
    Open(1000); // 12:00:00 to 12:16:39
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QString shownFrom, shownTo;
    // Records the range the dialog offers, then asks for 12:05 to 12:10. Five minutes is 300
    // one-second samples, which gives the view 300..600.
    AnswerNextModal<TimeRangeDialog>([&](TimeRangeDialog& d) {
        shownFrom = d.fromEdit->text();
        shownTo = d.toEdit->text();
        d.fromEdit->setText("2012-03-01 12:05:00");
        d.toEdit->setText("2012-03-01 12:10:00");
        d.okButton->click();
    });
    QTest::mouseClick(form->statusStrip, Qt::LeftButton);
    EXPECT_EQ(shownFrom, "2012-03-01 12:00:00");
    EXPECT_EQ(shownTo, "2012-03-01 12:16:39");
    EXPECT_EQ(form->View(), (ViewRange{300, 600}));
    EXPECT_TRUE(form->RepaintPending());
    // Cancelled, the view stays.
    AnswerNextModal<TimeRangeDialog>([](TimeRangeDialog& d) {
        EXPECT_EQ(d.fromEdit->text(), "2012-03-01 12:05:00");
        d.fromEdit->setText("2012-03-01 12:01:00");
        d.cancelButton->click();
    });
    QTest::mouseClick(form->statusStrip, Qt::LeftButton);
    EXPECT_EQ(form->View(), (ViewRange{300, 600}));
}

TEST_F(Window, TinyRecordingIsNotZoomedAway) {
    Open(2);
    // Two samples give the view 0..1, and neither zooming out nor scrolling may change it.
    EXPECT_EQ(form->Rec.ViewEnd, 1);
    form->zoomOutAction->trigger();
    form->scrollRightAction->trigger();
    EXPECT_EQ(form->Rec.ViewStart, 0);
    EXPECT_EQ(form->Rec.ViewEnd, 1);
}

TEST_F(Window, TreeExpandCollapseAndStatClicks) {
    Open(200);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QTreeWidgetItem* k1 = ChannelItem(*form, 1);
    QTreeWidgetItem* k0 = ChannelItem(*form, 0);
    k1->setExpanded(true);
    EXPECT_TRUE(form->Rec.ChannelShown[1]);
    EXPECT_EQ(form->Rec.SelectedChannel, 1); // expanding selects
    k1->setExpanded(false);
    EXPECT_FALSE(form->Rec.ChannelShown[1]);
    EXPECT_EQ(form->Rec.SelectedChannel, 1); // collapsing does not
    // A click on the arrow in the bar toggles the node.
    QRect row = form->channelTree->visualItemRect(k0);
    // The arrow is located in a rectangle that starts at x = 0, covering the whole bar of the row.
    QPoint arrow = form->channelTree->ArrowCentre(QRect(0, row.y(), row.width(), row.height()), 0);
    QTest::mouseClick(form->channelTree->viewport(), Qt::LeftButton, {}, arrow);
    EXPECT_FALSE(form->Rec.ChannelShown[0]);
    QTest::mouseClick(form->channelTree->viewport(), Qt::LeftButton, {}, arrow);
    EXPECT_TRUE(form->Rec.ChannelShown[0]);

    // Statistics rows: without the edge display a click only selects.
    QTreeWidgetItem* stat0 = k0->child(0);
    QRect statRect = form->channelTree->visualItemRect(stat0);
    // k1 is selected first, so the click must move the selection to the statistics row.
    k1->setSelected(true);
    QTest::mouseClick(form->channelTree->viewport(), Qt::LeftButton, {}, statRect.center());
    EXPECT_TRUE(stat0->isSelected());
    EXPECT_EQ(form->Rec.SelectedChannel, 0);
    // With it, the parent is selected and the edge criteria dialog opens for that channel.
    form->edgeDisplayAction->trigger();
    ChannelItem(*form, 1)->setExpanded(true);
    QTreeWidgetItem* stat1 = ChannelItem(*form, 1)->child(0);
    bool dialogSeen = false;
    // The untyped form answers whatever modal opens next; here the edge criteria dialog is
    // rejected.
    AnswerNextModal([&](QWidget* w) {
        dialogSeen = true;
        static_cast<QDialog*>(w)->reject();
    });
    QTest::mouseClick(form->channelTree->viewport(), Qt::LeftButton, {},
                      form->channelTree->visualItemRect(stat1).center());
    EXPECT_TRUE(dialogSeen);
    EXPECT_EQ(form->Rec.SelectedChannel, 1);
    EXPECT_TRUE(ChannelItem(*form, 1)->isSelected());
    EXPECT_FALSE(stat1->isSelected());
}

TEST_F(Window, ChannelPopupFollowsTheUnit) {
    Open(50, 4); // E, B, U, P
    struct Case {
        int channel;
        bool tesla, hf, einheit, hfItem;
    } cases[] = {{0, false, false, true, false},
                 {1, true, false, true, false},
                 {2, false, true, false, false},
                 {3, false, false, true, true}};
    for (const auto& c : cases) {
        form->Rec.SelectedChannel = c.channel;
        form->PrepareChannelMenu();
        EXPECT_EQ(form->teslaGaussAction->isVisible(), c.tesla) << c.channel;
        EXPECT_EQ(form->hfVoltageAction->isVisible(), c.hf) << c.channel;
        EXPECT_EQ(form->convertUnitsAction->isVisible(), c.einheit) << c.channel;
        EXPECT_EQ(form->powerToFieldStrengthAction->isEnabled(), c.hfItem) << c.channel;
    }
    // With -1 nothing is updated, so the enabled state left by channel 3 remains.
    form->Rec.SelectedChannel = -1; // no channel: nothing changes
    form->PrepareChannelMenu();
    EXPECT_TRUE(form->powerToFieldStrengthAction->isEnabled());
}

TEST_F(Window, CloseWithUnsavedChangesAndCancel) {
    Open(50);
    form->show();
    form->Rec.Modified = true;
    AnswerNextModal([](QWidget* w) { ClickButton(w, "Cancel"); });
    // Cancel refuses the close: close() returns false and the window stays visible and modified.
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->Rec.Modified);
    // "Do NOT Save" lets it close; the changes stay unsaved.
    AnswerNextModal([](QWidget* w) { ClickButton(w, "Do NOT Save"); });
    EXPECT_TRUE(form->close());
    EXPECT_FALSE(form->isVisible());
}

TEST_F(Window, SaveOnCloseWritesTheFile) {
    Open(50);
    form->show();
    form->Rec.Modified = true;
    form->Rec.Title = "Saved title";
    AnswerNextModal([](QWidget* w) { ClickButton(w, "Save"); });
    EXPECT_TRUE(form->close());
    EXPECT_FALSE(form->Rec.Modified);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The title is written as a line starting with #T.
    EXPECT_TRUE(f.readAll().contains("#TSaved title\r\n"));
}

TEST_F(Window, ZlgSaveTellsAndKeepsTheWindowOpen) {
    Open(50);
    form->show();
    form->Rec.FileName = dir.filePath("x.zlg").toStdString();
    form->Rec.Modified = true;
    bool told = false;
    AnswerNextModal([&](QWidget* question) {
        // The inner answer is armed inside the first handler, before Save is clicked, so the
        // message that follows the question gets answered. It counts only if it is a QMessageBox
        // other than the question itself.
        AnswerNextModal([&](QWidget* message) {
            told = qobject_cast<QMessageBox*>(message) && message != question;
            static_cast<QDialog*>(message)->accept();
        });
        ClickButton(question, "Save");
    });
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(told);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->Rec.Modified);
    // The window stays open and modified, and no .zlg file is created.
    EXPECT_FALSE(QFile::exists(dir.filePath("x.zlg")));
}

TEST_F(Window, OpenCommandAsksFirstAndUsesTheCommandLineFile) {
    Open(50);
    const QString second = WriteLog(dir, "second.txt", 80);
    // The list mixes an option-like entry and a missing file with the existing second.txt; only
    // second.txt, with 80 rows, gets loaded.
    form->CommandLineFiles = {"--see", second.toStdString(), dir.filePath("missing.txt").toStdString()};
    form->Rec.Modified = true;
    AnswerNextModal([](QWidget* w) { ClickButton(w, "Cancel"); });
    form->OpenFile();
    EXPECT_EQ(form->Rec.SampleCount(), 50); // cancelled: nothing loaded
    form->Rec.Modified = false;
    form->OpenFile(); // no dialog: the existing command-line file is loaded
    EXPECT_EQ(form->Rec.SampleCount(), 80);
}

TEST_F(Window, InvalidFileKeepsTheOldChannels) {
    Open(50);
    const QString bad = dir.filePath("bad.txt");
    QFile f(bad);
    f.open(QIODevice::WriteOnly);
    f.write("no separator here\r\n");
    f.close();
    AnswerNextModal([](QWidget* w) { static_cast<QDialog*>(w)->accept(); });
    // The error message is accepted; the old channels remain, while the view collapses to Start ==
    // End.
    form->LoadFile(bad);
    EXPECT_EQ(form->Rec.ChannelCount(), 2);
    EXPECT_EQ(form->Rec.ViewStart, form->Rec.ViewEnd);
    EXPECT_EQ(form->windowTitle(), "DEZire - " + bad + " could not be loaded");
}

// Loads that leave nothing to show say so in the title; a file that cannot even be opened
// leaves the recording and its title as they were.
TEST_F(Window, FailedLoadsShowThatNothingIsLoaded) {
    Open(50);
    const QString broken = dir.filePath("broken.txt");
    QFile f(broken);
    f.open(QIODevice::WriteOnly);
    // 30 February does not exist, so the second row cannot be read.
    f.write("EBr Date;K1;K2;User\r\n01.03.2012 12:00:00,000;1;2;\r\n30.02.2012 12:00:01,000;1;2;\r\n");
    f.close();
    AnswerNextModal([](QWidget* w) { static_cast<QDialog*>(w)->accept(); });
    form->LoadFile(broken);
    EXPECT_EQ(form->Rec.ViewStart >= form->Rec.ViewEnd, true);
    EXPECT_EQ(form->windowTitle(), "DEZire - " + broken + " could not be loaded");

    Open(50);
    AnswerNextModal([](QWidget* w) { static_cast<QDialog*>(w)->accept(); });
    // A file that cannot be opened leaves the 50 samples and the old title in place.
    form->LoadFile(dir.filePath("missing.txt"));
    EXPECT_EQ(form->Rec.SampleCount(), 50);
    EXPECT_EQ(form->windowTitle(), "ZEM: " + path);
}

TEST_F(Window, HeaderWithoutRowsIsExplained) {
    const QString empty = dir.filePath("empty.txt");
    QFile f(empty);
    f.open(QIODevice::WriteOnly);
    f.write("EBr Date;K1;K2;User\r\n");
    f.close();
    QString shown;
    AnswerNextModal([&](QWidget* w) {
        shown = qobject_cast<QMessageBox*>(w)->text();
        static_cast<QDialog*>(w)->accept();
    });
    form->LoadFile(empty);
    EXPECT_EQ(shown, "The file holds no measurements.");
    EXPECT_EQ(form->Rec.SampleCount(), 0);
}

// Only a completed save names the file: a Save as that cannot be written changes neither the
// file name nor the title.
TEST_F(Window, FailedSaveAsKeepsNameAndTitle) {
    Open(50);
    QString error;
    AnswerNextModal([&](QWidget* w) {
        error = qobject_cast<QMessageBox*>(w)->text();
        static_cast<QDialog*>(w)->accept();
    });
    // The error text names the missing folder, and the file name and title keep the old path.
    EXPECT_FALSE(form->SaveRecordingTo(dir.filePath("no-such-folder/x.txt").toStdString()));
    EXPECT_TRUE(error.contains("no-such-folder")) << error.toStdString();
    EXPECT_EQ(form->Rec.FileName, path.toStdString());
    EXPECT_EQ(form->windowTitle(), "ZEM: " + path);

    const QString copy = dir.filePath("copy.txt");
    // The file dialog is answered with copy.txt, and only this completed save renames the
    // recording and its title.
    AnswerNextModal<QFileDialog>([&](QFileDialog& d) {
        d.selectFile(copy);
        static_cast<QDialog&>(d).accept();
    });
    form->SaveAs();
    EXPECT_EQ(form->Rec.FileName, copy.toStdString());
    EXPECT_EQ(form->windowTitle(), "ZEM: " + copy);
}

// Shift+F fits the scale to small readings; the automatic scale stays what it was.
TEST_F(Window, FitToDataScale) {
    Open(100);
    TChannel& k = *form->Rec.Channels[0];
    // The largest value 6.5 becomes 0.13; CalcStats refreshes the statistics the scale reads.
    for (float& v : k.Values) v *= 0.02f; // at most 0.13
    k.CalcStats();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    form->channelTree->setFocus();
    QTest::keyClick(form->channelTree, Qt::Key_F, Qt::ShiftModifier);
    form->FlushRepaint();
    EXPECT_TRUE(form->fitScaleAction->isChecked());
    // 0.13 fits to 0.2, the same top as the 0.05..0.15 row of FitScaleTop.
    EXPECT_DOUBLE_EQ(form->YTop, 0.2);
    EXPECT_TRUE(form->MakePictureContext().FitToData);
    form->autoScaleAction->trigger();
    form->FlushRepaint();
    EXPECT_FALSE(form->fitScaleAction->isChecked());
    // The automatic top for readings below 10 is 10.
    EXPECT_EQ(form->YTop, 10);
    EXPECT_TRUE(form->scaleMenu->actions().contains(form->fitScaleAction));
}

TEST_F(Window, ManualScaleAndStatusPanels) {
    Open(300);
    AnswerNextModal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    // Rejecting the dialog still switches to manual, with the last automatic top of 10.
    form->manualScaleAction->trigger(); // cancelled: manual with the last automatic top
    EXPECT_EQ(form->ManualTop, 10);
    EXPECT_TRUE(form->manualScaleAction->isChecked());
    form->autoScaleAction->trigger();
    // -1 marks the automatic scale.
    EXPECT_EQ(form->ManualTop, -1);
    EXPECT_TRUE(form->autoScaleAction->isChecked());
    form->FlushRepaint();
    EXPECT_FALSE(form->statusPanels[1]->text().isEmpty());
    EXPECT_FALSE(form->statusBar->isVisible());
}

TEST_F(Window, ALongViewIsDrawnBeforeItsStatisticsAndGetsThemRightAfter) {
    // Long enough for the picture to go first: the scale already follows the new view's largest
    // sample, and when the paint returns the statistics are complete for that view.
    Open(100);
    TRecording& rec = form->Rec;
    // StatsAfterPictureSamples + 1000 samples is enough to take the path where the picture is
    // drawn before the statistics are complete.
    const size_t n = static_cast<size_t>(StatsAfterPictureSamples) + 1000;
    const TDateTime step = rec.Times[1] - rec.Times[0];
    while (rec.Times.size() < n) rec.Times.push_back(rec.Times.back() + step);
    for (auto& k : rec.Channels) {
        k->Values.resize(n);
        // Values repeat 0..9.99, so the first view gets the top 10.
        for (size_t i = 0; i < n; ++i) k->Values[i] = static_cast<float>(i % 1000) * 0.01f;
        k->Invalid.assign(n, 0);
    }
    rec.Channels[0]->Values[n - 10] = 37; // only in the second view
    rec.ViewStart = 0;
    rec.ViewEnd = static_cast<int32_t>(n) - 100;
    form->RepaintGraph();
    form->FlushRepaint();
    EXPECT_EQ(form->YTop, 10);
    rec.ViewEnd = static_cast<int32_t>(n) - 1;
    form->RepaintGraph();
    form->FlushRepaint();
    // 37 appears only in the extended view and is rounded up to the top 50.
    EXPECT_EQ(form->YTop, 50);
    const TChannel& k = *rec.Channels[0];
    EXPECT_TRUE(k.StatsOK);
    EXPECT_EQ(k.Stats.Computed.ToIndex, rec.ViewEnd);
    EXPECT_EQ(k.Stats.Max, 37);
    auto alone = std::make_unique<TChannel>(k.Name, 'E');
    alone->Values = k.Values;
    alone->Invalid = k.Invalid;
    // A separate channel computed with the same parameters must give the same mean and histogram
    // as the statistics finished after the paint.
    alone->StatParams = k.Stats.Computed;
    alone->CalcStats();
    EXPECT_EQ(k.Stats.Mean, alone->Stats.Mean);
    EXPECT_EQ(k.Stats.Histo, alone->Stats.Histo);
}

TEST(ViewerDelays, RepaintsWaitHalfTheirOwnTimeWithinBounds) {
    const ViewerDelays program;
    EXPECT_EQ(program.FirstRepaintMs, 100);
    EXPECT_EQ(program.HoverReadOutMs, 100);
    struct Case {
        double lastPaintMs;
        int delay;
    } cases[] = {{0, 10}, {19.9, 10}, {30, 15}, {31, 16}, {1999, 1000}, {1e12, 1000}};
    for (const Case& c : cases) EXPECT_EQ(NextRepaintDelay(c.lastPaintMs, program), c.delay) << c.lastPaintMs;
    // Without delays the next repaint waits 0 ms.
    EXPECT_EQ(NextRepaintDelay(500, ViewerDelays::None()), 0);
}
