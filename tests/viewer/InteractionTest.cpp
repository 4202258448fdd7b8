// The viewer driven as a person does: mouse paths over the graph, the comment and title editors,
// the channel commands and the clipboard.
#include "analysis/EdgeCriteriaDialog.h"
#include "analysis/HistogramText.h"
#include "analysis/UnitFormulaDialog.h"
#include "base/Conversions.h"
#include "base/Language.h"
#include "gui/InputDialog.h"
#include "gui/MultiLineInputDialog.h"
#include "mpm/ValueTableWindow.h"
#include "recording/CommentText.h"
#include "recording/RecordingTestSupport.h"
#include "support/LanguageScope.h"
#include "support/ModalAnswer.h"
#include "support/SampleLog.h"
#include "viewer/ChannelTreeWidget.h"
#include "viewer/GraphWidget.h"
#include "viewer/ViewerWindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>

using namespace dz;
using dz::test::AnswerNextModal;

namespace {

// Runs f and reports whether it opened a modal window (which is closed again at once).
bool OpensModal(const std::function<void()>& f) {
    // The flag is shared with the timer's lambda, so it stays valid whenever that lambda runs.
    auto opened = std::make_shared<bool>(false);
    // A zero-delay timer fires at the next event-loop pass. If f opens a modal window, that pass
    // is the modal's own loop, which the lambda ends by closing it; otherwise nothing modal is
    // active when it fires.
    QTimer::singleShot(0, [opened] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            *opened = true;
            w->close();
        }
    });
    f();
    // This lets the timer fire even when f opened nothing, so it is not left queued to close a
    // modal window of a later step.
    QCoreApplication::processEvents();
    return *opened;
}

// Captions are compared with the '&' mnemonic markers removed. If no button matches, a failure is
// recorded and the dialog is closed, so its modal loop still ends and the test does not hang.
void ClickButton(QWidget* dialog, const QString& caption) {
    for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>())
        if (b->text().remove('&') == caption) {
            b->click();
            return;
        }
    ADD_FAILURE() << "no button " << caption.toStdString();
    dialog->close();
}

// Accepts the multi-line editor with `text`.
void AnswerMemo(const QString& text, QString* shown = nullptr) {
    // The handler runs on the next MultiLineInputDialog that opens. When `shown` is given, it
    // receives the text the editor offered before that text is replaced.
    AnswerNextModal<MultiLineInputDialog>([text, shown](MultiLineInputDialog& d) {
        if (shown) *shown = d.textEdit->toPlainText();
        d.textEdit->setPlainText(text);
        d.accept();
    });
}

// This is the integer midpoint, e.g. Left 10 and Right 21 give x 15.
QPoint Centre(const TRect& r) {
    return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
}

class Interaction : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test gets its own window. No file from the process command line is loaded, and
        // German format settings make dates read as dd.mm.yyyy with a decimal comma.
        form = std::make_unique<ViewerWindow>(nullptr, ViewerDelays::None());
        form->CommandLineFiles.clear();
        form->Fs = FormatSettings::German();
        form->resize(1200, 700);
        form->show();
        // The window must be on screen before the graph widget's size and painted positions are
        // used.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        // Clipboard checks assume it starts empty.
        QGuiApplication::clipboard()->clear();
    }
    void TearDown() override {
        // The flag is cleared before the window goes, so teardown does not meet the modified state
        // most tests leave behind.
        form->Rec.Modified = false;
        form.reset();
    }
    // `codes` gives one letter per channel, and `remarks` maps a row to a remark; in the tests,
    // one beginning with C becomes a comment and one with A an audio note. The repaint is flushed
    // so that painted positions such as label boxes can be read at once.
    void Open(int rows, const QByteArray& codes = "EB", const std::map<int, QByteArray>& remarks = {}) {
        form->LoadFile(test::WriteSampleLog(dir.filePath("log.txt"), rows, codes, remarks));
        form->FlushRepaint();
    }
    // The view is set directly, bypassing any gesture, then painted at once.
    void SetView(int32_t from, int32_t to) {
        form->Rec.ViewStart = from;
        form->Rec.ViewEnd = to;
        form->RepaintGraph();
        form->FlushRepaint();
    }
    int Width() const { return form->graphWidget->width(); }
    // A mouse path from `start`, 10 pixels per direction letter, then the release.
    void Gesture(QPoint start, const std::string& letters) {
        form->GraphMouseDown(Qt::LeftButton, start.x(), start.y());
        QPoint p = start;
        for (char l : letters) {
            const int dx = (l == 'A' || l == 'B' || l == 'H')   ? 10
                           : (l == 'D' || l == 'E' || l == 'F') ? -10
                                                                : 0;
            const int dy = (l == 'F' || l == 'G' || l == 'H')   ? 10
                           : (l == 'B' || l == 'C' || l == 'D') ? -10
                                                                : 0;
            p += QPoint(dx, dy);
            form->GraphMouseMove(p.x(), p.y());
        }
        form->GraphMouseUp(Qt::LeftButton, p.x(), p.y());
    }
    // UI texts are English for the whole test.
    test::LanguageScope english{LangEnglish};
    // Sample logs are written here and removed with the fixture.
    QTemporaryDir dir;
    std::unique_ptr<ViewerWindow> form;
};

} // namespace

// ---- Mouse ------------------------------------------------------------------------------------

