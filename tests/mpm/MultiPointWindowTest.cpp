// The MPM window without a screen: grid, scrolling, hover, popup commands, conversions, copies.
#include "mpm/MultiPointWindow.h"
#include "analysis/HFUnitDialog.h"
#include "base/Errors.h"
#include "base/Language.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <fstream>

namespace dz {
namespace {

// Builds one data set for the window tests. The ten value slots get value, value+1, ... value+9
// whatever PointCount says, so Values[0] is the given value, which the conversion tests check (250
// nT becomes 2.5 mG). Thresholds come from the unit code.
std::unique_ptr<TMPDataSet> Set(const std::string& name, char unit, int points = 9, double value = 5) {
    auto ds = std::make_unique<TMPDataSet>();
    ds->Name = name;
    ds->UnitCode = unit;
    ds->PointCount = points;
    for (int k = 0; k < 10; ++k) ds->SetValue(k, value + k);
    SetThresholdsOfUnit(*ds, unit);
    return ds;
}

// A shown window whose paint box is `width` x `height`.
struct Window {
    MultiPointWindow form;
    // Adds count sets named "Set0 [nT]", "Set1 [nT]" and so on with unit 'B', shows the window and
    // sizes it so the paint area, not the whole window, is width by height; the 350-pixel cell
    // arithmetic in the tests relies on that paint area size.
    explicit Window(int count, int width = 800, int height = 500) {
        for (int i = 0; i < count; ++i) form.AddDataSet(Set("Set" + std::to_string(i) + " [nT]", 'B'));
        form.show();
        // The frame around the paint area is the window size less the paint area size, and adding
        // it back gives the target: a 640-wide window with a 625-wide paint area becomes 640 - 625
        // + 800 = 815 wide.
        form.resize(form.width() - form.PaintArea()->width() + width,
                    form.height() - form.PaintArea()->height() + height);
        // The resize is only handled once events are processed; UpdateLayout then recomputes rows,
        // content height and scroll range from the new size.
        QCoreApplication::processEvents();
        form.UpdateLayout();
    }
    // Mouse events go straight to the paint area in its own coordinates, with the global position
    // mapped from them. A release reports no held buttons because the button has just gone up; a
    // move with NoButton is a plain hover, a move with LeftButton a drag.
    void Send(QEvent::Type type, QPoint pos, Qt::MouseButton button = Qt::NoButton) {
        const Qt::MouseButtons buttons =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent e(type, QPointF(pos), form.PaintArea()->mapToGlobal(QPointF(pos)), button, buttons,
                      Qt::NoModifier);
        QApplication::sendEvent(form.PaintArea(), &e);
    }
    void MoveTo(QPoint pos) { Send(QEvent::MouseMove, pos); }
};

// A window that is never shown still has its title, captions and the 15-pixel scroll bar; nothing
// is hovered (-1) and the HF action is hidden while there is no data set.
TEST(KoraMPForm, StartsEmptyWithTheFormCaptions) {
    MultiPointWindow form;
    EXPECT_EQ(form.windowTitle(), "DEZire 9PM");
    EXPECT_TRUE(form.DataSets().empty());
    EXPECT_EQ(form.HoverIndex(), -1);
    EXPECT_EQ(form.fileMenu->title().toStdString(),
              "&" + Text(text::FileMenu)); // Alt+its first letter opens it
    EXPECT_EQ(form.closeAction->text().toStdString(), Text(text::Quit));
    EXPECT_EQ(form.copyAllPicturesAction->text().toStdString(), Text(text::CopyAll));
    EXPECT_EQ(form.copySingleMenu->title().toStdString(), Text(text::CopySingleChart));
    EXPECT_EQ(form.hfUnitAction->text().toStdString(), Text(text::ConvertUnits));
    EXPECT_EQ(form.teslaGaussAction->text(), "nt -> mG");
    EXPECT_FALSE(form.hfUnitAction->isVisible());
    EXPECT_EQ(form.ScrollBar()->width(), 15);
}

// Cells are 350 pixels square: 800 / 350 gives 2 per row, 7 sets make 4 rows, 4 * 350 = 1400. The
// scroll range is the content height less the visible height (1400 - 500 = 900) and one page is
// the visible height.
TEST(KoraMPForm, GridOfCellsAndScrollRange) {
    Window w(7, 800, 500);
    EXPECT_EQ(w.form.PerRow(), 2);
    EXPECT_EQ(w.form.ContentHeight(), 1400);
    EXPECT_EQ(w.form.ScrollBar()->maximum(), 1400 - 500);
    EXPECT_EQ(w.form.ScrollBar()->pageStep(), 500);
    // The copy-single submenu holds one action per data set, in order, captioned with the set's
    // name.
    EXPECT_EQ(w.form.copySingleMenu->actions().size(), 7);
    EXPECT_EQ(w.form.copySingleMenu->actions()[3]->text(), "Set3 [nT]");

    // At 300 pixels not even one cell fits, yet the grid keeps one per row: 3 rows * 350 = 1050.
    Window narrow(3, 300, 400);
    EXPECT_EQ(narrow.form.PerRow(), 1);
    EXPECT_EQ(narrow.form.ContentHeight(), 1050);
}

// With 800 x 700 and two cells per row, a point falls in column x / 350 and row y / 350, index row
// * 2 + column: (100, 400) is row 1, column 0, index 2.
TEST(KoraMPForm, HoverFollowsTheMouseAndDrawsAFocusFrame) {
    Window w(3, 800, 700);
    w.MoveTo({100, 100});
    EXPECT_EQ(w.form.HoverIndex(), 0);
    w.MoveTo({400, 100});
    EXPECT_EQ(w.form.HoverIndex(), 1);
    w.MoveTo({100, 400});
    EXPECT_EQ(w.form.HoverIndex(), 2);
    const QImage hovered = w.form.PaintArea()->grab().toImage();
    // (400, 400) would be index 3, past the three sets, so nothing is hovered.
    w.MoveTo({400, 400}); // below the last data set
    EXPECT_EQ(w.form.HoverIndex(), -1);
    const QImage plain = w.form.PaintArea()->grab().toImage();
    // x = 750 lies in column 2, beyond the two columns that fit, so it hits no cell even in the
    // first row.
    w.MoveTo({750, 100}); // right of the last column
    EXPECT_EQ(w.form.HoverIndex(), -1);

    // The frame of cell 2 runs along its bottom edge, below the picture.
    auto darkOnRow = [](const QImage& img, int y) {
        int n = 0;
        for (int x = 0; x < 350; ++x) n += qGray(img.pixel(x, y)) < 100;
        return n;
    };
    // Row 350 + 349 = 699 is the last pixel row of cell 2 and of the 700-high paint area: dark
    // while cell 2 is hovered, with no dark pixel otherwise.
    EXPECT_GT(darkOnRow(hovered, 350 + 349), 50);
    EXPECT_EQ(darkOnRow(plain, 350 + 349), 0);
}

// Grabbing the paint area paints the cells, which also fills each set's picture cache checked
// below.
TEST(KoraMPForm, CellsShowNameAndPicture) {
    Window w(2, 800, 500);
    const QImage img = w.form.PaintArea()->grab().toImage();
    // The picture starts one text height into the cell; its plan holds the fill colour.
    int green = 0;
    // Counts exact matches of the fill colour inside a 150 x 150 square well within cell 0.
    for (int y = 100; y < 250; ++y)
        for (int x = 100; x < 250; ++x) green += (img.pixel(x, y) & 0xFFFFFF) == 0x007F00;
    EXPECT_GT(green, 1000);
    ASSERT_FALSE(w.form.DataSets()[0]->Cache.Empty());
    // th is the height of the paint area's font; the cached picture is the 350-pixel cell less two
    // text heights across and three down, e.g. th = 16 gives 318 x 302.
    const int th = QFontMetrics(w.form.PaintArea()->font()).height();
    EXPECT_EQ(w.form.DataSets()[0]->Cache.Width, 350 - 2 * th);
    EXPECT_EQ(w.form.DataSets()[0]->Cache.Height, 350 - 3 * th);
}

TEST(KoraMPForm, ScrollByDragWheelAndBar) {
    Window w(9, 800, 400); // 5 rows: 1750 high
    QScrollBar* bar = w.form.ScrollBar();
    ASSERT_EQ(bar->maximum(), 1750 - 400);

    // A left-button drag from y = 300 to 200 and then 150 starts the hover timer; the scroll is
    // applied only when it fires, and then by the whole distance dragged, 300 - 150 = 150, moving
    // the content up.
    w.Send(QEvent::MouseButtonPress, {100, 300}, Qt::LeftButton);
    w.Send(QEvent::MouseMove, {100, 200}, Qt::LeftButton);
    w.Send(QEvent::MouseMove, {100, 150}, Qt::LeftButton);
    EXPECT_TRUE(w.form.HoverTimer()->isActive());
    EXPECT_EQ(bar->value(), 0) << "scrolling waits for the timer";
    QTRY_COMPARE(bar->value(), 150); // dragging upwards moves the content up
    w.Send(QEvent::MouseButtonRelease, {100, 150}, Qt::LeftButton);
    // After the release a plain move to y = 50 must not scroll, even after a timer would have
    // fired.
    w.MoveTo({100, 50});
    QTest::qWait(30);
    EXPECT_EQ(bar->value(), 150) << "no drag without a button";

    // One wheel notch downwards (angle delta -120) adds 120 to the position: 150 becomes 270.
    QWheelEvent wheel(QPointF(100, 100), w.form.PaintArea()->mapToGlobal(QPointF(100, 100)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w.form.PaintArea(), &wheel);
    EXPECT_EQ(bar->value(), 270);

    // ScrollByDelta subtracts the delta from the position and clamps to 0 .. maximum: -100000
    // lands on the maximum, +100000 on 0.
    w.form.ScrollByDelta(-100000);
    EXPECT_EQ(bar->value(), bar->maximum());
    w.form.ScrollByDelta(100000);
    EXPECT_EQ(bar->value(), 0);

    // After scrolling, the cell under the mouse counts the scroll position.
    bar->setValue(350);
    // At position 350 the content is shifted by one row, so screen y = 10 is content y = 360, row
    // 1, column 0, index 2.
    w.MoveTo({100, 10});
    EXPECT_EQ(w.form.HoverIndex(), 2);
}

// Each mode action sets RelMode of the hovered set only: average 1, maximum 2, minimum 3, and
// absolute matches mode 0. With no cell hovered the action changes nothing.
TEST(KoraMPForm, PopupSetsTheModeOfTheCellUnderTheMouse) {
    Window w(3);
    w.form.maximumModeAction->trigger(); // nothing under the mouse
    for (const auto& ds : w.form.DataSets()) EXPECT_EQ(ds->RelMode(), 0);

    w.MoveTo({400, 100});
    w.form.maximumModeAction->trigger();
    EXPECT_EQ(w.form.DataSets()[1]->RelMode(), 2);
    w.form.averageModeAction->trigger();
    EXPECT_EQ(w.form.DataSets()[1]->RelMode(), 1);
    w.form.minimumModeAction->trigger();
    EXPECT_EQ(w.form.DataSets()[1]->RelMode(), 3);
    EXPECT_EQ(w.form.DataSets()[0]->RelMode(), 0);

    w.MoveTo({100, 100});
    // ShowPictureContextMenu checks the mode action matching the hovered set's mode: set 0 is
    // still at mode 0 (absolute), set 1 was last set to minimum.
    w.form.ShowPictureContextMenu();
    EXPECT_TRUE(w.form.absoluteModeAction->isChecked());
    w.MoveTo({400, 100});
    w.form.ShowPictureContextMenu();
    EXPECT_TRUE(w.form.minimumModeAction->isChecked());
    EXPECT_FALSE(w.form.absoluteModeAction->isChecked());
}

// The 'B' set is renamed to [mG] and its values divided by 100 (250 nT is 2.5 mG), while the 'E'
// set keeps its values. The action text and the copy menu caption follow, and a second trigger
// restores name and value.
TEST(KoraMPForm, NanoTeslaMilliGaussToggle) {
    Window w(0);
    w.form.AddDataSet(Set("Name1 [nT]", 'B', 9, 250));
    w.form.AddDataSet(Set("Field [V/m]", 'E', 9, 3));
    w.form.UpdateLayout();
    w.form.teslaGaussAction->trigger();
    EXPECT_EQ(w.form.DataSets()[0]->Name, "Name1 [mG]");
    EXPECT_DOUBLE_EQ(w.form.DataSets()[0]->Values[0], 2.5);
    EXPECT_EQ(w.form.DataSets()[1]->Values[0], 3);
    EXPECT_EQ(w.form.teslaGaussAction->text(), "mG -> nT");
    EXPECT_EQ(w.form.copySingleMenu->actions()[0]->text(), "Name1 [mG]");
    w.form.teslaGaussAction->trigger();
    EXPECT_EQ(w.form.DataSets()[0]->Name, "Name1 [nT]");
    EXPECT_DOUBLE_EQ(w.form.DataSets()[0]->Values[0], 250);
    EXPECT_EQ(w.form.teslaGaussAction->text(), "nT -> mG");
}

TEST(KoraMPForm, HFConversionUsesTheDialogFactor) {
    Window w(0);
    w.form.AddDataSet(Set("Name1 [mV]", 'U', 9, 1000));
    w.form.AddDataSet(Set("Flux [nT]", 'B'));
    w.form.UpdateLayout();
    EXPECT_TRUE(w.form.hfUnitAction->isVisible());

    // SetHFFactorSource stands in for the dialog: an empty optional counts as cancelled and leaves
    // every set unchanged.
    w.form.SetHFFactorSource([](QWidget*) { return std::optional<double>(); }); // cancelled
    w.form.hfUnitAction->trigger();
    EXPECT_EQ(w.form.DataSets()[0]->Name, "Name1 [mV]");

    // A factor of 0.01 turns 1000 mV into 10, renames the set and gives it unit 'P'; with no 'U'
    // set left the action is hidden.
    w.form.SetHFFactorSource([](QWidget*) { return std::optional<double>(0.01); });
    w.form.hfUnitAction->trigger();
    EXPECT_EQ(w.form.DataSets()[0]->Name, "HF uW/m^2");
    EXPECT_EQ(w.form.DataSets()[0]->UnitCode, 'P');
    EXPECT_DOUBLE_EQ(w.form.DataSets()[0]->Values[0], 10);
    EXPECT_DOUBLE_EQ(w.form.DataSets()[0]->Threshold(2), 10);
    EXPECT_FALSE(w.form.hfUnitAction->isVisible());
}

TEST(KoraMPForm, HFConversionAsksTheHFUnitDialog) {
    Window w(0);
    w.form.AddDataSet(Set("Name1 [mV]", 'U', 9, 1000));
    w.form.UpdateLayout();
    // The dialog's preselection: 20 uW/m^2 at 2 V, a factor of 0.01.
    QTimer::singleShot(0, [] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<HFUnitDialog*>(top); d && d->isVisible()) d->accept();
    });
    w.form.hfUnitAction->trigger();
    EXPECT_EQ(w.form.DataSets()[0]->Name, "HF uW/m^2");
    EXPECT_DOUBLE_EQ(w.form.DataSets()[0]->Values[0], 10);
}

TEST(KoraMPForm, CopySingleAndAll) {
    Window w(5);
    // Copies set 1 as a 500 x 500 image; a pixel at its right edge near the top keeps the grey
    // background.
    w.form.CopySinglePicture(1);
    const QImage single = QGuiApplication::clipboard()->image();
    ASSERT_EQ(single.size(), QSize(500, 500));
    EXPECT_EQ(single.pixel(499, 2) & 0xFFFFFF, 0xE0E0E0u);

    // The caption band above each picture in AllImage is taken as the height of a default font at
    // 20 pixels.
    const int th = QFontMetrics([] {
                       QFont f;
                       f.setPixelSize(20);
                       return f;
                   }())
                       .height();
    // Five sets lay out two per row in 500-pixel cells under a band of th: 1000 wide and three
    // rows of th + 500. Both checked pixels sit at the middle of a cell below its band: the sixth
    // slot, column 1 of row 2, stays grey, the fifth, column 0, holds a picture.
    const QImage all = w.form.AllImage();
    ASSERT_EQ(all.size(), QSize(1000, 3 * (th + 500)));
    EXPECT_EQ(all.pixel(750, 2 * (th + 500) + th + 250) & 0xFFFFFF, 0xE0E0E0u) << "sixth cell stays grey";
    EXPECT_NE(all.pixel(250, 2 * (th + 500) + th + 250) & 0xFFFFFF, 0xE0E0E0u) << "fifth cell has a picture";
    w.form.CopyAllPictures();
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), all.size());

    Window two(2);
    // Two sets give one column of two rows, 500 wide; no sets give a null image.
    EXPECT_EQ(two.form.AllImage().size(), QSize(500, 2 * (th + 500)));
    Window none(0);
    EXPECT_TRUE(none.form.AllImage().isNull());

    // The popup copies the cell under the mouse, and nothing without one.
    QGuiApplication::clipboard()->clear();
    two.form.copyHoveredPictureAction->trigger();
    EXPECT_TRUE(QGuiApplication::clipboard()->image().isNull());
    two.MoveTo({400, 100});
    two.form.copyHoveredPictureAction->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(500, 500));
}

