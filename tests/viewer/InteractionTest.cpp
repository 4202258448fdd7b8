// The viewer driven as a person does: mouse paths over the graph, the comment and title editors,
// the channel commands and the clipboard.
#include "analysis/ChannelEdits.h"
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
#include "viewer/ViewerChannels.h"
#include "viewer/ViewerComments.h"
#include "viewer/ViewerExports.h"
#include "viewer/ViewerFiles.h"
#include "viewer/ViewerMouse.h"
#include "viewer/ViewerViewCommands.h"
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
#include <QMenu>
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
    auto opened = std::make_shared<bool>(false);
    QTimer::singleShot(0, [opened] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            *opened = true;
            w->close();
        }
    });
    f();
    QCoreApplication::processEvents();
    return *opened;
}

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
    AnswerNextModal<MultiLineInputDialog>([text, shown](MultiLineInputDialog& d) {
        if (shown) *shown = d.textEdit->toPlainText();
        d.textEdit->setPlainText(text);
        d.accept();
    });
}

QPoint Centre(const TRect& r) {
    return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
}

class Interaction : public ::testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<ViewerWindow>(nullptr, ViewerDelays::None());
        form->SetFormatSettings(FormatSettings::German());
        form->resize(1200, 700);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        QGuiApplication::clipboard()->clear();
    }
    void TearDown() override { form.reset(); }
    void Open(int rows, const QByteArray& codes = "EB", const std::map<int, QByteArray>& remarks = {}) {
        form->LoadFile(test::WriteSampleLog(dir.filePath("log.txt"), rows, codes, remarks));
        form->FlushRepaint();
    }
    void SetView(int32_t from, int32_t to) {
        form->SetView({from, to});
        form->RepaintGraph();
        form->FlushRepaint();
    }
    // Exactly these channels shown.
    void ShowOnly(std::initializer_list<int32_t> shown) {
        for (int32_t k = 0; k < form->Recording().ChannelCount(); ++k)
            form->Channels().SetShown(k, std::find(shown.begin(), shown.end(), k) != shown.end());
    }
    int Width() const { return form->Graph()->width(); }
    // A mouse path from `start`, 10 pixels per direction letter, then the release.
    void Gesture(QPoint start, const std::string& letters) {
        form->Mouse().Down(Qt::LeftButton, start.x(), start.y());
        QPoint p = start;
        for (char l : letters) {
            const int dx = (l == 'A' || l == 'B' || l == 'H')   ? 10
                           : (l == 'D' || l == 'E' || l == 'F') ? -10
                                                                : 0;
            const int dy = (l == 'F' || l == 'G' || l == 'H')   ? 10
                           : (l == 'B' || l == 'C' || l == 'D') ? -10
                                                                : 0;
            p += QPoint(dx, dy);
            form->Mouse().Move(p.x(), p.y());
        }
        form->Mouse().Up(Qt::LeftButton, p.x(), p.y());
    }
    test::LanguageScope english{LangEnglish};
    QTemporaryDir dir;
    std::unique_ptr<ViewerWindow> form;
};

} // namespace

// ---- Mouse ------------------------------------------------------------------------------------

TEST_F(Interaction, NothingHappensWithoutARecording) {
    GraphWidget* box = form->Graph();
    EXPECT_FALSE(OpensModal([&] {
        QTest::mousePress(box, Qt::LeftButton, {}, QPoint(300, 200));
        QTest::mouseMove(box, QPoint(200, 200));
        QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(200, 200));
        Gesture(QPoint(300, 200), "EEFFGGHHA"); // the hook
        form->Action("commentAction")->trigger();
        form->Action("titleAction")->trigger();
        form->Action("deleteChannelAction")->trigger();
        form->Action("renameChannelAction")->trigger();
        form->Action("channelColourAction")->trigger();
        form->Action("convertUnitsAction")->trigger();
        form->Action("hfVoltageAction")->trigger();
        form->Action("teslaGaussAction")->trigger();
        form->Action("deleteCommentAction")->trigger();
        form->Action("deleteVisibleCommentsAction")->trigger();
        form->Action("copyHistogramDataAction")->trigger();
        form->Action("copyAllAction")->trigger();
        form->Action("kmlExportAction")->trigger();
    }));
    EXPECT_EQ(form->Mouse().Mode(), mmIdle);
    EXPECT_EQ(form->Recording().ViewEnd, -1);
    EXPECT_FALSE(form->Recording().Modified);
    EXPECT_TRUE(form->Recording().Comments.empty());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "");
    EXPECT_TRUE(QGuiApplication::clipboard()->image().isNull());
}

