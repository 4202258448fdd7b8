#include "gps/KmlExportDialog.h"

#include "base/FileUtil.h"
#include "gui/GuiSupport.h"
#include "base/Language.h"
#include "gps/GpsTrack.h"
#include "gps/TrackPreview.h"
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
#include <algorithm>
#include <exception>

namespace dz {

namespace {

constexpr double MaxShiftSeconds = 1000000;

} // namespace

// The preview area: draws the track with the dialog's current time shift.
class TrackPreviewWidget : public QWidget {
public:
    explicit TrackPreviewWidget(KmlExportDialog* dialog) : QWidget(dialog), dialog_(dialog) {
        setMinimumSize(240, 200);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        TrackPreviewState s;
        s.PosDaten = dialog_->PosDaten;
        s.StartZeit = dialog_->StartZeit;
        s.EndZeit = dialog_->EndZeit;
        s.Zeitverschiebung = dialog_->GetZeitverschiebung();
        s.MitDatenText = text(298);
        s.OhneDatenText = text(299);
        paintTrackPreview(p, rect(), s);
    }

private:
    KmlExportDialog* dialog_;
};

KmlExportDialog::KmlExportDialog(QWidget* parent, const FormatSettings& fs) : QDialog(parent) {
    setWindowTitle(Q(text(297)));

    allekanCombo = new QComboBox(this);
    allekanCombo->addItems({Q(text(37)), Q(text(215))});
    allekanCombo->setCurrentIndex(0);

    SkalierungBox = new QComboBox(this);
    for (const char* item : SkalierungItems) SkalierungBox->addItem(item);
    SkalierungBox->setCurrentIndex(4);

    MinMaxCombo = new QComboBox(this);
    MinMaxCombo->addItems({Q(text(3)), Q(text(4)), Q(text(216))});
    MinMaxCombo->setCurrentIndex(1);

    ZeitschrittCombo = new QComboBox(this);
    for (const char* item : ZeitschrittItems) ZeitschrittCombo->addItem(item);
    ZeitschrittCombo->setCurrentIndex(2);

    Zeitverschiebungedit = new QDoubleSpinBox(this);
    Zeitverschiebungedit->setRange(-MaxShiftSeconds, MaxShiftSeconds);
    Zeitverschiebungedit->setDecimals(1);
    Zeitverschiebungedit->setSingleStep(1);
    QLocale spinLocale = fs.DecimalSeparator == ',' ? QLocale(QLocale::German) : QLocale::c();
    spinLocale.setNumberOptions(QLocale::OmitGroupSeparator);
    Zeitverschiebungedit->setLocale(spinLocale);

    FileNameEdit = new QLineEdit(this);
    FileNameEdit->setMinimumWidth(220);
    FileNameButton = new QToolButton(this);
    FileNameButton->setText("...");
    connect(FileNameButton, &QToolButton::clicked, this, [this] { ChooseFile(); });

    PaintBox1 = new TrackPreviewWidget(this);
    connect(Zeitverschiebungedit, &QDoubleSpinBox::valueChanged, PaintBox1, [this] { PaintBox1->update(); });

    BitBtn2 = new QPushButton("&Ok", this);
    BitBtn2->setDefault(true);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::accept);
    BitBtn1 = new QPushButton("&Schließen", this);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);

    auto* grid = new QGridLayout;
    int row = 0;
    auto addRow = [&](int textRow, QWidget* control) {
        grid->addWidget(new QLabel(Q(text(textRow)), this), row, 0);
        grid->addWidget(control, row, 1);
        ++row;
    };
    addRow(48, allekanCombo);
    addRow(13, SkalierungBox);
    addRow(210, MinMaxCombo);
    addRow(211, ZeitschrittCombo);
    auto* shiftRow = new QWidget(this);
    auto* shiftLayout = new QHBoxLayout(shiftRow);
    shiftLayout->setContentsMargins(0, 0, 0, 0);
    shiftLayout->addWidget(Zeitverschiebungedit, 1);
    shiftLayout->addWidget(new QLabel("s", shiftRow));
    addRow(213, shiftRow);
    auto* fileRow = new QWidget(this);
    auto* fileLayout = new QHBoxLayout(fileRow);
    fileLayout->setContentsMargins(0, 0, 0, 0);
    fileLayout->addWidget(FileNameEdit, 1);
    fileLayout->addWidget(FileNameButton);
    addRow(212, fileRow);
    grid->setRowStretch(row, 1);

    auto* top = new QHBoxLayout;
    top->addLayout(grid);
    top->addWidget(PaintBox1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn1);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top, 1);
    all->addLayout(buttons);
    resize(760, 380);
}