TEST_F(Interaction, NothingHappensWithoutARecording) {
    // With no file loaded, every mouse path and command must stay idle. None may open a window,
    // set a view (ViewEnd stays -1), mark the recording, add a comment or fill the clipboard.
    GraphWidget* box = form->graphWidget;
    EXPECT_FALSE(OpensModal([&] {
        QTest::mousePress(box, Qt::LeftButton, {}, QPoint(300, 200));
        QTest::mouseMove(box, QPoint(200, 200));
        QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(200, 200));
        Gesture(QPoint(300, 200), "EEFFGGHHA"); // the hook
        form->commentAction->trigger();
        form->titleAction->trigger();
        form->deleteChannelAction->trigger();
        form->renameChannelAction->trigger();
        form->channelColourAction->trigger();
        form->convertUnitsAction->trigger();
        form->hfVoltageAction->trigger();
        form->teslaGaussAction->trigger();
        form->deleteCommentAction->trigger();
        form->deleteVisibleCommentsAction->trigger();
        form->copyHistogramDataAction->trigger();
        form->copyAllAction->trigger();
        form->kmlExportAction->trigger();
    }));
    EXPECT_EQ(form->MouseMode, mmIdle);
    EXPECT_EQ(form->Rec.ViewEnd, -1);
    EXPECT_FALSE(form->Rec.Modified);
    EXPECT_TRUE(form->Rec.Comments.empty());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "");
    EXPECT_TRUE(QGuiApplication::clipboard()->image().isNull());
}

// The drag is counted from the press, not from each move: five moves end 100 pixels right of the
// press.
TEST_F(Interaction, DraggingMovesTheViewCountedFromThePress) {
    Open(4001);
    SetView(1000, 3000);
    GraphWidget* box = form->graphWidget;
    const int y = box->height() / 2;
    QTest::mousePress(box, Qt::LeftButton, {}, QPoint(400, y));
    EXPECT_EQ(form->MouseMode, mmDragView);
    for (int x = 420; x <= 500; x += 20) QTest::mouseMove(box, QPoint(x, y));
    EXPECT_EQ(box->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(500, y));
    ViewRange expected{1000, 3000};
    // 100 pixels of a 2000-sample view on a graph `Width()` wide are shifted back; for a
    // 1000-pixel graph that is 200 samples, so ScrollToPos gets 1800.
    dz::ScrollToPos(expected, 4001, 2000 - static_cast<int32_t>(Round(100.0 / Width() * 2000)));
    EXPECT_EQ(form->View(), expected);
    // Dragging right brings earlier samples into view.
    EXPECT_LT(form->Rec.ViewStart, 1000);
    EXPECT_EQ(form->MouseMode, mmIdle);
    EXPECT_EQ(box->cursor().shape(), Qt::ArrowCursor);
    EXPECT_FALSE(form->Rec.Modified);
}