TEST_F(Interaction, DraggingMovesTheViewCountedFromThePress) {
    Open(4001);
    SetView(1000, 3000);
    GraphWidget* box = form->Graph();
    const int y = box->height() / 2;
    QTest::mousePress(box, Qt::LeftButton, {}, QPoint(400, y));
    EXPECT_EQ(form->Mouse().Mode(), mmDragView);
    for (int x = 420; x <= 500; x += 20) QTest::mouseMove(box, QPoint(x, y));
    EXPECT_EQ(box->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(500, y));
    ViewRange expected{1000, 3000};
    dz::ScrollToPos(expected, 4001, 2000 - static_cast<int32_t>(Round(100.0 / Width() * 2000)));
    EXPECT_EQ(form->View(), expected);
    EXPECT_LT(form->Recording().ViewStart, 1000);
    EXPECT_EQ(form->Mouse().Mode(), mmIdle);
    EXPECT_EQ(box->cursor().shape(), Qt::ArrowCursor);
    EXPECT_FALSE(form->Recording().Modified);
}

TEST_F(Interaction, AReleaseThatWentElsewhereEndsTheDrag) {
    Open(4001);
    SetView(1000, 3000);
    GraphWidget* box = form->Graph();
    QTest::mousePress(box, Qt::LeftButton, {}, QPoint(400, 200));
    ASSERT_EQ(form->Mouse().Mode(), mmDragView);
    // The button came up over a menu; the next move arrives without it.
    QMouseEvent move(QEvent::MouseMove, QPointF(600, 200), box->mapToGlobal(QPointF(600, 200)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(box, &move);
    EXPECT_EQ(form->Mouse().Mode(), mmIdle);
    EXPECT_EQ(form->View(), (ViewRange{1000, 3000}));
    QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(600, 200));
}

TEST_F(Interaction, PressAndReleaseInPlaceChangesNothing) {
    Open(1000);
    SetView(100, 900);
    const QPoint at(Width() / 2, 300);
    EXPECT_FALSE(OpensModal([&] { Gesture(at, ""); }));
    EXPECT_EQ(form->View(), (ViewRange{100, 900}));
    EXPECT_EQ(form->Document().MouseIndex(), SampleAtXClamped(at.x(), Width(), ViewRange{100, 900}));
    EXPECT_FALSE(form->Recording().Modified);
}

TEST_F(Interaction, HookGestureOpensTheCommentEditorAtTheMouse) {
    Open(200);
    AnswerMemo("Hook");
    Gesture(QPoint(Width() / 2, 300), "EEFFGGHHA");
    ASSERT_EQ(form->Recording().Comments.size(), 1u);
    EXPECT_EQ(form->Recording().Comments[0].Index, form->Document().MouseIndex());
    EXPECT_EQ(CommentDisplayText(form->Recording().Comments[0].Text), "Hook\r\n");
    EXPECT_TRUE(form->Recording().Modified);
    EXPECT_EQ(form->Mouse().GestureCode(), "EFGHA");
    // A trailing copy of the last direction is no hook.
    EXPECT_FALSE(OpensModal([&] { Gesture(QPoint(Width() / 2, 300), "EEFFGGHH"); }));
}

TEST_F(Interaction, PressOnACommentLabelEditsThatComment) {
    Open(100, "EB", {{40, "CHier"}});
    const TRect box = form->Recording().Comments[0].Box;
    ASSERT_NE(box, TRect{});
    QString shown;
    AnswerMemo("Dort", &shown);
    form->Mouse().Down(Qt::LeftButton, Centre(box).x(), Centre(box).y());
    EXPECT_EQ(form->Mouse().Mode(), mmCommentLabel);
    // Moving inside the label keeps the comment's position for the editor.
    form->Mouse().Move(Centre(box).x() + 1, Centre(box).y());
    form->Mouse().Up(Qt::LeftButton, Centre(box).x() + 1, Centre(box).y());
    EXPECT_EQ(shown, "Hier");
    EXPECT_EQ(form->Document().MouseIndex(), 40);
    ASSERT_EQ(form->Recording().Comments.size(), 1u);
    EXPECT_EQ(CommentDisplayText(form->Recording().Comments[0].Text), "Dort\r\n");
    // Scrolled out of the view, the label cannot be pressed at its old place.
    SetView(50, 99);
    form->Mouse().Down(Qt::LeftButton, Centre(box).x(), Centre(box).y());
    EXPECT_EQ(form->Mouse().Mode(), mmDragView);
    form->Mouse().Up(Qt::LeftButton, Centre(box).x(), Centre(box).y());
}

TEST_F(Interaction, PressOnAnAudioNoteOpensItsFile) {
    const std::string wav = dz::test::Wav8(std::vector<uint8_t>(16000, 128), 8000);
    for (const char* name : {"note.wav", "note.bat"}) {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(wav.data(), static_cast<qint64>(wav.size()));
    }
    Open(100, "EB", {{20, "Anote.wav"}, {60, "Anote.bat"}});
    ASSERT_EQ(form->Recording().AudioNotes.size(), 2u);
    std::vector<std::string> opened;
    form->Mouse().SetShellOpener([&](const std::string& file) { opened.push_back(file); });
    for (const auto& note : form->Recording().AudioNotes) {
        ASSERT_NE(note->Box, TRect{});
        const QPoint c = Centre(note->Box);
        form->Mouse().Down(Qt::LeftButton, c.x(), c.y());
        EXPECT_EQ(form->Mouse().Mode(), mmAudioNote);
        form->Mouse().Up(Qt::LeftButton, c.x(), c.y());
    }
    // The RIFF/WAVE file named .bat is never handed to the system.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], std::filesystem::canonical(dir.filePath("note.wav").toStdString()).string());
}

TEST_F(Interaction, DraggingInTheEdgeStripSetsTheThreshold) {
    Open(300);
    form->Action("edgeDisplayAction")->trigger();
    form->FlushRepaint();
    ASSERT_TRUE(form->Action("edgeCriteriaAction")->isEnabled());
    const int s = 7 * 2, h = form->Graph()->height() - s;
    const int y = s + h / 4;
    form->Mouse().Down(Qt::LeftButton, 200, 3);
    EXPECT_EQ(form->Mouse().Mode(), mmDragThreshold);
    form->Mouse().Move(200, y);
    EXPECT_EQ(form->Graph()->MarkerLine(), y);
    const TChannelStatParams& p = form->Recording().Channels[0]->StatParams;
    EXPECT_EQ(p.KritArt, kritThreshold);
    EXPECT_DOUBLE_EQ(p.KritWert, static_cast<double>(h - (y - s)) / h *
                                         (form->Document().Scale().Top - form->Document().Scale().Bottom) +
                                     form->Document().Scale().Bottom);
    EXPECT_TRUE(form->Recording().Modified);
    form->Mouse().Up(Qt::LeftButton, 200, y);
    EXPECT_EQ(form->Graph()->MarkerLine(), -1);

    // The whole drag is one edit. Without a selected channel the strip changes nothing.
    form->Undo();
    form->Channels().Select(-1);
    const TChannelStatParams before = form->Recording().Channels[0]->StatParams;
    form->Mouse().Down(Qt::LeftButton, 200, 3);
    form->Mouse().Move(200, y + 40);
    form->Mouse().Up(Qt::LeftButton, 200, y + 40);
    EXPECT_EQ(form->Recording().Channels[0]->StatParams, before);
    EXPECT_FALSE(form->Recording().Modified);
}

TEST_F(Interaction, CirclesZoomAroundTheirCentre) {
    Open(5000);
    SetView(1000, 3000);
    // Clockwise on the screen: zoom in.
    Gesture(QPoint(Width() / 2, 300), "HHGGFFEEDDCCBBAAHHGG");
    const ViewRange in = form->View();
    EXPECT_LT(in.End - in.Start, 2000);
    EXPECT_GT(in.End, 1000);
    EXPECT_LT(in.Start, 3000);
    // Counter-clockwise: zoom out again.
    Gesture(QPoint(Width() / 2, 300), "AABBCCDDEEFFGGHHAABB");
    EXPECT_GT(form->View().End - form->View().Start, in.End - in.Start);
    EXPECT_EQ(form->Mouse().Mode(), mmIdle);
}

TEST_F(Interaction, TheWheelZoomsAroundTheMouse) {
    Open(5000);
    SetView(1000, 3000);
    GraphWidget* box = form->Graph();
    const QPointF at(Width() / 4.0, 200);
    const int32_t underMouse = SampleAtX(at.x(), Width(), form->View());
    auto turn = [&](QPoint delta) {
        QWheelEvent e(at, box->mapToGlobal(at), QPoint(), delta, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(box, &e);
    };
    turn(QPoint(0, 120)); // forward: in
    const ViewRange in = form->View();
    ViewRange expected{1000, 3000};
    dz::RelZoomHere(expected, 5000, underMouse, WheelZoomFactor(ViewRange{1000, 3000}, 120));
    EXPECT_EQ(in, expected);
    EXPECT_LT(in.End - in.Start, 2000);
    // The sample under the mouse stays under it.
    EXPECT_NEAR(SampleAtX(at.x(), Width(), in), underMouse, 1);
    turn(QPoint(0, -120)); // backward: out
    EXPECT_GT(form->View().End - form->View().Start, in.End - in.Start);
    EXPECT_NEAR(SampleAtX(at.x(), Width(), form->View()), underMouse, 2);
    // A sideways turn zooms nothing.
    const ViewRange before = form->View();
    turn(QPoint(120, 0));
    EXPECT_EQ(form->View(), before);
    EXPECT_FALSE(form->Recording().Modified);
}

TEST_F(Interaction, HoverReadOutOnlyForSamplesOfTheRecording) {
    Open(100);
    form->Mouse().Move(Width() / 2, 200);
    EXPECT_TRUE(form->Mouse().HoverReadOutPending());
    QCoreApplication::processEvents(); // the mouse rests
    EXPECT_FALSE(form->Mouse().HoverReadOutPending());
    const QString readOut = form->StatusPanel(0)->text();
    EXPECT_TRUE(readOut.startsWith("01.03.2012 12:00:")) << readOut.toStdString();
    EXPECT_TRUE(readOut.endsWith(",0")) << readOut.toStdString();
    EXPECT_EQ(form->Graph()->toolTip(), QString::fromStdString(Text(text::RightClickForComment)));
    // A position left over from a longer recording reads nothing.
    form->SetMouseIndex(5000);
    form->Mouse().ShowHoverReadOut();
    EXPECT_EQ(form->StatusPanel(0)->text(), readOut);
}

// ---- Comments and title -----------------------------------------------------------------------

TEST_F(Interaction, PopupOffersTheNearestCommentForDeletion) {
    Open(100);
    form->SetMouseIndex(50);
    form->Comments().PrepareGraphMenu();
    EXPECT_FALSE(form->Action("deleteCommentAction")->isVisible());
    Open(100, "EB", {{5, "CHier & da"}});
    form->SetMouseIndex(90);
    form->Comments().PrepareGraphMenu();
    EXPECT_TRUE(form->Action("deleteCommentAction")->isVisible());
    EXPECT_EQ(form->Action("deleteCommentAction")->property("tag").toInt(), 5);
    EXPECT_EQ(form->Action("deleteCommentAction")->text(), "Hier && da Delete");
    form->Action("deleteCommentAction")->trigger();
    EXPECT_EQ(form->Document().MouseIndex(), 5);
    EXPECT_EQ(form->Recording().Comments[0].Text, "");
    EXPECT_EQ(form->Recording().Comments[0].Index, 5);
    EXPECT_TRUE(form->Recording().Modified);
    // Editing there again reuses the emptied record.
    AnswerMemo("neu");
    form->Action("commentAction")->trigger();
    ASSERT_EQ(form->Recording().Comments.size(), 1u);
    EXPECT_EQ(CommentDisplayText(form->Recording().Comments[0].Text), "neu\r\n");
}

TEST_F(Interaction, OffersOfAnEarlierRecordingAreForgotten) {
    Open(100, "EB", {{5, "CHier"}});
    form->SetMouseIndex(7);
    form->Comments().PrepareGraphMenu();
    ASSERT_EQ(form->Action("deleteCommentAction")->property("tag").toInt(), 5);
    Open(50, "EB", {{5, "CNeu"}});
    form->Action("deleteCommentAction")->trigger();
    EXPECT_EQ(form->Recording().Comments[0].Text, "CNeu");
    EXPECT_FALSE(form->Recording().Modified);
    // The mouse position of the longer recording carries no comment either.
    form->SetMouseIndex(80);
    EXPECT_FALSE(OpensModal([&] { form->Action("commentAction")->trigger(); }));
    EXPECT_EQ(form->Recording().Comments.size(), 1u);
}

TEST_F(Interaction, CommentEditorCutsAndCancels) {
    Open(100);
    form->SetMouseIndex(20);
    AnswerMemo(QString(200, 'x'));
    form->Action("commentAction")->trigger();
    ASSERT_EQ(form->Recording().Comments.size(), 1u);
    EXPECT_EQ(CommentDisplayText(form->Recording().Comments[0].Text), std::string(127, 'x'));
    // Cancel changes nothing but repaints.
    form->FlushRepaint();
    ASSERT_TRUE(form->Files().SaveRecording());
    AnswerNextModal([](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), QString::fromStdString(Text(text::EnterCommentForPosition)));
        static_cast<QDialog*>(w)->reject();
    });
    form->Action("commentAction")->trigger();
    EXPECT_FALSE(form->Recording().Modified);
    EXPECT_TRUE(form->RepaintPending());
    EXPECT_EQ(CommentDisplayText(form->Recording().Comments[0].Text), std::string(127, 'x'));
}