TEST(KoraMPForm, LoadsFilesAndKeepsWhatWasReadOnFailure) {
    QTemporaryDir dir;
    // Writes in binary mode so the CRLF line ends reach the file unchanged.
    auto write = [&](const char* name, const std::string& content) {
        const QString path = dir.filePath(name);
        std::ofstream(path.toStdString(), std::ios::binary) << content;
        return path;
    };
    MultiPointWindow form;
    // The header's first field holds two unit letters, B and U, for the two sets, and the U set
    // makes the HF action visible. The second set has PointCount 4 although the file holds only
    // two value lines.
    const QString good = write("room.4PM", "BU;x;Flux;HF;\r\n0;0;1;2\r\n0;0;3;4\r\n");
    form.LoadMPM(good);
    EXPECT_EQ(form.windowTitle(), "DEZire MPM: " + good);
    EXPECT_EQ(form.FileName, good.toStdString());
    ASSERT_EQ(form.DataSets().size(), 2u);
    EXPECT_EQ(form.DataSets()[1]->PointCount, 4);
    EXPECT_TRUE(form.hfUnitAction->isVisible());
    EXPECT_EQ(form.copySingleMenu->actions().size(), 2);

    // notes.txt does not exist, yet nothing throws and the sets stay: a name without an MPM
    // extension is dropped before any opening.
    form.LoadMPM(dir.filePath("notes.txt")); // not an MPM file: nothing happens
    EXPECT_EQ(form.DataSets().size(), 2u);

    // The second value line has only two fields, so reading fails with EFileFormatError; by then
    // the title names the new file and the one set read from the first line (value 1) has replaced
    // the old ones, with HF action and copy menu updated to match.
    const QString bad = write("bad.9PM", "B;x;Flux;\r\n0;0;1\r\n0;0\r\n");
    EXPECT_THROW(form.LoadMPM(bad), EFileFormatError);
    EXPECT_EQ(form.windowTitle(), "DEZire MPM: " + bad);
    ASSERT_EQ(form.DataSets().size(), 1u);
    EXPECT_EQ(form.DataSets()[0]->Values[0], 1);
    EXPECT_FALSE(form.hfUnitAction->isVisible());
    EXPECT_EQ(form.copySingleMenu->actions().size(), 1);

    // A missing file with an MPM extension throws EInOutError, and the sets are already cleared.
    EXPECT_THROW(form.LoadMPM(dir.filePath("missing.6PM")), EInOutError);
    EXPECT_TRUE(form.DataSets().empty());
}

