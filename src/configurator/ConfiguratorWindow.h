#pragma once
// VADidi, the configurator window: device settings with their presets, the timer tab, and the
// button that writes CONFIG.ZEM.
#include "configurator/ConfigZem.h"
#include "configurator/ConfiguratorForm.h"

#include <QMainWindow>
#include <QString>
#include <array>
#include <chrono>
#include <string>

class QButtonGroup;
class QComboBox;
class QPushButton;
class QTabWidget;
class QTimer;

namespace dz {

class TimerTab;

class ConfiguratorWindow : public QMainWindow {
    Q_OBJECT
public:
    // How long after the first showing the unattended write happens; tests shorten it rather than
    // wait on real seconds.
    static inline std::chrono::milliseconds UnattendedWriteDelay{1000};

    explicit ConfiguratorWindow(QWidget* parent = nullptr);
    ~ConfiguratorWindow() override;

    // The -s / --settime target: the window writes CONFIG.ZEM there UnattendedWriteDelay after it
    // is first shown, without a dialog, and closes (once per program run). Every later write goes
    // there too.
    // Paths are the file system's bytes.
    void SetUnattendedTarget(const std::string& path);
    // The program's own file; its file system's root is a target for CONFIG.ZEM.
    void SetProgramPath(const std::string& path) { ProgramPath = path; }

    // Components.
    QTabWidget* tabs = nullptr;
    TimerTab* timerTab = nullptr;
    QWidget* buttonPanel = nullptr;
    QPushButton* savePresetButton = nullptr;
    QPushButton* writeButton = nullptr;
    QPushButton* cancelButton = nullptr;
    QTimer* unattendedWriteTimer = nullptr;

    // The control of setting k: a QGroupBox of radio buttons, a QComboBox or a QSpinBox.
    std::array<QWidget*, SettingCount> SettingControls{};
    std::array<QComboBox*, 3> PresetCombos{};
    bool PresetsModified = false;

    // The value setting k's control shows (-1: nothing selected), -1 without a control.
    int32_t GetSettingValue(int k) const;
    // Shows Value in setting k's control, as far as the control can hold it.
    void SetSettingValue(int k, int32_t Value);
    void FillPresetCombo(QComboBox* combo);
    void ApplyPreset(QComboBox* combo);
    void SaveAsPreset();
    void DeletePreset(int kind);

    // The window's settings and switch times; throws when a switch time is refused.
    ConfiguratorForm Form() const;
    // The write button: writes CONFIG.ZEM to the unattended target, the root of the program's
    // file system or a chosen file, and closes; an error is shown and the window stays open.
    void WriteConfiguration();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildSettingsTab(int kind);
    void BuildSettingRow(QWidget* pagePanel, int k, int kind);
    void SettingChanged(int k);
    void TabChanged();
    void UnattendedWrite();
    bool SavePresetsReporting();

    std::string ProgramPath;
    std::string unattendedTarget_;
    bool unattendedDone_ = false;
    bool writingUnattended_ = false; // the write of -s PATH, which tells on standard output
    bool applying_ = false;       // the program is setting controls
    bool presetsUnsaved_ = false; // changed since the last save
    std::array<QButtonGroup*, SettingCount> radioGroups_{};
};

} // namespace dz