// A move with no button held ends the drag and leaves the view where the press found it.
TEST_F(Interaction, AReleaseThatWentElsewhereEndsTheDrag) {
    Open(4001);
    SetView(1000, 3000);
    GraphWidget* box = form->graphWidget;
    QTest::mousePress(box, Qt::LeftButton, {}, QPoint(400, 200));
    ASSERT_EQ(form->MouseMode, mmDragView);
    // The button came up over a menu; the next move arrives without it.
    QMouseEvent move(QEvent::MouseMove, QPointF(600, 200), box->mapToGlobal(QPointF(600, 200)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(box, &move);
    EXPECT_EQ(form->MouseMode, mmIdle);
    EXPECT_EQ(form->View(), (ViewRange{1000, 3000}));
    QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(600, 200));
}

// A press and release on the same spot is no gesture. It only sets MouseIndex to the sample under
// the mouse, clamped to the view.
TEST_F(Interaction, PressAndReleaseInPlaceChangesNothing) {
    Open(1000);
    SetView(100, 900);
    const QPoint at(Width() / 2, 300);
    EXPECT_FALSE(OpensModal([&] { Gesture(at, ""); }));
    EXPECT_EQ(form->View(), (ViewRange{100, 900}));
    EXPECT_EQ(form->MouseIndex, SampleAtXClamped(at.x(), Width(), ViewRange{100, 900}));
    EXPECT_FALSE(form->Rec.Modified);
}

// The hook opens the comment editor, and the answer is stored as a comment at the sample under the
// mouse.
TEST_F(Interaction, HookGestureOpensTheCommentEditorAtTheMouse) {
    Open(200);
    AnswerMemo("Hook");
    Gesture(QPoint(Width() / 2, 300), "EEFFGGHHA");
    ASSERT_EQ(form->Rec.Comments.size(), 1u);
    EXPECT_EQ(form->Rec.Comments[0].Index, form->MouseIndex);
    EXPECT_EQ(CommentDisplayText(form->Rec.Comments[0].Text), "Hook\r\n");
    EXPECT_TRUE(form->Rec.Modified);
    // Runs of the same direction count once: EE FF GG HH A give EFGHA.
    EXPECT_EQ(form->Gestures.GestureCode, "EFGHA");
    // A trailing copy of the last direction is no hook.
    EXPECT_FALSE(OpensModal([&] { Gesture(QPoint(Width() / 2, 300), "EEFFGGHH"); }));
}

// The label box is only non-empty after the comment has been painted in the view, so the press can
// hit it.
TEST_F(Interaction, PressOnACommentLabelEditsThatComment) {
    Open(100, "EB", {{40, "CHier"}});
    const TRect box = form->Rec.Comments[0].Box;
    ASSERT_NE(box, TRect{});
    QString shown;
    AnswerMemo("Dort", &shown);
    form->GraphMouseDown(Qt::LeftButton, Centre(box).x(), Centre(box).y());
    EXPECT_EQ(form->MouseMode, mmCommentLabel);
    // Moving inside the label keeps the comment's position for the editor.
    form->GraphMouseMove(Centre(box).x() + 1, Centre(box).y());
    form->GraphMouseUp(Qt::LeftButton, Centre(box).x() + 1, Centre(box).y());
    // The editor offers the comment without its leading C.
    EXPECT_EQ(shown, "Hier");
    EXPECT_EQ(form->MouseIndex, 40);
    ASSERT_EQ(form->Rec.Comments.size(), 1u);
    EXPECT_EQ(CommentDisplayText(form->Rec.Comments[0].Text), "Dort\r\n");
    // Scrolled out of the view, the label cannot be pressed at its old place.
    SetView(50, 99);
    form->GraphMouseDown(Qt::LeftButton, Centre(box).x(), Centre(box).y());
    EXPECT_EQ(form->MouseMode, mmDragView);
    form->GraphMouseUp(Qt::LeftButton, Centre(box).x(), Centre(box).y());
}

TEST_F(Interaction, PressOnAnAudioNoteOpensItsFile) {
    // Both files hold the same valid 8-bit WAV: 16000 samples of 128 at 8000 Hz. Only the name
    // differs.
    const std::string wav = dz::test::Wav8(std::vector<uint8_t>(16000, 128), 8000);
    for (const char* name : {"note.wav", "note.bat"}) {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(wav.data(), static_cast<qint64>(wav.size()));
    }
    Open(100, "EB", {{20, "Anote.wav"}, {60, "Anote.bat"}});
    ASSERT_EQ(form->Rec.AudioNotes.size(), 2u);
    std::vector<std::string> opened;
    // The shell call is replaced, so the test only records what would be opened and launches
    // nothing.
    form->OpenWithShell = [&](const std::string& file) { opened.push_back(file); };
    for (const auto& note : form->Rec.AudioNotes) {
        ASSERT_NE(note->Box, TRect{});
        const QPoint c = Centre(note->Box);
        form->GraphMouseDown(Qt::LeftButton, c.x(), c.y());
        EXPECT_EQ(form->MouseMode, mmAudioNote);
        form->GraphMouseUp(Qt::LeftButton, c.x(), c.y());
    }
    // The RIFF/WAVE file named .bat is never handed to the system.
    ASSERT_EQ(opened.size(), 1u);
    // The file is handed over by its canonical path.
    EXPECT_EQ(opened[0], std::filesystem::canonical(dir.filePath("note.wav").toStdString()).string());
}

TEST_F(Interaction, DraggingInTheEdgeStripSetsTheThreshold) {
    Open(300);
    form->edgeDisplayAction->trigger();
    form->FlushRepaint();
    ASSERT_TRUE(form->edgeCriteriaAction->isEnabled());
    // The edge strip is the top `s` = 14 pixels, and `h` is the graph height below it. The press
    // at y 3 lies inside the strip.
    const int s = 7 * 2, h = form->graphWidget->height() - s;
    const int y = s + h / 4;
    form->GraphMouseDown(Qt::LeftButton, 200, 3);
    EXPECT_EQ(form->MouseMode, mmDragThreshold);
    form->GraphMouseMove(200, y);
    EXPECT_EQ(form->graphWidget->MarkerLineY, y);
    const TChannelStatParams& p = form->Rec.Channels[0]->StatParams;
    EXPECT_EQ(p.KritArt, kritThreshold);
    // The threshold is the share of the area below the strip that lies under the mouse, scaled
    // onto YBottom..YTop. With h 400 and y = 14 + 100, (400 - 100) / 400 = 0.75 of the way up.
    EXPECT_DOUBLE_EQ(p.KritWert,
                     static_cast<double>(h - (y - s)) / h * (form->YTop - form->YBottom) + form->YBottom);
    EXPECT_TRUE(form->Rec.Modified);
    form->GraphMouseUp(Qt::LeftButton, 200, y);
    // -1 here means no marker line is drawn.
    EXPECT_EQ(form->graphWidget->MarkerLineY, -1);

    // Without a selected channel the strip changes nothing.
    form->Rec.Modified = false;
    // -1 means no channel is selected.
    form->Rec.SelectedChannel = -1;
    const TChannelStatParams before = form->Rec.Channels[0]->StatParams;
    form->GraphMouseDown(Qt::LeftButton, 200, 3);
    form->GraphMouseMove(200, y + 40);
    form->GraphMouseUp(Qt::LeftButton, 200, y + 40);
    EXPECT_EQ(form->Rec.Channels[0]->StatParams, before);
    EXPECT_FALSE(form->Rec.Modified);
}

TEST_F(Interaction, CirclesZoomAroundTheirCentre) {
    Open(5000);
    SetView(1000, 3000);
    // Clockwise on the screen: zoom in.
    Gesture(QPoint(Width() / 2, 300), "HHGGFFEEDDCCBBAAHHGG");
    const ViewRange in = form->View();
    // Zooming in leaves a narrower view that still overlaps the old one.
    EXPECT_LT(in.End - in.Start, 2000);
    EXPECT_GT(in.End, 1000);
    EXPECT_LT(in.Start, 3000);
    // Counter-clockwise: zoom out again.
    Gesture(QPoint(Width() / 2, 300), "AABBCCDDEEFFGGHHAABB");
    EXPECT_GT(form->View().End - form->View().Start, in.End - in.Start);
    EXPECT_EQ(form->MouseMode, mmIdle);
}

TEST_F(Interaction, TheWheelZoomsAroundTheMouse) {
    Open(5000);
    SetView(1000, 3000);
    GraphWidget* box = form->graphWidget;
    const QPointF at(Width() / 4.0, 200);
    const int32_t underMouse = SampleAtX(at.x(), Width(), form->View());
    auto turn = [&](QPoint delta) {
        QWheelEvent e(at, box->mapToGlobal(at), QPoint(), delta, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(box, &e);
    };
    // 120 is one standard wheel notch in Qt's angle units.
    turn(QPoint(0, 120)); // forward: in
    const ViewRange in = form->View();
    ViewRange expected{1000, 3000};
    // The expected view zooms the first one by WheelZoomFactor for one notch around the sample
    // that was under the mouse.
    dz::RelZoomHere(expected, 5000, underMouse, WheelZoomFactor(ViewRange{1000, 3000}, 120));
    EXPECT_EQ(in, expected);
    EXPECT_LT(in.End - in.Start, 2000);
    // The sample under the mouse stays under it.
    EXPECT_NEAR(SampleAtX(at.x(), Width(), in), underMouse, 1);
    turn(QPoint(0, -120)); // backward: out
    EXPECT_GT(form->View().End - form->View().Start, in.End - in.Start);
    // Two rounded zooms may drift by up to two samples.
    EXPECT_NEAR(SampleAtX(at.x(), Width(), form->View()), underMouse, 2);
    // A sideways turn zooms nothing.
    const ViewRange before = form->View();
    turn(QPoint(120, 0));
    EXPECT_EQ(form->View(), before);
    EXPECT_FALSE(form->Rec.Modified);
}

TEST_F(Interaction, HoverReadOutOnlyForSamplesOfTheRecording) {
    Open(100);
    form->GraphMouseMove(Width() / 2, 200);
    // The move only starts the read-out timer.
    EXPECT_TRUE(form->hoverReadOutTimer->isActive());
    QCoreApplication::processEvents(); // the mouse rests
    EXPECT_FALSE(form->hoverReadOutTimer->isActive());
    const QString readOut = form->statusPanels[0]->text();
    // The read-out gives the time of the sample under the mouse in German format and its value
    // with a decimal comma.
    EXPECT_TRUE(readOut.startsWith("01.03.2012 12:00:")) << readOut.toStdString();
    EXPECT_TRUE(readOut.endsWith(",0")) << readOut.toStdString();
    EXPECT_EQ(form->graphWidget->toolTip(), QString::fromStdString(Text(text::RightClickForComment)));
    // A position left over from a longer recording reads nothing.
    form->MouseIndex = 5000;
    form->ShowHoverReadOut();
    EXPECT_EQ(form->statusPanels[0]->text(), readOut);
}

// ---- Comments and title -----------------------------------------------------------------------

TEST_F(Interaction, PopupOffersTheNearestCommentForDeletion) {
    // With no comments, the popup offers nothing to delete.
    Open(100);
    form->MouseIndex = 50;
    form->PrepareGraphMenu();
    EXPECT_FALSE(form->deleteCommentAction->isVisible());
    Open(100, "EB", {{5, "CHier & da"}});
    form->MouseIndex = 90;
    // With only the comment at 5, the mouse at 90 is offered that one.
    form->PrepareGraphMenu();
    EXPECT_TRUE(form->deleteCommentAction->isVisible());
    EXPECT_EQ(form->deleteCommentAction->property("tag").toInt(), 5);
    // The '&' of the comment is doubled, so the menu shows it instead of taking it as a shortcut
    // marker.
    EXPECT_EQ(form->deleteCommentAction->text(), "Hier && da Delete");
    // Deleting moves the mouse to the comment and empties its text, but the record and its index
    // stay.
    form->deleteCommentAction->trigger();
    EXPECT_EQ(form->MouseIndex, 5);
    EXPECT_EQ(form->Rec.Comments[0].Text, "");
    EXPECT_EQ(form->Rec.Comments[0].Index, 5);
    EXPECT_TRUE(form->Rec.Modified);
    // Editing there again reuses the emptied record.
    AnswerMemo("neu");
    form->commentAction->trigger();
    ASSERT_EQ(form->Rec.Comments.size(), 1u);
    EXPECT_EQ(CommentDisplayText(form->Rec.Comments[0].Text), "neu\r\n");
}

// The stale offer from the first file is triggered after a second file is loaded. It must neither
// touch the new file's comment at the same index nor mark it.
TEST_F(Interaction, OffersOfAnEarlierRecordingAreForgotten) {
    Open(100, "EB", {{5, "CHier"}});
    form->MouseIndex = 7;
    form->PrepareGraphMenu();
    ASSERT_EQ(form->deleteCommentAction->property("tag").toInt(), 5);
    form->Rec.Modified = false;
    Open(50, "EB", {{5, "CNeu"}});
    form->deleteCommentAction->trigger();
    EXPECT_EQ(form->Rec.Comments[0].Text, "CNeu");
    EXPECT_FALSE(form->Rec.Modified);
    // The mouse position of the longer recording carries no comment either.
    form->MouseIndex = 80;
    EXPECT_FALSE(OpensModal([&] { form->commentAction->trigger(); }));
    EXPECT_EQ(form->Rec.Comments.size(), 1u);
}

TEST_F(Interaction, CommentEditorCutsAndCancels) {
    Open(100);
    form->MouseIndex = 20;
    // 200 characters are answered and 127 are kept.
    AnswerMemo(QString(200, 'x'));
    form->commentAction->trigger();
    ASSERT_EQ(form->Rec.Comments.size(), 1u);
    EXPECT_EQ(CommentDisplayText(form->Rec.Comments[0].Text), std::string(127, 'x'));
    // Cancel changes nothing but repaints.
    form->FlushRepaint();
    form->Rec.Modified = false;
    // This handler takes any next modal window and checks that it is the comment editor before
    // cancelling.
    AnswerNextModal([](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), QString::fromStdString(Text(text::EnterCommentForPosition)));
        static_cast<QDialog*>(w)->reject();
    });
    form->commentAction->trigger();
    EXPECT_FALSE(form->Rec.Modified);
    EXPECT_TRUE(form->RepaintPending());
    EXPECT_EQ(CommentDisplayText(form->Rec.Comments[0].Text), std::string(127, 'x'));
}