TEST_F(Interaction, DeleteVisibleCommentsKeepsTheOthers) {
    Open(100, "EB", {{10, "Ca"}, {20, "Cb"}, {30, "Cc"}});
    SetView(10, 20);
    form->Action("deleteVisibleCommentsAction")->trigger();
    EXPECT_EQ(form->Recording().Comments[0].Index, -1);
    EXPECT_EQ(form->Recording().Comments[1].Index, -1);
    EXPECT_EQ(form->Recording().Comments[2].Text, "Cc");
    EXPECT_TRUE(form->Recording().Modified);
}

TEST_F(Interaction, TitleEditor) {
    Open(100);
    QString shown = "unset";
    AnswerMemo("Room 3\nNorth wall", &shown);
    form->Action("titleAction")->trigger();
    EXPECT_EQ(shown, "");
    EXPECT_EQ(form->Recording().Title, "\"Room 3\",\"North wall\"");
    EXPECT_TRUE(form->Recording().Modified);
    ASSERT_TRUE(form->Files().SaveRecording());
    AnswerNextModal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    form->Action("titleAction")->trigger();
    EXPECT_EQ(form->Recording().Title, "\"Room 3\",\"North wall\"");
}

TEST_F(Interaction, ClockCorrectionFromADatedComment) {
    Open(100);
    form->SetMouseIndex(30); // 12:00:30
    AnswerMemo("01.03.2012 12:02:00");
    form->Action("commentAction")->trigger();
    const TDateTime before = form->Recording().Times[0];
    form->Action("setTimeAction")->trigger();
    EXPECT_NEAR((form->Recording().Times[0] - before) * 86400, 90, 1e-3);
    EXPECT_EQ(form->windowTitle(), "01.03.2012 12:02:00");
    // Without a dated comment: the message in German, nothing moves.
    form->ViewCommands().ViewAll();
    form->Action("deleteVisibleCommentsAction")->trigger();
    QString message;
    AnswerNextModal([&](QWidget* w) {
        message = static_cast<QMessageBox*>(w)->text();
        static_cast<QDialog*>(w)->close();
    });
    const TDateTime moved = form->Recording().Times[0];
    form->Action("setTimeAction")->trigger();
    EXPECT_EQ(message, "Bitte Datum/Uhrzeit im Format dd.mm.yyyy hh:nn eingeben.");
    EXPECT_EQ(form->Recording().Times[0], moved);
    EXPECT_EQ(form->windowTitle(), "29.12.1899");
}

