/*
 * Builds the KML export dialog and runs the whole export from it. RunKmlExport loads the GPX track
 * into a TGpsTrack and checks with CanExportKml that there is something to export. It then fills
 * the dialog's public fields (track, start and end time, note times, proposed file name) and shows
 * it; on acceptance it adds the recording to the track's document with the dialog's Options() and
 * saves the file. The dialog stores no options of its own: every getter reads the widgets through
 * Form(). TrackPreviewWidget reads the dialog's fields and current shift on each paint, and every
 * change of the shift edit repaints it.
 */
#include "gps/KmlExportDialog.h"

#include "base/Language.h"
#include "base/PathNames.h"
#include "gps/GpsTrack.h"
#include "gps/KmlNames.h"
#include "gps/TrackPreview.h"
#include "gui/FilePaths.h"
#include "gui/GuiSupport.h"
#include "gui/QtText.h"
#include "recording/Recording.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <exception>

namespace dz {

// The preview area: draws the track with the dialog's current time shift.
class TrackPreviewWidget : public QWidget {
public:
    // The dialog is both parent and data source; as its child the widget is destroyed with it, so
    // dialog_ stays valid for every paint.
    explicit TrackPreviewWidget(KmlExportDialog* dialog) : QWidget(dialog), dialog_(dialog) {
        setMinimumSize(240, 200);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }

protected:
    // The state is rebuilt on each paint, so a new shift shows at the next update() without a
    // stored copy; GetTimeShift turns the edit's seconds into days, the unit of the track and
    // recording times.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        TrackPreviewState s;
        s.Track = dialog_->Track;
        s.StartTime = dialog_->StartTime;
        s.EndTime = dialog_->EndTime;
        s.TimeShift = dialog_->GetTimeShift();
        s.WithDataText = Text(text::WithData);
        s.WithoutDataText = Text(text::WithoutData);
        paintTrackPreview(p, rect(), s);
    }

private:
    KmlExportDialog* dialog_;
};

KmlExportDialog::KmlExportDialog(QWidget* parent, const FormatSettings& fs) : QDialog(parent) {
    setWindowTitle(Q(Text(text::CreateKml)));

    channelsCombo = new QComboBox(this);
    channelsCombo->addItems({Q(Text(text::All)), Q(Text(text::SelectedChannels))});
    channelsCombo->setCurrentIndex(0);

    scaleCombo = new QComboBox(this);
    for (const char* item : ScalingItems) scaleCombo->addItem(item);
    // Index 4 is "1m", the same as KmlExportForm's default ScaleIndex, so the dialog and the batch
    // command start from the same scaling.
    scaleCombo->setCurrentIndex(4);

    valueCombo = new QComboBox(this);
    valueCombo->addItems({Q(Text(text::Minimum)), Q(Text(text::Maximum)), Q(Text(text::Mean))});
    // Index 1 is the maximum, KmlExportForm's default ValueIndex.
    valueCombo->setCurrentIndex(1);

    stepCombo = new QComboBox(this);
    for (const char* item : TimeStepItems) stepCombo->addItem(item);
    // Index 2 is "0,1s", KmlExportForm's default StepIndex.
    stepCombo->setCurrentIndex(2);

    shiftEdit = new QDoubleSpinBox(this);
    // Range and one decimal match what ShiftEditSeconds produces, so a proposed shift is shown as
    // computed and not rounded again by the spin box.
    shiftEdit->setRange(-MaxShiftSeconds, MaxShiftSeconds);
    shiftEdit->setDecimals(1);
    shiftEdit->setSingleStep(1);
    // A comma as decimal separator selects the German locale so the spin box reads and writes a
    // comma, otherwise the C locale with a dot; group separators are left out, so 12345.6 shows
    // without a thousands mark.
    QLocale spinLocale = fs.DecimalSeparator == ',' ? QLocale(QLocale::German) : QLocale::c();
    spinLocale.setNumberOptions(QLocale::OmitGroupSeparator);
    shiftEdit->setLocale(spinLocale);

    fileNameEdit = new QLineEdit(this);
    fileNameEdit->setMinimumWidth(220);
    chooseFileButton = new QToolButton(this);
    chooseFileButton->setText("...");
    connect(chooseFileButton, &QToolButton::clicked, this, [this] { ChooseFile(); });

    trackPreview = new TrackPreviewWidget(this);
    connect(shiftEdit, &QDoubleSpinBox::valueChanged, trackPreview, [this] { trackPreview->update(); });

    okButton = new QPushButton("&Ok", this);
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    closeButton = new QPushButton(QStringLiteral("&") + T(text::Close), this);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* grid = new QGridLayout;
    int row = 0;
    auto addRow = [&](text::Id label, QWidget* control) {
        grid->addWidget(new QLabel(Q(Text(label)), this), row, 0);
        grid->addWidget(control, row, 1);
        ++row;
    };
    addRow(text::Channels, channelsCombo);
    addRow(text::Scaling, scaleCombo);
    addRow(text::ValueChoice, valueCombo);
    addRow(text::MinimumTimeStep, stepCombo);
    auto* shiftRow = new QWidget(this);
    auto* shiftLayout = new QHBoxLayout(shiftRow);
    shiftLayout->setContentsMargins(0, 0, 0, 0);
    shiftLayout->addWidget(shiftEdit, 1);
    shiftLayout->addWidget(new QLabel("s", shiftRow));
    addRow(text::TimeDifference, shiftRow);
    auto* fileRow = new QWidget(this);
    auto* fileLayout = new QHBoxLayout(fileRow);
    fileLayout->setContentsMargins(0, 0, 0, 0);
    fileLayout->addWidget(fileNameEdit, 1);
    fileLayout->addWidget(chooseFileButton);
    addRow(text::OutputFile, fileRow);
    // The stretch below the last row keeps the controls at the top when the dialog grows.
    grid->setRowStretch(row, 1);

    auto* top = new QHBoxLayout;
    top->addLayout(grid);
    top->addWidget(trackPreview, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(okButton);
    buttons->addWidget(closeButton);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top, 1);
    all->addLayout(buttons);
    resize(760, 380);
}