TEST_F(Interaction, DeleteVisibleCommentsKeepsTheOthers) {
    Open(100, "EB", {{10, "Ca"}, {20, "Cb"}, {30, "Cc"}});
    // Both ends of the view count, so the comments at 10 and 20 go and the one at 30 stays.
    SetView(10, 20);
    form->deleteVisibleCommentsAction->trigger();
    // A deleted comment keeps its slot with index -1.
    EXPECT_EQ(form->Rec.Comments[0].Index, -1);
    EXPECT_EQ(form->Rec.Comments[1].Index, -1);
    EXPECT_EQ(form->Rec.Comments[2].Text, "Cc");
    EXPECT_TRUE(form->Rec.Modified);
}

TEST_F(Interaction, TitleEditor) {
    Open(100);
    QString shown = "unset";
    AnswerMemo("Room 3\nNorth wall", &shown);
    form->titleAction->trigger();
    // With no title yet, the editor opens empty.
    EXPECT_EQ(shown, "");
    // Each line becomes a quoted field, and the fields are joined by commas.
    EXPECT_EQ(form->Rec.Title, "\"Room 3\",\"North wall\"");
    EXPECT_TRUE(form->Rec.Modified);
    form->Rec.Modified = false;
    AnswerNextModal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    form->titleAction->trigger();
    EXPECT_EQ(form->Rec.Title, "\"Room 3\",\"North wall\"");
}