// ---- Edge criteria ------------------------------------------------------------------------------

TEST_F(Interaction, StatisticsRowOpensTheEdgeCriteriaOfItsChannel) {
    Open(100, "EBE");
    // Without the edge display a click on a statistics row does nothing.
    QTreeWidgetItem* stat = nullptr;
    for (QTreeWidgetItemIterator it(form->Tree()); *it; ++it)
        if ((*it)->text(0) == "STAT2") stat = *it;
    ASSERT_NE(stat, nullptr);
    // The statistics row is ten channel rows high, so the block fits into it.
    form->Tree()->expandAll();
    QCoreApplication::processEvents();
    EXPECT_EQ(form->Tree()->visualItemRect(stat).height(), 10 * form->Tree()->ChannelRowHeight());
    EXPECT_EQ(form->Tree()->visualItemRect(stat->parent()).height(), form->Tree()->ChannelRowHeight());
    form->Tree()->setCurrentItem(stat);
    EXPECT_FALSE(OpensModal([&] { form->Channels().TreeClicked(); }));
    form->Action("edgeDisplayAction")->trigger();
    form->Tree()->setCurrentItem(stat);
    QString caption;
    AnswerNextModal([&](QWidget* w) {
        caption = w->windowTitle();
        static_cast<QDialog*>(w)->reject();
    });
    form->Channels().TreeClicked();
    EXPECT_EQ(caption, "Kanal3");
    EXPECT_EQ(form->Recording().SelectedChannel, 2);
    EXPECT_FALSE(stat->isSelected());
    EXPECT_TRUE(stat->parent()->isSelected());
}