bool KmlExportDialog::getAlleKanaele() const {
    return allekanCombo->currentIndex() == 0;
}

double KmlExportDialog::GetSkalierung() const {
    return SkalierungOfIndex(SkalierungBox->currentIndex());
}

int32_t KmlExportDialog::GetWertauswahl() const {
    int i = MinMaxCombo->currentIndex();
    return i >= 0 && i <= 2 ? i : 1;
}

double KmlExportDialog::GetZeitschritt() const {
    return ZeitschrittOfIndex(ZeitschrittCombo->currentIndex());
}

double KmlExportDialog::GetZeitverschiebung() const {
    return Zeitverschiebungedit->value() / SecsPerDay;
}

KmlExportOptions KmlExportDialog::Options() const {
    KmlExportOptions o;
    o.AlleKanaele = getAlleKanaele();
    o.Skalierung = GetSkalierung();
    o.Wertauswahl = GetWertauswahl();
    o.Zeitschritt = GetZeitschritt();
    o.Zeitverschiebung = GetZeitverschiebung();
    return o;
}

std::string KmlExportDialog::FileName() const {
    return S(FileNameEdit->text());
}

void KmlExportDialog::SetFileName(const std::string& fileName) {
    FileNameEdit->setText(Q(fileName));
}

void KmlExportDialog::FormShow() {
    double d = PosDaten ? ProposeTimeShift(StartZeit, NotizZeiten, *PosDaten) : 0;
    Zeitverschiebungedit->setValue(std::clamp(d * SecsPerDay, -MaxShiftSeconds, MaxShiftSeconds));
    PaintBox1->update();
}

void KmlExportDialog::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) FormShow();
    QDialog::showEvent(event);
}

void KmlExportDialog::ChooseFile() {
    QFileDialog dlg(this, QString(), Q(ExtractFilePath(FileName())), "*.kml");
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setDefaultSuffix("kml");
    dlg.selectFile(FileNameEdit->text());
    if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty())
        FileNameEdit->setText(dlg.selectedFiles().first());
}

void A_KMLerzeugen2Execute(QWidget* parent, TRecording& rec, const FormatSettings& fs) {
    try {
        // Without samples nothing can be placed on the map.
        if (rec.Times.empty()) return;
        TGpsTrack pos(ExtractFileName(rec.FileName));
        QFileDialog open(parent, QString(), Q(ExtractFilePath(rec.FileName)), "GPX (*.GPX *.gpx)");
        open.setFileMode(QFileDialog::ExistingFile);
        open.setDefaultSuffix("GPX");
        std::string gpxName;
        if (open.exec() == QDialog::Accepted && !open.selectedFiles().isEmpty()) {
            gpxName = S(open.selectedFiles().first());
            WaitCursor wait;
            pos.LoadGPX(gpxName);
        }
        if (!CanExportKml(rec, pos)) return;

        KmlExportDialog dlg(parent, fs);
        dlg.NotizZeiten = NotizZeitenOf(rec);
        dlg.PosDaten = &pos;
        dlg.SetFileName(KmlNameForGpx(gpxName));
        dlg.StartZeit = rec.Times.front();
        dlg.EndZeit = rec.Times.back();
        if (dlg.exec() != QDialog::Accepted) return;

        const std::string kmlName = dlg.FileName();
        WaitCursor wait;
        AddRecordingToKml(pos, rec, dlg.Options());
        pos.SaveToFile(kmlName);
    } catch (const std::exception& e) {
        ReportException(parent, e);
    }
}

} // namespace dz