TEST_F(Interaction, ClockCorrectionFromADatedComment) {
    Open(100);
    form->MouseIndex = 30; // 12:00:30
    // The comment names a time 90 seconds after the sample it sits on.
    AnswerMemo("01.03.2012 12:02:00");
    form->commentAction->trigger();
    const TDateTime before = form->Rec.Times[0];
    form->setTimeAction->trigger();
    // Times are in days, so multiplying by 86400 gives seconds. All times shift by the 90 seconds.
    EXPECT_NEAR((form->Rec.Times[0] - before) * 86400, 90, 1e-3);
    EXPECT_EQ(form->windowTitle(), "01.03.2012 12:02:00");
    // Without a dated comment: the message in German, nothing moves.
    form->Rec.Comments.clear();
    QString message;
    // This catches the message box and closes it.
    AnswerNextModal([&](QWidget* w) {
        message = static_cast<QMessageBox*>(w)->text();
        static_cast<QDialog*>(w)->close();
    });
    const TDateTime moved = form->Rec.Times[0];
    form->setTimeAction->trigger();
    EXPECT_EQ(message, "Bitte Datum/Uhrzeit im Format dd.mm.yyyy hh:nn eingeben.");
    EXPECT_EQ(form->Rec.Times[0], moved);
    EXPECT_EQ(form->windowTitle(), "29.12.1899");
}

// ---- Edge criteria ------------------------------------------------------------------------------