KmlExportForm KmlExportDialog::Form() const {
    KmlExportForm form;
    form.ChannelsIndex = channelsCombo->currentIndex();
    form.ScaleIndex = scaleCombo->currentIndex();
    form.ValueIndex = valueCombo->currentIndex();
    form.StepIndex = stepCombo->currentIndex();
    form.ShiftSeconds = shiftEdit->value();
    return form;
}

KmlExportOptions KmlExportDialog::Options() const {
    return Form().Options();
}

bool KmlExportDialog::getAllChannels() const {
    return Options().AllChannels;
}

double KmlExportDialog::GetScaling() const {
    return Options().Scaling;
}

int32_t KmlExportDialog::GetValueChoice() const {
    return Options().ValueChoice;
}

double KmlExportDialog::GetTimeStep() const {
    return Options().TimeStep;
}

double KmlExportDialog::GetTimeShift() const {
    return Options().TimeShift;
}

// While the edit still shows exactly the text SetFileName put there, the stored bytes are
// returned, since the readable form need not convert back to them; once the text is edited it is
// converted from Qt instead.
std::string KmlExportDialog::FileName() const {
    return fileNameEdit->text() == fileNameShown_ ? fileName_ : PathFromQt(fileNameEdit->text());
}

void KmlExportDialog::SetFileName(const std::string& fileName) {
    fileName_ = fileName;
    fileNameShown_ = ReadablePath(fileName);
    fileNameEdit->setText(fileNameShown_);
}

// Without a track the proposal is 0. update() is also called because setValue emits no
// valueChanged when the value stays the same, yet the track may have changed.
void KmlExportDialog::ProposeTimeShift() {
    shiftEdit->setValue(Track ? ProposedShiftSeconds(StartTime, NoteTimes, *Track) : 0);
    trackPreview->update();
}

void KmlExportDialog::showEvent(QShowEvent* event) {
    // Only shows started by the program propose a shift; a spontaneous show from the window
    // system, such as restoring the window, keeps a value the user has typed.
    if (!event->spontaneous()) ProposeTimeShift();
    QDialog::showEvent(event);
}

void KmlExportDialog::ChooseFile() {
    const std::string current = FileName();
    QFileDialog dlg(this, QString(), PathToQt(ExtractFilePath(current)), "*.kml");
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setDefaultSuffix("kml");
    dlg.selectFile(PathToQt(current));
    // A cancelled dialog or an empty selection keeps the current name.
    if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty())
        SetFileName(PathFromDialog(dlg.selectedFiles().first(), current));
}

void RunKmlExport(QWidget* parent, TRecording& rec, const FormatSettings& fs, const std::string& track) {
    try {
        // Without samples nothing can be placed on the map.
        if (rec.Times.empty()) return;
        TGpsTrack pos(ExtractFileName(rec.FileName));
        const std::string folder = ExtractFilePath(rec.FileName);
        // Kept until the export dialog is gone: the two dialogs are never one object's place.
        QFileDialog open(parent, QString(), PathToQt(folder), "GPX (*.GPX *.gpx)");
        open.setFileMode(QFileDialog::ExistingFile);
        open.setDefaultSuffix("GPX");
        std::string gpxName = track;
        // A given track skips the open dialog. If it is cancelled, gpxName stays empty, nothing is
        // loaded and the CanExportKml check below ends the export.
        if (gpxName.empty() && open.exec() == QDialog::Accepted && !open.selectedFiles().isEmpty())
            gpxName = PathFromDialog(open.selectedFiles().first(), folder);
        if (!gpxName.empty()) {
            WaitCursor wait;
            pos.LoadGPX(gpxName);
        }
        if (!CanExportKml(rec, pos)) return;

        KmlExportDialog dlg(parent, fs);
        dlg.NoteTimes = NoteTimesOf(rec);
        dlg.Track = &pos;
        dlg.SetFileName(KmlNameForGpx(gpxName));
        // Times was checked non-empty at the start, so front() and back() exist; they give the
        // span the preview draws green.
        dlg.StartTime = rec.Times.front();
        dlg.EndTime = rec.Times.back();
        if (dlg.exec() != QDialog::Accepted) return;

        // The name is read before the long export; rec must stay unchanged until SaveToFile, since
        // the document built by AddRecordingToKml relies on it until it is written.
        const std::string kmlName = dlg.FileName();
        WaitCursor wait;
        AddRecordingToKml(pos, rec, dlg.Options());
        pos.SaveToFile(kmlName);
    } catch (const std::exception& e) {
        // Any std::exception from loading, building or saving ends here in a message; other
        // exception types pass on to the caller.
        ReportException(parent, e);
    }
}

} // namespace dz
