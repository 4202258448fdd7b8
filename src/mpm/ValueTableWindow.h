#pragma once
// The value table window: the events in the viewer's visible range as a table of values, ready
// to be copied into a spreadsheet, and as a multi-point measurement when there are 4, 6 or 9.
//
// Use from the viewer: create once (parent = the viewer), SetRecording(&recording), show();
// after every repaint of the graph call BuildTable() (or invoke "Refresh") while it exists. The window reads
// Channels, ChannelShown, Times, ViewStart/ViewEnd, Comments and AudioNotes of the recording
// and never changes it.
#include "base/FormatSettings.h"
#include "mpm/ValueTable.h"

#include <QWidget>

class QButtonGroup;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace dz {

class MultiPointWindow;

class ValueTableWindow : public QWidget {
    Q_OBJECT
public:
    explicit ValueTableWindow(QWidget* parent = nullptr);

    // The recording the table is made from (the viewer's); nullptr empties the table.
    void SetRecording(const TRecording* recording);
    const TRecording* Recording() const { return recording_; }
    // Rebuilds rows, values and text from the recording and the settings.
    void BuildTable();
    // BuildTable by name, for the viewer's call after every repaint.
    Q_INVOKABLE void Refresh() { BuildTable(); }
    void SetFormatSettings(const FormatSettings& fs) { fs_ = fs; }

    const TValueTable& Table() const { return table_; }
    QString TableText() const;
    // The settings as the controls hold them.
    TValueTableSettings Settings() const;

    // Opens a new MPM window with one data set per shown channel (the window frees itself when
    // closed) and returns it.
    MultiPointWindow* OpenAsMultiPoint();
    // The table as a file for spreadsheets (as shown, CR LF line ends, UTF-8 with its mark) and on
    // the clipboard. True when the file was written.
    bool SaveAsCsv();
    void CopyAll();

    QGroupBox* settingsBox = nullptr;
    QGroupBox* valueKindBox = nullptr;
    QButtonGroup* valueKindGroup = nullptr;
    QGroupBox* eventKindBox = nullptr;
    QButtonGroup* eventKindGroup = nullptr;
    QWidget* timingPanel = nullptr;
    QLabel* delayLabel = nullptr;
    QDoubleSpinBox* delayEdit = nullptr;
    QWidget* durationPanel = nullptr;
    QLabel* durationLabel = nullptr;
    QDoubleSpinBox* durationEdit = nullptr;
    QGroupBox* separatorBox = nullptr;
    QButtonGroup* separatorGroup = nullptr;
    QGroupBox* decimalMarkBox = nullptr;
    QButtonGroup* decimalMarkGroup = nullptr;
    QGroupBox* valuesBox = nullptr;
    QPlainTextEdit* valuesText = nullptr;
    QPushButton* closeButton = nullptr;
    QPushButton* multiPointButton = nullptr;
    QPushButton* saveCsvButton = nullptr;
    QPushButton* copyAllButton = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ResetSettings();
    void SettingsChanged();
    void SetCaptions();

    const TRecording* recording_ = nullptr;
    TValueTable table_;
    FormatSettings fs_;
};

} // namespace dz