TEST_F(Interaction, StatisticsRowOpensTheEdgeCriteriaOfItsChannel) {
    // Three channels, so STAT2 is the statistics row of the third channel, Kanal3.
    Open(100, "EBE");
    // Without the edge display a click on a statistics row does nothing.
    QTreeWidgetItem* stat = nullptr;
    for (QTreeWidgetItemIterator it(form->channelTree); *it; ++it)
        if ((*it)->text(0) == "STAT2") stat = *it;
    ASSERT_NE(stat, nullptr);
    // The statistics row is ten channel rows high, so the block fits into it.
    form->channelTree->expandAll();
    QCoreApplication::processEvents();
    // The statistics row is ten channel rows high, and its parent row one.
    EXPECT_EQ(form->channelTree->visualItemRect(stat).height(), 10 * form->channelTree->ChannelRowHeight());
    EXPECT_EQ(form->channelTree->visualItemRect(stat->parent()).height(),
              form->channelTree->ChannelRowHeight());
    form->channelTree->setCurrentItem(stat);
    // Without the edge display, the click opens no window.
    EXPECT_FALSE(OpensModal([&] { form->ChannelTreeClicked(); }));
    form->edgeDisplayAction->trigger();
    form->channelTree->setCurrentItem(stat);
    QString caption;
    AnswerNextModal([&](QWidget* w) {
        caption = w->windowTitle();
        static_cast<QDialog*>(w)->reject();
    });
    // The click opens the edge criteria of Kanal3, and the selection moves from the statistics row
    // to its channel row.
    form->ChannelTreeClicked();
    EXPECT_EQ(caption, "Kanal3");
    EXPECT_EQ(form->Rec.SelectedChannel, 2);
    EXPECT_FALSE(stat->isSelected());
    EXPECT_TRUE(stat->parent()->isSelected());
}

TEST_F(Interaction, AChannelNamedLikeAStatisticsRowIsStillAChannel) {
    Open(100, "EBE");
    form->edgeDisplayAction->trigger();
    // The tree is rebuilt after the rename so the row shows the new name.
    form->Rec.Channels[1]->Name = "STAT0";
    form->BuildChannelTree();
    QTreeWidgetItem* row = form->channelTree->ChannelRow(1);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->text(0), "STAT0");
    form->channelTree->setCurrentItem(row);
    EXPECT_EQ(form->Rec.SelectedChannel, 1);
    // Its row is no statistics row: no edge criteria, and channel 0 is not selected instead.
    EXPECT_FALSE(OpensModal([&] { form->ChannelTreeClicked(); }));
    EXPECT_EQ(form->Rec.SelectedChannel, 1);
    EXPECT_TRUE(row->isSelected());
}

TEST_F(Interaction, EdgeCriteriaApplyLiveAndCancelRestoresEveryChannel) {
    Open(100, "EBE");
    form->edgeDisplayAction->trigger();
    form->FlushRepaint();
    std::vector<TChannelStatParams> before;
    for (auto& c : form->Rec.Channels) before.push_back(c->StatParams);
    std::vector<int> liveKinds;
    AnswerNextModal([&](QWidget* w) {
        auto* d = qobject_cast<EdgeCriteriaDialog*>(w);
        ASSERT_NE(d, nullptr);
        // All channels get the defaults at once. The kinds are read while the dialog is still
        // open, to show that they already apply.
        d->allChannelsBox->setChecked(true);
        d->defaultButton->click();
        for (auto& c : form->Rec.Channels) liveKinds.push_back(c->StatParams.KritArt);
        d->reject();
    });
    form->edgeCriteriaAction->trigger();
    EXPECT_EQ(liveKinds, std::vector<int>(3, before[0].KritArt));
    // Cancelling restores each channel's parameters, but the recording stays marked.
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(form->Rec.Channels[i]->StatParams, before[i]) << i;
    EXPECT_TRUE(form->Rec.Modified); // every application marks the recording
}

// ---- Channel commands ---------------------------------------------------------------------------

TEST_F(Interaction, TeslaGaussConvertsEveryChannelAndTurnsAround) {
    // Channels 0 and 2 use unit B and channel 1 uses E; one trigger converts every B channel, not
    // just the selected one.
    Open(50, "BEB");
    form->Rec.SelectedChannel = 0;
    const float v = form->Rec.Channels[2]->Values[3];
    form->teslaGaussAction->trigger();
    EXPECT_EQ(form->Rec.Channels[0]->UnitCode, 'b');
    EXPECT_EQ(form->Rec.Channels[2]->UnitCode, 'b');
    EXPECT_EQ(form->Rec.Channels[1]->UnitCode, 'E');
    // Each value is divided by 100 on the way to the other unit.
    EXPECT_FLOAT_EQ(form->Rec.Channels[2]->Values[3], v / 100);
    EXPECT_EQ(form->teslaGaussAction->text(), "mG -> nT");
    EXPECT_EQ(form->teslaGaussAction->property("tag").toInt(), 2);
    // A second trigger converts back.
    form->teslaGaussAction->trigger();
    EXPECT_EQ(form->Rec.Channels[2]->UnitCode, 'B');
    EXPECT_FLOAT_EQ(form->Rec.Channels[2]->Values[3], v);
    EXPECT_EQ(form->teslaGaussAction->text(), "nT -> mG");
    EXPECT_TRUE(form->Rec.Modified);
}

TEST_F(Interaction, DeleteAsksFirst) {
    Open(50, "EEEE");
    form->Rec.SelectedChannel = 1;
    QString question;
    AnswerNextModal([&](QWidget* w) {
        question = static_cast<QMessageBox*>(w)->text();
        EXPECT_EQ(w->windowTitle(), "Question");
        // No keeps all four channels and leaves the recording unmarked.
        ClickButton(w, "No");
    });
    form->deleteChannelAction->trigger();
    EXPECT_EQ(question, "Really delete channel Kanal2?");
    EXPECT_EQ(form->Rec.ChannelCount(), 4);
    EXPECT_FALSE(form->Rec.Modified);
    AnswerNextModal([](QWidget* w) { ClickButton(w, "Yes"); });
    form->deleteChannelAction->trigger();
    ASSERT_EQ(form->Rec.ChannelCount(), 3);
    // The last channel, Kanal4, takes the deleted channel's slot, and Kanal3 stays at index 2.
    EXPECT_EQ(form->Rec.Channels[1]->Name, "Kanal4");
    EXPECT_EQ(form->Rec.Channels[2]->Name, "Kanal3");
    EXPECT_EQ(form->channelTree->topLevelItemCount(), 3);
    EXPECT_TRUE(form->Rec.Modified);
    EXPECT_TRUE(form->RepaintPending());
}