TEST_F(Interaction, AChannelNamedLikeAStatisticsRowIsStillAChannel) {
    Open(100, "EBE");
    form->Action("edgeDisplayAction")->trigger();
    form->ApplyEdit(MakeChannelRename(1, "STAT0"));
    QTreeWidgetItem* row = form->Tree()->ChannelRow(1);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->text(0), "STAT0");
    form->Tree()->setCurrentItem(row);
    EXPECT_EQ(form->Recording().SelectedChannel, 1);
    // Its row is no statistics row: no edge criteria, and channel 0 is not selected instead.
    EXPECT_FALSE(OpensModal([&] { form->Channels().TreeClicked(); }));
    EXPECT_EQ(form->Recording().SelectedChannel, 1);
    EXPECT_TRUE(row->isSelected());
}

TEST_F(Interaction, EdgeCriteriaApplyLiveAndCancelRestoresEveryChannel) {
    Open(100, "EBE");
    form->Action("edgeDisplayAction")->trigger();
    form->FlushRepaint();
    std::vector<TChannelStatParams> before;
    for (auto& c : form->Recording().Channels) before.push_back(c->StatParams);
    std::vector<int> liveKinds;
    AnswerNextModal([&](QWidget* w) {
        auto* d = qobject_cast<EdgeCriteriaDialog*>(w);
        ASSERT_NE(d, nullptr);
        d->allChannelsBox->setChecked(true);
        d->defaultButton->click();
        for (auto& c : form->Recording().Channels) liveKinds.push_back(c->StatParams.KritArt);
        d->reject();
    });
    form->Action("edgeCriteriaAction")->trigger();
    EXPECT_EQ(liveKinds, std::vector<int>(3, before[0].KritArt));
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(form->Recording().Channels[i]->StatParams, before[i]) << i;
    EXPECT_FALSE(form->Recording().Modified); // cancelled: nothing is left unsaved
}

