#pragma once
// VADidi, the configurator window: device settings with their presets, the timed switch-on and
// switch-off, the device clock, and the button that writes CONFIG.ZEM.
#include "configurator/ConfigZem.h"
#include "configurator/ConfiguratorForm.h"

#include <QDateEdit>
#include <QMainWindow>
#include <QString>
#include <array>
#include <string>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTimer;

namespace dz {

// Loads the program-wide preset list from DefaultPresetFolder(); program start-up calls it once
// before any window. Throws EInOutError (after the factory presets are in the list) when the
// preset file cannot be read.
void LoadProgramPresets();

// A date entry that may be empty. Empty shows blank and counts as day 0 (1899-12-30).
class DateEntry : public QDateEdit {
    Q_OBJECT
public:
    explicit DateEntry(QWidget* parent = nullptr);
    bool HasDate() const;
    void Clear();
    // The date as a TDateTime day number, 0 when empty.
    TDateTime DayNumber() const;
    void SetDayNumber(TDateTime day);
    void stepBy(int steps) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

class ConfiguratorWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit ConfiguratorWindow(QWidget* parent = nullptr);
    ~ConfiguratorWindow() override;

    // The -s / --settime target: the window writes CONFIG.ZEM there one second after it is
    // first shown, without a dialog, and closes (once per program run). Every later write goes
    // there too.
    void SetUnattendedTarget(const QString& path);
    // The program's own file; its file system's root is a target for CONFIG.ZEM.
    void SetProgramPath(const QString& path) { ProgramPath = path; }

    // Components.
    QWidget* TastenPanel = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QTabWidget* PageControl = nullptr;
    QWidget* TimerSheet = nullptr;
    QGroupBox* ZeitBox = nullptr;
    QRadioButton* vomPCButton = nullptr;
    QRadioButton* manuellbutton = nullptr;
    DateEntry* Zeit_Datum = nullptr;
    QSpinBox *Zeit_Std = nullptr, *Zeit_Min = nullptr, *Zeit_Sek = nullptr;
    QGroupBox* EinschaltBox = nullptr;
    QRadioButton* Einschalt_Schalter = nullptr;
    QRadioButton* Einschalt_Zeit = nullptr;
    DateEntry* Einschalt_Datum = nullptr;
    QSpinBox *Einschalt_Std = nullptr, *Einschalt_Min = nullptr, *Einschalt_Sek = nullptr;
    QGroupBox* AusschaltBox = nullptr;
    QRadioButton *Ausschalt_Normal = nullptr, *Ausschalt_24h = nullptr, *Ausschalt_36h = nullptr;
    QRadioButton *Ausschalt_nh = nullptr, *Ausschalt_nd = nullptr, *Ausschalt_zeit = nullptr;
    QSpinBox *Ausschalt_nh_edit = nullptr, *Ausschalt_nd_edit = nullptr;
    QLabel *Ausschalt_nh_lb = nullptr, *Ausschalt_nd_lb = nullptr;
    DateEntry* Ausschalt_Datum = nullptr;
    QSpinBox *Ausschalt_Std = nullptr, *Ausschalt_Min = nullptr, *Ausschalt_Sek = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;

    // The control of setting k: a QGroupBox of radio buttons, a QComboBox or a QSpinBox.
    std::array<QWidget*, SettingCount> SettingControls{};
    std::array<QComboBox*, 3> PresetCombos{};
    bool PresetsModified = false;

    int32_t GetSettingValue(int k) const;
    void SetSettingValue(int k, int32_t Value);
    TDateTime DateTimeOf(const DateEntry* date, const QSpinBox* hours, const QSpinBox* minutes,
                         const QSpinBox* seconds) const;
    void ShowDateTime(DateEntry* date, QSpinBox* hours, QSpinBox* minutes, QSpinBox* seconds, TDateTime t);
    void FillPresetCombo(QComboBox* combo);
    void ApplyPreset(QComboBox* combo);
    void SaveAsPreset();
    void DeletePreset(int kind);

    void BitBtn2Click();
    void Timer1Timer();
    void Timer2Timer();
    void manuellbuttonChange();
    void Einschalt_ZeitChange();
    void Einschalt_DatumChange();
    void Ausschalt_Change();
    void Ausschalt_zeitChange();
    void NotebookPageChanged();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildSettingsTab(int kind);
    void BuildSettingRow(QWidget* pagePanel, int k, int kind);
    void BuildTimerSheet();
    void SettingChanged(int k);
    // The window's settings and switch times; throws when a switch time is refused.
    ConfiguratorForm Form() const;
    TDateTime ClockTime() const;
    bool SavePresetsReporting();

    QString ProgramPath;
    QString unattendedTarget_;
    bool unattendedDone_ = false;
    bool applying_ = false;       // the program is setting controls
    bool presetsUnsaved_ = false; // changed since the last save
    std::array<QButtonGroup*, SettingCount> radioGroups_{};
};

} // namespace dz