TEST_F(Interaction, RenameOnlyWhenConfirmed) {
    Open(50, "EE");
    form->Rec.SelectedChannel = 1;
    AnswerNextModal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    form->renameChannelAction->trigger();
    EXPECT_EQ(form->Rec.Channels[1]->Name, "Kanal2");
    EXPECT_FALSE(form->Rec.Modified);
    AnswerNextModal([](QWidget* w) {
        auto* d = qobject_cast<InputDialog*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->valueEdit->text(), "Kanal2");
        d->valueEdit->setText("Wand");
        d->accept();
    });
    form->renameChannelAction->trigger();
    EXPECT_EQ(form->Rec.Channels[1]->Name, "Wand");
    EXPECT_TRUE(form->Rec.Modified);
    bool found = false;
    for (QTreeWidgetItemIterator it(form->channelTree); *it; ++it) found = found || (*it)->text(0) == "Wand";
    EXPECT_TRUE(found);
}

TEST_F(Interaction, SumOfTheShownChannels) {
    Open(50, "EBE");
    form->Rec.ChannelShown = {};
    form->Rec.ChannelShown[0] = form->Rec.ChannelShown[1] = true;
    QString message;
    AnswerNextModal([&](QWidget* w) {
        message = static_cast<QMessageBox*>(w)->text();
        w->close();
    });
    // Channels 0 and 1 have different units, so the sum is refused with a message and no channel
    // is added.
    form->sumChannelsAction->trigger();
    EXPECT_EQ(message, QString::fromStdString(Text(text::OnlySameUnitCanBeAdded)));
    EXPECT_EQ(form->Rec.ChannelCount(), 3);
    // With channels 0 and 2, both unit E, a sum channel is appended.
    form->Rec.ChannelShown[1] = false;
    form->Rec.ChannelShown[2] = true;
    form->sumChannelsAction->trigger();
    ASSERT_EQ(form->Rec.ChannelCount(), 4);
    EXPECT_EQ(form->Rec.Channels[3]->Name, "Kanal1 Kanal3");
    const float a = form->Rec.Channels[0]->Values[4], b = form->Rec.Channels[2]->Values[4];
    // The sum is the root of the sum of squares, e.g. 3 and 4 give 5.
    EXPECT_NEAR(form->Rec.Channels[3]->Values[4], std::sqrt(a * a + b * b), 1e-4);
}

TEST_F(Interaction, DerivedChannels) {
    Open(50, "PU");
    // Formula: OK appends the root formula channel.
    form->Rec.SelectedChannel = 0;
    // Accepting the formula dialog unchanged appends a channel in mV/m that is shown at once.
    AnswerNextModal([](QWidget* w) {
        ASSERT_NE(qobject_cast<UnitFormulaDialog*>(w), nullptr);
        static_cast<QDialog*>(w)->accept();
    });
    form->convertUnitsAction->trigger();
    ASSERT_EQ(form->Rec.ChannelCount(), 3);
    EXPECT_EQ(form->Rec.Channels[2]->Name, "Kanal1 in mV/m");
    EXPECT_TRUE(form->Rec.ChannelShown[2]);
    // Power density to field strength.
    form->Rec.SelectedChannel = 0;
    // The action is enabled by hand before it is triggered.
    form->powerToFieldStrengthAction->setEnabled(true);
    form->powerToFieldStrengthAction->trigger();
    ASSERT_EQ(form->Rec.ChannelCount(), 4);
    EXPECT_EQ(form->Rec.Channels[3]->Name, "Kanal1 in mV/m");
    EXPECT_EQ(form->Rec.Channels[3]->UnitCode, 'D');
    // HF voltage: cancelled, then confirmed with the preselected range.
    form->Rec.SelectedChannel = 1;
    // Cancelled, no channel is added.
    AnswerNextModal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    form->hfVoltageAction->trigger();
    EXPECT_EQ(form->Rec.ChannelCount(), 4);
    AnswerNextModal([](QWidget* w) { static_cast<QDialog*>(w)->accept(); });
    form->hfVoltageAction->trigger();
    ASSERT_EQ(form->Rec.ChannelCount(), 5);
    EXPECT_EQ(form->Rec.Channels[4]->Name, "HF");
    EXPECT_EQ(form->Rec.Channels[4]->UnitCode, 'P');
    // The HF channel holds the absolute value of 0.01 times the source value.
    EXPECT_FLOAT_EQ(form->Rec.Channels[4]->Values[2], std::abs(0.01f * form->Rec.Channels[1]->Values[2]));
    EXPECT_EQ(form->channelTree->topLevelItemCount(), 5);
}