// ---- Channel commands ---------------------------------------------------------------------------

TEST_F(Interaction, TeslaGaussConvertsEveryChannelAndTurnsAround) {
    Open(50, "BEB");
    form->Channels().Select(0);
    const float v = form->Recording().Channels[2]->Values[3];
    form->Action("teslaGaussAction")->trigger();
    EXPECT_EQ(form->Recording().Channels[0]->UnitCode, 'b');
    EXPECT_EQ(form->Recording().Channels[2]->UnitCode, 'b');
    EXPECT_EQ(form->Recording().Channels[1]->UnitCode, 'E');
    EXPECT_FLOAT_EQ(form->Recording().Channels[2]->Values[3], v / 100);
    EXPECT_EQ(form->Action("teslaGaussAction")->text(), "mG -> nT");
    EXPECT_EQ(form->Action("teslaGaussAction")->property("tag").toInt(), 2);
    form->Action("teslaGaussAction")->trigger();
    EXPECT_EQ(form->Recording().Channels[2]->UnitCode, 'B');
    EXPECT_FLOAT_EQ(form->Recording().Channels[2]->Values[3], v);
    EXPECT_EQ(form->Action("teslaGaussAction")->text(), "nT -> mG");
    EXPECT_TRUE(form->Recording().Modified);
}

TEST_F(Interaction, DeleteAsksFirst) {
    Open(50, "EEEE");
    form->Channels().Select(1);
    QString question;
    AnswerNextModal([&](QWidget* w) {
        question = static_cast<QMessageBox*>(w)->text();
        EXPECT_EQ(w->windowTitle(), "Question");
        ClickButton(w, "No");
    });
    form->Action("deleteChannelAction")->trigger();
    EXPECT_EQ(question, "Really delete channel Kanal2?");
    EXPECT_EQ(form->Recording().ChannelCount(), 4);
    EXPECT_FALSE(form->Recording().Modified);
    AnswerNextModal([](QWidget* w) { ClickButton(w, "Yes"); });
    form->Action("deleteChannelAction")->trigger();
    ASSERT_EQ(form->Recording().ChannelCount(), 3);
    EXPECT_EQ(form->Recording().Channels[1]->Name, "Kanal4");
    EXPECT_EQ(form->Recording().Channels[2]->Name, "Kanal3");
    EXPECT_EQ(form->Tree()->topLevelItemCount(), 3);
    EXPECT_TRUE(form->Recording().Modified);
    EXPECT_TRUE(form->RepaintPending());
}

TEST_F(Interaction, RenameOnlyWhenConfirmed) {
    Open(50, "EE");
    form->Channels().Select(1);
    AnswerNextModal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    form->Action("renameChannelAction")->trigger();
    EXPECT_EQ(form->Recording().Channels[1]->Name, "Kanal2");
    EXPECT_FALSE(form->Recording().Modified);
    AnswerNextModal([](QWidget* w) {
        auto* d = qobject_cast<InputDialog*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->valueEdit->text(), "Kanal2");
        d->valueEdit->setText("Wand");
        d->accept();
    });
    form->Action("renameChannelAction")->trigger();
    EXPECT_EQ(form->Recording().Channels[1]->Name, "Wand");
    EXPECT_TRUE(form->Recording().Modified);
    bool found = false;
    for (QTreeWidgetItemIterator it(form->Tree()); *it; ++it) found = found || (*it)->text(0) == "Wand";
    EXPECT_TRUE(found);
}

TEST_F(Interaction, SumOfTheShownChannels) {
    Open(50, "EBE");
    ShowOnly({0, 1});
    QString message;
    AnswerNextModal([&](QWidget* w) {
        message = static_cast<QMessageBox*>(w)->text();
        w->close();
    });
    form->Action("sumChannelsAction")->trigger();
    EXPECT_EQ(message, QString::fromStdString(Text(text::OnlySameUnitCanBeAdded)));
    EXPECT_EQ(form->Recording().ChannelCount(), 3);
    ShowOnly({0, 2});
    form->Action("sumChannelsAction")->trigger();
    ASSERT_EQ(form->Recording().ChannelCount(), 4);
    EXPECT_EQ(form->Recording().Channels[3]->Name, "Kanal1 Kanal3");
    const float a = form->Recording().Channels[0]->Values[4], b = form->Recording().Channels[2]->Values[4];
    EXPECT_NEAR(form->Recording().Channels[3]->Values[4], std::sqrt(a * a + b * b), 1e-4);
}