TEST(KoraMPForm, OpenFileShowsAWindowThatFreesItself) {
    QTemporaryDir dir;
    const QString path = dir.filePath("a.9PM");
    std::ofstream(path.toStdString(), std::ios::binary) << "B;x;Flux;\r\n0;0;1\r\n";
    // OpenFile returns a visible window that deletes itself on close; QTRY_VERIFY waits until the
    // deferred deletion runs and the QPointer turns null.
    QPointer<MultiPointWindow> form = MultiPointWindow::OpenFile(path);
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->testAttribute(Qt::WA_DeleteOnClose));
    form->closeAction->trigger();
    QTRY_VERIFY(form.isNull());

    // The viewer's way: modal, freed when closed.
    QTimer::singleShot(0, [] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<MultiPointWindow*>(top); f && f->isVisible()) f->close();
    });
    EXPECT_TRUE(MultiPointWindow::ShowFileModal(path.toStdString()));

    // A refused file: the reader's text in a message box, no window.
    const QString bad = dir.filePath("b.9PM");
    std::ofstream(bad.toStdString(), std::ios::binary) << "B;x;Flux;\r\n";
    QString shown;
    QTimer::singleShot(0, [&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(top); box && box->isVisible()) {
                shown = box->text();
                box->accept();
            }
    });
    EXPECT_EQ(MultiPointWindow::OpenFile(bad), nullptr);
    EXPECT_EQ(shown, "not enought points");
}

} // namespace
} // namespace dz