TEST_F(Interaction, TemporaryColour) {
    Open(50, "EB");
    form->Rec.SelectedChannel = 1;
    AnswerNextModal([](QWidget* w) {
        auto* d = qobject_cast<QColorDialog*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->currentColor(), QColor(0, 0, 255)); // blue, the second default colour
        d->setCurrentColor(QColor(255, 128, 0));
        d->accept();
    });
    form->channelColourAction->trigger();
    // The colour is stored with red in the low byte: (255,128,0) becomes 0x0080FF.
    EXPECT_EQ(form->Rec.Channels[1]->Color, 0x0080FFu);
    // The colour change does not mark the recording.
    EXPECT_FALSE(form->Rec.Modified);
}

TEST_F(Interaction, ASelectionThatWasDeletedSelectsNothing) {
    Open(50, "EBU");
    // Index 7 lies past the three channels, so each command below must do nothing.
    form->Rec.SelectedChannel = 7;
    EXPECT_FALSE(OpensModal([&] {
        form->deleteChannelAction->trigger();
        form->renameChannelAction->trigger();
        form->channelColourAction->trigger();
        form->convertUnitsAction->trigger();
        form->hfVoltageAction->trigger();
        form->teslaGaussAction->trigger();
        form->powerToFieldStrengthAction->trigger();
        form->EditEdgeCriteria();
        form->PrepareChannelMenu();
    }));
    EXPECT_EQ(form->Rec.ChannelCount(), 3);
    EXPECT_FALSE(form->Rec.Modified);
    // The edge strip with such a selection changes nothing either.
    form->edgeDisplayAction->trigger();
    form->FlushRepaint();
    form->Rec.SelectedChannel = 7;
    // A press at y 2 lies in the edge strip, and the drag there must not change any threshold.
    form->GraphMouseDown(Qt::LeftButton, 100, 2);
    form->GraphMouseMove(100, 200);
    form->GraphMouseUp(Qt::LeftButton, 100, 200);
    EXPECT_FALSE(form->Rec.Modified);
}

// ---- Clipboard --------------------------------------------------------------------------------

TEST_F(Interaction, ClipboardPictures) {
    Open(200, "EBE");
    form->Rec.ChannelShown = {};
    form->Rec.ChannelShown[0] = form->Rec.ChannelShown[2] = true;
    form->FlushRepaint();
    form->copyGraphAction->trigger();
    // The graph copy has the size of the painted bitmap.
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), form->graphWidget->Bitmap.size());
    form->copyAllAction->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(1500, 1000));
    form->copyHistogramsAction->trigger();
    // One 192-pixel histogram per shown channel, two here, across the tree panel's width.
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(form->treePanel->width(), 2 * 192));
    form->copyHistogramDataAction->trigger();
    // The text covers only the shown channels, Kanal1 and Kanal3, each opened by its name and
    // CRLF.
    const QString expected =
        QString::fromStdString(HistogramText(form->Rec, ShownChannelIndices(form->Rec), form->Fs));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), expected);
    EXPECT_TRUE(expected.startsWith("Kanal1\r\n"));
    EXPECT_TRUE(expected.contains("\r\nKanal3\r\n"));
    EXPECT_FALSE(form->Rec.Modified);
}

// ---- Other windows ------------------------------------------------------------------------------

TEST_F(Interaction, ValueTableFollowsTheGraph) {
    Open(100, "EB", {{10, "Ceins"}, {20, "Czwei"}});
    form->valueTableAction->trigger();
    auto* table = qobject_cast<ValueTableWindow*>(form->valueTableWindow.data());
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->isVisible());
    // One row per comment in the view.
    EXPECT_EQ(table->Table().Rows.size(), 2u);
    SetView(15, 99);
    // The view 15..99 drops the comment at 10, and the open table follows.
    EXPECT_EQ(table->Table().Rows.size(), 1u);
    form->valueTableAction->trigger();
    // Triggering again reuses the open window.
    EXPECT_EQ(form->valueTableWindow.data(), table);
}

TEST_F(Interaction, MultiPointFilesGoToTheirWindow) {
    // The window brings its own handler for these files.
    EXPECT_TRUE(static_cast<bool>(form->OpenMPMFile));
    std::string handed;
    form->OpenMPMFile = [&](const std::string& path) { handed = path; };
    const QString path = dir.filePath("room.4PM");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("x\r\n");
    f.close();
    // A file with the .4PM extension is handed to that handler and not loaded into this recording.
    form->LoadFile(path);
    EXPECT_EQ(handed, path.toStdString());
}

// The sum takes its statistics parameters from a summed channel; its edge rate is right at once,
// not only after the view changes.
TEST_F(Interaction, SumChannelStatisticsAreCompleteAtOnce) {
    Open(500, "EEE");
    form->Rec.ChannelShown = {};
    form->Rec.ChannelShown[0] = form->Rec.ChannelShown[1] = true;
    form->edgeDisplayAction->trigger();
    form->FlushRepaint();
    form->sumChannelsAction->trigger();
    form->FlushRepaint();
    TChannel& sum = *form->Rec.Channels[3];
    ASSERT_TRUE(sum.StatsOK);
    const double shown = sum.Stats.EdgesPerHour;
    EXPECT_GT(shown, 0);
    // The edge rate must already be the value a fresh calculation gives.
    sum.CalcStats();
    EXPECT_EQ(shown, sum.Stats.EdgesPerHour);
}