TEST_F(Interaction, DerivedChannels) {
    Open(50, "PU");
    // Formula: OK appends the root formula channel.
    form->Channels().Select(0);
    AnswerNextModal([](QWidget* w) {
        ASSERT_NE(qobject_cast<UnitFormulaDialog*>(w), nullptr);
        static_cast<QDialog*>(w)->accept();
    });
    form->Action("convertUnitsAction")->trigger();
    ASSERT_EQ(form->Recording().ChannelCount(), 3);
    EXPECT_EQ(form->Recording().Channels[2]->Name, "Kanal1 in mV/m");
    EXPECT_TRUE(form->Recording().ChannelShown[2]);
    // Power density to field strength.
    form->Channels().Select(0);
    form->Action("powerToFieldStrengthAction")->setEnabled(true);
    form->Action("powerToFieldStrengthAction")->trigger();
    ASSERT_EQ(form->Recording().ChannelCount(), 4);
    EXPECT_EQ(form->Recording().Channels[3]->Name, "Kanal1 in mV/m");
    EXPECT_EQ(form->Recording().Channels[3]->UnitCode, 'D');
    // HF voltage: cancelled, then confirmed with the preselected range.
    form->Channels().Select(1);
    AnswerNextModal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    form->Action("hfVoltageAction")->trigger();
    EXPECT_EQ(form->Recording().ChannelCount(), 4);
    AnswerNextModal([](QWidget* w) { static_cast<QDialog*>(w)->accept(); });
    form->Action("hfVoltageAction")->trigger();
    ASSERT_EQ(form->Recording().ChannelCount(), 5);
    EXPECT_EQ(form->Recording().Channels[4]->Name, "HF");
    EXPECT_EQ(form->Recording().Channels[4]->UnitCode, 'P');
    EXPECT_FLOAT_EQ(form->Recording().Channels[4]->Values[2],
                    std::abs(0.01f * form->Recording().Channels[1]->Values[2]));
    EXPECT_EQ(form->Tree()->topLevelItemCount(), 5);
}

TEST_F(Interaction, TemporaryColour) {
    Open(50, "EB");
    form->Channels().Select(1);
    AnswerNextModal([](QWidget* w) {
        auto* d = qobject_cast<QColorDialog*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->currentColor(), QColor(0, 0, 255)); // blue, the second default colour
        d->setCurrentColor(QColor(255, 128, 0));
        d->accept();
    });
    form->Action("channelColourAction")->trigger();
    EXPECT_EQ(form->Recording().Channels[1]->Color, 0x0080FFu);
    EXPECT_FALSE(form->Recording().Modified);
}

TEST_F(Interaction, ASelectionThatWasDeletedSelectsNothing) {
    Open(50, "EBU");
    form->Channels().Select(7);
    EXPECT_FALSE(OpensModal([&] {
        form->Action("deleteChannelAction")->trigger();
        form->Action("renameChannelAction")->trigger();
        form->Action("channelColourAction")->trigger();
        form->Action("convertUnitsAction")->trigger();
        form->Action("hfVoltageAction")->trigger();
        form->Action("teslaGaussAction")->trigger();
        form->Action("powerToFieldStrengthAction")->trigger();
        form->ViewCommands().EditEdgeCriteria();
        form->Channels().PrepareMenu();
    }));
    EXPECT_EQ(form->Recording().ChannelCount(), 3);
    EXPECT_FALSE(form->Recording().Modified);
    // The edge strip with such a selection changes nothing either.
    form->Action("edgeDisplayAction")->trigger();
    form->FlushRepaint();
    form->Channels().Select(7);
    form->Mouse().Down(Qt::LeftButton, 100, 2);
    form->Mouse().Move(100, 200);
    form->Mouse().Up(Qt::LeftButton, 100, 200);
    EXPECT_FALSE(form->Recording().Modified);
}

// ---- Clipboard --------------------------------------------------------------------------------

