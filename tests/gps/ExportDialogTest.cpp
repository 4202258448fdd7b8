// The export dialog, its track preview and the whole export command driven through its dialogs.
#include "GpsTestUtil.h"
#include "base/AtomicFile.h"
#include "base/FileReading.h"
#include "base/Language.h"
#include "gps/KmlExportDialog.h"
#include "gps/KmlNames.h"
#include "gps/TrackPreview.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <deque>
#include <functional>
#include <gtest/gtest.h>

namespace dz {
namespace {

constexpr TDateTime T0 = 45000.25;

TEST(ExportDialog, DefaultsAndOptionMapping) {
    KmlExportDialog f;
    EXPECT_EQ(f.windowTitle().toStdString(), Text(text::CreateKml));
    EXPECT_EQ(f.channelsCombo->count(), 2);
    EXPECT_EQ(f.valueCombo->itemText(2).toStdString(), Text(text::Mean));
    EXPECT_EQ(f.stepCombo->itemText(2), "0,1s");
    EXPECT_TRUE(f.getAllChannels());
    EXPECT_EQ(f.GetScaling(), 1);
    EXPECT_EQ(f.GetValueChoice(), 1);
    EXPECT_DOUBLE_EQ(f.GetTimeStep(), 0.1 / SecsPerDay);
    EXPECT_EQ(f.GetTimeShift(), 0);

    const double scales[] = {0.0001, 0.001, 0.01, 0.1, 1, 10, 100, 1000, 10000};
    for (int i = 0; i < 9; ++i) {
        f.scaleCombo->setCurrentIndex(i);
        EXPECT_EQ(f.GetScaling(), scales[i]);
    }
    f.scaleCombo->setCurrentIndex(-1);
    EXPECT_EQ(f.GetScaling(), 1);
    f.stepCombo->setCurrentIndex(0);
    EXPECT_DOUBLE_EQ(f.GetTimeStep(), 10 / SecsPerDay);
    f.valueCombo->setCurrentIndex(-1);
    EXPECT_EQ(f.GetValueChoice(), 1);
    f.channelsCombo->setCurrentIndex(1);
    f.shiftEdit->setValue(-36.5);
    KmlExportOptions o = f.Options();
    EXPECT_FALSE(o.AllChannels);
    EXPECT_DOUBLE_EQ(o.TimeShift, -36.5 / SecsPerDay);
}

TEST(ExportDialog, ShowProposesTheShiftWithinTheEditsRange) {
    TGpsTrack pos("x");
    pos.AddTrackPoint(1, 1, T0);
    pos.AddTrackPoint(1, 1, T0 + OneSecond);
    KmlExportDialog f;
    f.Track = &pos;
    f.StartTime = T0 + (7200 + 20) * OneSecond;
    f.ProposeTimeShift();
    EXPECT_DOUBLE_EQ(f.shiftEdit->value(), 7200);
    f.StartTime = T0 + 30;
    f.ProposeTimeShift();
    EXPECT_DOUBLE_EQ(f.shiftEdit->value(), 1000000);
}

// The batch tool puts the shift through the form's rounding: the edit must hold the same.
TEST(ExportDialog, ShiftEditAgreesWithTheFormsRounding) {
    KmlExportDialog f;
    for (double seconds :
         {0.25, -0.25, 0.35, 0.05, 0.15, 1.45, 7200.05, 123456.75, 999999.95, 999999.96, 3e6, -3e6, 37.34}) {
        f.shiftEdit->setValue(seconds);
        EXPECT_EQ(f.shiftEdit->value(), ShiftEditSeconds(seconds)) << std::hexfloat << seconds;
        EXPECT_EQ(f.Form().ShiftSeconds, ShiftEditSeconds(seconds));
    }
}

QImage Preview(const TrackPreviewState& s) {
    QImage img(200, 100, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    paintTrackPreview(p, img.rect(), s);
    return img;
}

TEST(TrackPreview, RecordedPartGreenRestRed) {
    // An eastward walk, one point a second: x = 20 + 16 i on the row y = 90.
    TGpsTrack pos("x");
    for (int i = 0; i <= 10; ++i) pos.AddTrackPoint(50, 0.001 * i, T0 + i * OneSecond);
    TrackPreviewState s;
    s.Track = &pos;
    s.StartTime = T0 + 3 * OneSecond;
    s.EndTime = T0 + 7 * OneSecond;
    s.WithDataText = "with data";
    s.WithoutDataText = "without data";
    const QRgb green = qRgb(0, 255, 0), red = qRgb(255, 0, 0);
    QImage img = Preview(s);
    EXPECT_EQ(img.pixel(40, 90), red);    // line to point 2
    EXPECT_EQ(img.pixel(60, 90), green);  // line to point 3
    EXPECT_EQ(img.pixel(124, 90), green); // line to point 7
    EXPECT_EQ(img.pixel(140, 90), red);   // line to point 8
    EXPECT_EQ(img.pixel(100, 50), qRgb(255, 255, 255));
    auto hasColour = [&](int top, QRgb c) {
        for (int y = top; y < top + 20; ++y)
            for (int x = 0; x < 100; ++x)
                if (img.pixel(x, y) == c) return true;
        return false;
    };
    EXPECT_TRUE(hasColour(0, green));
    EXPECT_TRUE(hasColour(20, red));

    // A shift of 2 s moves the green part two points back.
    s.TimeShift = 2 * OneSecond;
    img = Preview(s);
    EXPECT_EQ(img.pixel(40, 90), green);
    EXPECT_EQ(img.pixel(108, 90), red); // line to point 6

    // Nothing to draw is no failure.
    TGpsTrack empty("x");
    s.Track = &empty;
    Preview(s);
    s.Track = nullptr;
    Preview(s);
}

// Answers the modal dialogs that come up, one step per dialog, and rejects any unexpected one.
// A dialog that is still open a while after its step (a file dialog may still be loading its
// folder) gets the step again.
class DialogDriver {
public:
    explicit DialogDriver(std::deque<std::function<void(QWidget*)>> steps) : steps_(std::move(steps)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* w = QApplication::activeModalWidget();
            // Act only from inside the dialog's own event loop: closing it while it is still
            // being shown would leave its loop running.
            if (!w || QThread::currentThread()->loopLevel() < 1) return;
            if (w == last_) {
                if (++waited_ < 25) return;
            } else {
                last_ = w;
                ++seen;
                if (steps_.empty()) {
                    current_ = [this](QWidget* d) {
                        unexpected = true;
                        if (auto* dlg = qobject_cast<QDialog*>(d)) dlg->reject();
                    };
                } else {
                    current_ = std::move(steps_.front());
                    steps_.pop_front();
                }
            }
            waited_ = 0;
            current_(w);
        });
        timer_.start(20);
    }
    int seen = 0;
    bool unexpected = false;

private:
    QTimer timer_;
    QWidget* last_ = nullptr;
    int waited_ = 0;
    std::function<void(QWidget*)> current_;
    std::deque<std::function<void(QWidget*)>> steps_;
};

// Types the name into the file dialog's name field (selectFile leaves a focused field alone) and
// presses its accept.
void ChooseFile(QWidget* w, const QString& path) {
    auto* d = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(d, nullptr);
    auto* edit = d->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(edit, nullptr);
    edit->setText(path);
    static_cast<QDialog*>(d)->accept(); // the file dialog's own accept, which checks the name
}

TEST(RunKmlExport, WholeExportThroughItsDialogs) {
    QTemporaryDir dir;
    const std::string gpx = test::GpxPath("run_gpxtpx.gpx");
    TGpsTrack track("x");
    track.LoadGPX(gpx);
    // A recording that started two hours (recording clock) after the run started.
    auto rec = test::MakeRecording(2, 600, track.TimedTrack().front().Time + 2.0 / 24 + 60 * OneSecond, 1,
                                   [](int c, int k) { return c + k * 0.01; });
    rec->FileName = dir.filePath("walk.txt").toStdString();
    rec->Comments.push_back({"CPin", {}, 100});
    const QString out = dir.filePath("walk-out.kml");

    double proposed = 0;
    DialogDriver driver({
        [&](QWidget* w) { ChooseFile(w, QString::fromStdString(gpx)); },
        [&](QWidget* w) {
            auto* f = dynamic_cast<KmlExportDialog*>(w);
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(f->FileName(), KmlNameForGpx(gpx));
            proposed = f->shiftEdit->value();
            f->fileNameEdit->setText(out);
            f->accept();
        },
    });
    RunKmlExport(nullptr, *rec, FormatSettings::English());
    EXPECT_EQ(driver.seen, 2);
    EXPECT_FALSE(driver.unexpected);
    EXPECT_DOUBLE_EQ(proposed, 7200);
    std::string kml = ReadFileBytes(out.toStdString());
    EXPECT_NE(kml.find("<name>walk.txt</name>"), std::string::npos);
    EXPECT_NE(kml.find("<name>Pin</name>"), std::string::npos);
    EXPECT_FALSE(rec->Modified);
}

TEST(RunKmlExport, EndsSilentlyOrReportsErrors) {
    QTemporaryDir dir;
    auto rec = test::MakeRecording(1, 10, T0, 1, [](int, int k) { return k; });
    rec->FileName = dir.filePath("walk.txt").toStdString();
    {
        // Cancelled GPX choice: no further dialog.
        DialogDriver driver({[](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); }});
        RunKmlExport(nullptr, *rec, FormatSettings::English());
        EXPECT_EQ(driver.seen, 1);
        EXPECT_FALSE(driver.unexpected);
    }
    {
        // A recording without samples: nothing is asked at all.
        TRecording empty;
        DialogDriver driver({});
        RunKmlExport(nullptr, empty, FormatSettings::English());
        EXPECT_EQ(driver.seen, 0);
    }
    {
        // A file that is not GPX: the reader's message in a message box.
        const QString bad = dir.filePath("bad.gpx");
        WriteFileAtomic(bad.toStdString(), "<gpx><trk>");
        QString shown;
        DialogDriver driver({
            [&](QWidget* w) { ChooseFile(w, bad); },
            [&](QWidget* w) {
                auto* box = qobject_cast<QMessageBox*>(w);
                ASSERT_NE(box, nullptr);
                shown = box->text();
                box->accept();
            },
        });
        RunKmlExport(nullptr, *rec, FormatSettings::English());
        EXPECT_TRUE(shown.contains("bad.gpx")) << shown.toStdString();
        EXPECT_FALSE(driver.unexpected);
    }
}

} // namespace
} // namespace dz
