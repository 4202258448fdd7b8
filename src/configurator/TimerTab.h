#pragma once
// The configurator's timer tab: the device clock, the timed switch-on and the switch-off.
#include "base/DateTime.h"
#include "configurator/ConfiguratorForm.h"
#include "configurator/DateEntry.h"

#include <QWidget>
#include <chrono>

class QGridLayout;
class QGroupBox;
class QLabel;
class QRadioButton;
class QSpinBox;
class QTimer;

namespace dz {

// The entries of one moment: a date and hours : minutes : seconds.
struct TimeFields {
    DateEntry* date = nullptr;
    QSpinBox* hours = nullptr;
    QSpinBox* minutes = nullptr;
    QSpinBox* seconds = nullptr;

    TDateTime Value() const;
    void Show(TDateTime t);
    void SetEnabled(bool on);
};

class TimerTab : public QWidget {
    Q_OBJECT
public:
    // How often the clock shows the PC time; tests shorten it rather than wait on real seconds.
    static inline std::chrono::milliseconds ClockTick{1000};

    explicit TimerTab(QWidget* parent = nullptr);

    QGroupBox* clockBox = nullptr;
    QRadioButton* clockFromPcButton = nullptr;
    QRadioButton* clockManualButton = nullptr;
    TimeFields clock;

    QGroupBox* switchOnBox = nullptr;
    QRadioButton* switchOnBySwitchButton = nullptr;
    QRadioButton* switchOnAtTimeButton = nullptr;
    TimeFields switchOn;

    QGroupBox* switchOffBox = nullptr;
    QRadioButton* switchOffBySwitchButton = nullptr;
    QRadioButton* switchOffAfter24hButton = nullptr;
    QRadioButton* switchOffAfter36hButton = nullptr;
    QRadioButton* switchOffAfterHoursButton = nullptr;
    QRadioButton* switchOffAfterDaysButton = nullptr;
    QRadioButton* switchOffAtTimeButton = nullptr;
    QSpinBox* switchOffHoursEdit = nullptr;
    QSpinBox* switchOffDaysEdit = nullptr;
    QLabel* switchOffHoursLabel = nullptr;
    QLabel* switchOffDaysLabel = nullptr;
    TimeFields switchOff;

    QTimer* clockTimer = nullptr;

    // The clock's tick: shows the PC time unless the clock is entered by hand.
    void ShowClock();
    // The device clock to write: the PC time now, or the time entered.
    TDateTime ClockTime() const;
    SwitchOffRule CurrentSwitchOffRule() const;
    // The timed switch-on and switch-off as the tab shows them; throws when one is refused.
    void FillSwitchTimes(ConfiguratorForm& form) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildClockBox();
    void BuildSwitchOnBox();
    void BuildSwitchOffBox();
    TimeFields MakeTimeFields(QGroupBox* box, const char* name, int minutes);
    void AddTimeRow(QGridLayout* grid, int row, const TimeFields& fields);
    // Moves the computed switch-off after a change of its row or of the switch-on.
    void UpdateSwitchOff();
};

} // namespace dz