TEST_F(Interaction, ClipboardPictures) {
    Open(200, "EBE");
    ShowOnly({0, 2});
    form->FlushRepaint();
    form->Action("copyGraphAction")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), form->Graph()->Bitmap().size());
    form->Action("copyAllAction")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(1500, 1000));
    form->Action("copyHistogramsAction")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(form->TreePanel()->width(), 2 * 192));
    form->Action("copyHistogramDataAction")->trigger();
    const QString expected = QString::fromStdString(
        HistogramText(form->Recording(), ShownChannelIndices(form->Recording()), form->Fs()));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), expected);
    EXPECT_TRUE(expected.startsWith("Kanal1\r\n"));
    EXPECT_TRUE(expected.contains("\r\nKanal3\r\n"));
    EXPECT_FALSE(form->Recording().Modified);
}

// ---- Undo and redo ------------------------------------------------------------------------------

// Edit -> Undo and Redo name the edit they take, and Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y take it; back
// at the file's state nothing is unsaved, and another file starts afresh.
TEST_F(Interaction, UndoAndRedoFromTheEditMenuAndTheKeys) {
    Open(100, "EB", {{10, "Ca"}, {20, "Cb"}, {30, "Cc"}});
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QAction* undo = form->Action("undoAction");
    QAction* redo = form->Action("redoAction");
    EXPECT_EQ(form->Menu("editMenu")->actions().mid(0, 2), (QList<QAction*>{undo, redo}));
    EXPECT_EQ(undo->text(), "Undo");
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());
    auto comments = [&] {
        std::string s;
        for (const TDisplayedComment& c : form->Recording().Comments)
            s += std::to_string(c.Index) + c.Text + " ";
        return s;
    };
    const std::string before = comments();
    SetView(10, 20);
    form->Action("deleteVisibleCommentsAction")->trigger();
    EXPECT_EQ(comments(), "-1 -1 30Cc ");
    EXPECT_EQ(undo->text(), "Undo delete 2 comments");
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_TRUE(form->Recording().Modified);

    QTest::keyClick(form.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(comments(), before);
    EXPECT_FALSE(form->Recording().Modified);
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_EQ(redo->text(), "Redo delete 2 comments");
    EXPECT_FALSE(OpensModal([&] { EXPECT_TRUE(form->AskSaveIfModified()); })); // nothing to ask about
    QTest::keyClick(form.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(comments(), "-1 -1 30Cc ");
    EXPECT_TRUE(form->Recording().Modified);
    form->Undo();
    QTest::keyClick(form.get(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(comments(), "-1 -1 30Cc ");

    // A channel edit rebuilds the tree both ways.
    form->Channels().Select(1);
    form->ApplyEdit(MakeChannelRename(1, "Wand & Decke"));
    EXPECT_EQ(undo->text(), "Undo rename channel");
    EXPECT_EQ(form->Tree()->ChannelRow(1)->text(0), "Wand & Decke");
    undo->trigger();
    EXPECT_EQ(form->Tree()->ChannelRow(1)->text(0), "Kanal2");
    EXPECT_EQ(undo->text(), "Undo delete 2 comments");
    EXPECT_EQ(redo->text(), "Redo rename channel");

    Open(50);
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());
    EXPECT_FALSE(form->Recording().Modified);
}

// ---- Other windows ------------------------------------------------------------------------------

TEST_F(Interaction, ValueTableFollowsTheGraph) {
    Open(100, "EB", {{10, "Ceins"}, {20, "Czwei"}});
    form->Action("valueTableAction")->trigger();
    auto* table = qobject_cast<ValueTableWindow*>(form->Exports().ValueTable());
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->isVisible());
    EXPECT_EQ(table->Table().Rows.size(), 2u);
    SetView(15, 99);
    EXPECT_EQ(table->Table().Rows.size(), 1u);
    form->Action("valueTableAction")->trigger();
    EXPECT_EQ(form->Exports().ValueTable(), table);
}

TEST_F(Interaction, MultiPointFilesGoToTheirWindow) {
    EXPECT_TRUE(form->Files().HasMultiPointOpener());
    std::string handed;
    form->Files().SetMultiPointOpener([&](const std::string& path) { handed = path; });
    const QString path = dir.filePath("room.4PM");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("x\r\n");
    f.close();
    form->LoadFile(path);
    EXPECT_EQ(handed, path.toStdString());
}

// The sum takes its statistics parameters from a summed channel; its edge rate is right at once,
// not only after the view changes.
TEST_F(Interaction, SumChannelStatisticsAreCompleteAtOnce) {
    Open(500, "EEE");
    ShowOnly({0, 1});
    form->Action("edgeDisplayAction")->trigger();
    form->FlushRepaint();
    form->Action("sumChannelsAction")->trigger();
    form->FlushRepaint();
    TChannel sum = *form->Recording().Channels[3];
    ASSERT_TRUE(sum.StatsOK);
    const double shown = sum.Stats.EdgesPerHour;
    EXPECT_GT(shown, 0);
    sum.CalcStats();
    EXPECT_EQ(shown, sum.Stats.EdgesPerHour);
}
