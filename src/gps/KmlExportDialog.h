#pragma once
// The KML export dialog and the viewer's command "KML erzeugen".
#include "base/DateTime.h"
#include "base/FormatSettings.h"
#include "gps/KmlExportForm.h"

#include <QDialog>
#include <string>
#include <vector>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;

namespace dz {

class TGpsTrack;
class TRecording;

class KmlExportDialog : public QDialog {
public:
    explicit KmlExportDialog(QWidget* parent = nullptr, const FormatSettings& fs = FormatSettings::English());

    // Set by the caller before the dialog is shown.
    TDateTime StartTime = 0;
    TDateTime EndTime = 0;
    const TGpsTrack* Track = nullptr; // not owned
    std::vector<TDateTime> NoteTimes;

    // The dialog's choices; Options() are the export's.
    KmlExportForm Form() const;
    KmlExportOptions Options() const;
    bool getAllChannels() const;
    double GetScaling() const;
    int32_t GetValueChoice() const;
    double GetTimeStep() const;  // days
    double GetTimeShift() const; // days

    // The KML file's path (bytes). The edit shows it readably; as long as its text is not changed
    // the bytes given stay the path.
    std::string FileName() const;
    void SetFileName(const std::string& fileName);

    // Proposes the time shift; runs when the dialog is shown.
    void ProposeTimeShift();

    QComboBox* channelsCombo;
    QComboBox* scaleCombo;
    QComboBox* valueCombo;
    QComboBox* stepCombo;
    QDoubleSpinBox* shiftEdit; // seconds
    QLineEdit* fileNameEdit;
    QToolButton* chooseFileButton;
    QWidget* trackPreview;
    QPushButton* okButton;
    QPushButton* closeButton;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ChooseFile();
    friend class TrackPreviewWidget;
    std::string fileName_;
    QString fileNameShown_;
};

// The whole export for the open recording: choose a GPX file, set the options, write the KML
// file. Ends silently when the recording has no samples, no GPX file is chosen, the track has
// fewer than two timed points or the dialog is closed; errors are shown in a message box.
// A `track` given (a dropped GPX file) is taken instead of asking for one.
void RunKmlExport(QWidget* parent, TRecording& rec, const FormatSettings& fs, const std::string& track = {});

} // namespace dz
