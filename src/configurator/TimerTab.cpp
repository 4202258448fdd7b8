/*
 * Builds the timer tab from three group boxes, device clock, switch-on and switch-off, and keeps
 * them consistent. The switch-off box is enabled only while a timed switch-on is chosen, and a
 * change of the switch-on or clock entries, of a switch-off rule button or of the hours and days
 * counts recomputes the switch-off through ComputedSwitchOff and shows it. A QTimer copies the PC
 * time into the clock fields while that option is checked, retiming itself toward the PC's tick
 * boundaries. An event filter turns clicks on the counts into choosing their rows, and
 * FillSwitchTimes hands the shown times to a ConfiguratorForm.
 */
#include "configurator/TimerTab.h"

#include "gui/QtText.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSpinBox>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

namespace dz {

namespace {

// The range is set before the value, because QSpinBox clamps a value to its range, which starts as
// 0 to 99.
QSpinBox* MakeSpin(QWidget* parent, const QString& name, int max, int value) {
    auto* s = new QSpinBox(parent);
    s->setObjectName(name);
    s->setRange(0, max);
    s->setValue(value);
    return s;
}

QRadioButton* MakeRadio(QWidget* parent, const char* name, const QString& caption) {
    auto* r = new QRadioButton(caption, parent);
    r->setObjectName(QString::fromLatin1(name));
    return r;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TimeFields

TDateTime TimeFields::Value() const {
    // Day number plus the elapsed part of the day, in seconds over SecsPerDay; 12:00:00 on day 2
    // gives 2.5.
    return date->DayNumber() +
           (hours->value() * 3600.0 + minutes->value() * 60.0 + seconds->value()) / SecsPerDay;
}

void TimeFields::Show(TDateTime t) {
    DateTimeParts p = DecodeDateTime(t);
    QDate d(p.Year, p.Month, p.Day);
    // A date that is invalid or not after DayZero shows as an empty entry; the time fields are set
    // either way.
    date->setDate(d.isValid() && d > DateEntry::DayZero ? d : DateEntry::DayZero);
    hours->setValue(p.Hour);
    minutes->setValue(p.Minute);
    seconds->setValue(p.Second);
}

void TimeFields::SetEnabled(bool on) {
    for (QWidget* w : {static_cast<QWidget*>(date), static_cast<QWidget*>(hours),
                       static_cast<QWidget*>(minutes), static_cast<QWidget*>(seconds)})
        w->setEnabled(on);
}

// ---------------------------------------------------------------------------------------------
// TimerTab

TimerTab::TimerTab(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("timerTab"));
    auto* sheet = new QVBoxLayout(this);
    BuildClockBox();
    BuildSwitchOnBox();
    BuildSwitchOffBox();

    // A changed switch-on (or clock) entry moves the computed switch-off.
    for (DateEntry* d : {clock.date, switchOn.date})
        connect(d, &QDateEdit::dateChanged, this, [this] { UpdateSwitchOff(); });
    for (QSpinBox* s :
         {clock.hours, clock.minutes, clock.seconds, switchOn.hours, switchOn.minutes, switchOn.seconds})
        connect(s, &QSpinBox::valueChanged, this, [this] { UpdateSwitchOff(); });

    sheet->addWidget(clockBox);
    sheet->addWidget(switchOnBox);
    sheet->addWidget(switchOffBox);
    sheet->addStretch(1);

    // Owned by the tab; ShowClock retimes it after each tick.
    clockTimer = new QTimer(this);
    clockTimer->setObjectName(QStringLiteral("clockTimer"));
    clockTimer->setInterval(ClockTick);
    connect(clockTimer, &QTimer::timeout, this, [this] { ShowClock(); });
    clockTimer->start();
    ShowClock(); // the clock shows at once, not only after the first tick
}

TimeFields TimerTab::MakeTimeFields(QGroupBox* box, const char* name, int minutes) {
    const QString prefix = QString::fromLatin1(name);
    TimeFields f;
    // The date starts empty, since DateEntry clears itself; object names join the prefix and the
    // field, as in "switchOnHours".
    f.date = new DateEntry(box);
    f.date->setObjectName(prefix + QStringLiteral("Date"));
    f.hours = MakeSpin(box, prefix + QStringLiteral("Hours"), 23, 0);
    f.minutes = MakeSpin(box, prefix + QStringLiteral("Minutes"), 59, minutes);
    f.seconds = MakeSpin(box, prefix + QStringLiteral("Seconds"), 59, 0);
    return f;
}

// Date, hours : minutes : seconds, in one row of a grid from its second column.
void TimerTab::AddTimeRow(QGridLayout* grid, int row, const TimeFields& fields) {
    auto* box = new QHBoxLayout;
    box->addWidget(fields.date);
    box->addSpacing(8);
    box->addWidget(fields.hours);
    box->addWidget(new QLabel(QStringLiteral(":")));
    box->addWidget(fields.minutes);
    box->addWidget(new QLabel(QStringLiteral(":")));
    box->addWidget(fields.seconds);
    box->addStretch(1);
    grid->addLayout(box, row, 1);
}

void TimerTab::BuildClockBox() {
    clockBox = new QGroupBox(T(text::Date), this);
    clockBox->setObjectName(QStringLiteral("clockBox"));
    auto* grid = new QGridLayout(clockBox);
    clockFromPcButton = MakeRadio(clockBox, "clockFromPcButton", T(text::UsePcTime));
    clockManualButton = MakeRadio(clockBox, "clockManualButton", T(text::EnterManually));
    clockFromPcButton->setChecked(true);
    clock = MakeTimeFields(clockBox, "clock", 0);
    grid->addWidget(clockFromPcButton, 0, 0);
    grid->addWidget(clockManualButton, 1, 0);
    AddTimeRow(grid, 1, clock);
    grid->setColumnStretch(1, 1);
    // Disabled while the PC time is chosen; the toggle below enables them with the manual button.
    clock.SetEnabled(false);
    connect(clockManualButton, &QRadioButton::toggled, this,
            [this] { clock.SetEnabled(clockManualButton->isChecked()); });
}

void TimerTab::BuildSwitchOnBox() {
    switchOnBox = new QGroupBox(T(text::SwitchOn), this);
    switchOnBox->setObjectName(QStringLiteral("switchOnBox"));
    auto* grid = new QGridLayout(switchOnBox);
    switchOnBySwitchButton = MakeRadio(switchOnBox, "switchOnBySwitchButton", T(text::ActivatedBySwitch));
    switchOnAtTimeButton = MakeRadio(switchOnBox, "switchOnAtTimeButton", T(text::AtGivenTime));
    switchOnBySwitchButton->setChecked(true);
    switchOn = MakeTimeFields(switchOnBox, "switchOn", 59);
    grid->addWidget(switchOnBySwitchButton, 0, 0);
    grid->addWidget(switchOnAtTimeButton, 1, 0);
    AddTimeRow(grid, 1, switchOn);
    grid->setColumnStretch(1, 1);
    switchOn.SetEnabled(false);
    // toggled fires on both checking and unchecking, so the entries and the switch-off box follow
    // whichever button is checked.
    connect(switchOnAtTimeButton, &QRadioButton::toggled, this, [this] {
        const bool on = switchOnAtTimeButton->isChecked();
        switchOn.SetEnabled(on);
        switchOffBox->setEnabled(on); // the switch-off counts after a timed switch-on only
    });
}

void TimerTab::BuildSwitchOffBox() {
    switchOffBox = new QGroupBox(T(text::SwitchOff), this);
    switchOffBox->setObjectName(QStringLiteral("switchOffBox"));
    auto* grid = new QGridLayout(switchOffBox);
    switchOffBySwitchButton =
        MakeRadio(switchOffBox, "switchOffBySwitchButton", T(text::SwitchOrEmptyBattery));
    switchOffAfter24hButton = MakeRadio(switchOffBox, "switchOffAfter24hButton", T(text::After24Hours));
    switchOffAfter36hButton = MakeRadio(switchOffBox, "switchOffAfter36hButton", T(text::After36Hours));
    switchOffAfterHoursButton = MakeRadio(switchOffBox, "switchOffAfterHoursButton", T(text::After));
    switchOffAfterDaysButton = MakeRadio(switchOffBox, "switchOffAfterDaysButton", T(text::After));
    switchOffAtTimeButton = MakeRadio(switchOffBox, "switchOffAtTimeButton", T(text::AtGivenTime));
    switchOffBySwitchButton->setChecked(true);
    auto* group = new QButtonGroup(switchOffBox); // the rows sit in layouts of their own
    for (QRadioButton* r : {switchOffBySwitchButton, switchOffAfter24hButton, switchOffAfter36hButton,
                            switchOffAfterHoursButton, switchOffAfterDaysButton, switchOffAtTimeButton})
        group->addButton(r);
    switchOffHoursEdit = MakeSpin(switchOffBox, QStringLiteral("switchOffHoursEdit"), 100, 0);
    switchOffDaysEdit = MakeSpin(switchOffBox, QStringLiteral("switchOffDaysEdit"), 100, 0);
    switchOffHoursLabel = new QLabel(T(text::HoursCount), switchOffBox);
    switchOffHoursLabel->setObjectName(QStringLiteral("switchOffHoursLabel"));
    switchOffDaysLabel = new QLabel(T(text::DaysCount), switchOffBox);
    switchOffDaysLabel->setObjectName(QStringLiteral("switchOffDaysLabel"));
    switchOff = MakeTimeFields(switchOffBox, "switchOff", 0);

    // Puts a count and its unit into column 1 of the row, beside that row's radio button.
    auto countRow = [grid](int row, QSpinBox* edit, QLabel* unit) {
        auto* box = new QHBoxLayout;
        box->addWidget(edit);
        box->addWidget(unit);
        box->addStretch(1);
        grid->addLayout(box, row, 1);
    };
    grid->addWidget(switchOffBySwitchButton, 0, 0);
    grid->addWidget(switchOffAfter24hButton, 1, 0);
    grid->addWidget(switchOffAfter36hButton, 2, 0);
    grid->addWidget(switchOffAfterHoursButton, 3, 0);
    countRow(3, switchOffHoursEdit, switchOffHoursLabel);
    grid->addWidget(switchOffAfterDaysButton, 4, 0);
    countRow(4, switchOffDaysEdit, switchOffDaysLabel);
    grid->addWidget(switchOffAtTimeButton, 5, 0);
    AddTimeRow(grid, 5, switchOff);
    grid->setColumnStretch(1, 1);
    switchOff.SetEnabled(false);
    // Stays disabled until the timed switch-on is chosen in the switch-on box.
    switchOffBox->setEnabled(false);

    // The at-time button is left out: choosing it enables the switch-off fields for editing
    // instead.
    for (QRadioButton* r : {switchOffBySwitchButton, switchOffAfter24hButton, switchOffAfter36hButton,
                            switchOffAfterHoursButton, switchOffAfterDaysButton})
        connect(r, &QRadioButton::toggled, this, [this] { UpdateSwitchOff(); });
    connect(switchOffAtTimeButton, &QRadioButton::toggled, this,
            [this] { switchOff.SetEnabled(switchOffAtTimeButton->isChecked()); });
    for (QSpinBox* s : {switchOffHoursEdit, switchOffDaysEdit})
        connect(s, &QSpinBox::valueChanged, this, [this] { UpdateSwitchOff(); });
    // A click on the number or its unit chooses that row.
    for (QObject* o : {static_cast<QObject*>(switchOffHoursEdit), static_cast<QObject*>(switchOffHoursLabel),
                       static_cast<QObject*>(switchOffDaysEdit), static_cast<QObject*>(switchOffDaysLabel)})
        o->installEventFilter(this);
    // A click on a spin box lands on its inner line edit, a child widget, so the filter watches
    // the children too.
    for (QSpinBox* s : {switchOffHoursEdit, switchOffDaysEdit})
        for (QWidget* child : s->findChildren<QWidget*>()) child->installEventFilter(this);
}

void TimerTab::ShowClock() {
    // Fields are refreshed only while the PC time is chosen; manual entries stay untouched.
    if (clockFromPcButton->isChecked()) clock.Show(Now());
    // Tick close to the next full tick of the PC clock, so that the shown seconds change with it.
    const int tick = static_cast<int>(ClockTick.count());
    // Guards the modulo below against a zero tick.
    if (tick <= 0) return;
    const int interval = tick - QTime::currentTime().msec() % tick;
    // msec() % tick is how far the PC clock is past its last tick boundary. The wait is clamped to
    // within a tenth of the tick, so the timer moves toward the boundary over several ticks: with
    // a 1000 ms tick at 300 ms past a second the wait of 700 is raised to 900; at 50 ms past it is
    // 950.
    clockTimer->setInterval(std::clamp(interval, tick * 9 / 10, tick * 11 / 10));
}

TDateTime TimerTab::ClockTime() const {
    // With manual entry the clock fields are read at this call, not at each tick.
    return clockFromPcButton->isChecked() ? Now() : clock.Value();
}

SwitchOffRule TimerTab::CurrentSwitchOffRule() const {
    if (switchOffAfter24hButton->isChecked()) return SwitchOffRule::After24Hours;
    if (switchOffAfter36hButton->isChecked()) return SwitchOffRule::After36Hours;
    if (switchOffAfterHoursButton->isChecked()) return SwitchOffRule::AfterHours;
    if (switchOffAfterDaysButton->isChecked()) return SwitchOffRule::AfterDays;
    if (switchOffAtTimeButton->isChecked()) return SwitchOffRule::AtTime;
    // With none of the other buttons checked the rule is BySwitch.
    return SwitchOffRule::BySwitch;
}

void TimerTab::UpdateSwitchOff() {
    const SwitchOffRule rule = CurrentSwitchOffRule();
    // The hours count is used for AfterHours and the days count for every other rule, whether or
    // not it uses one.
    const int count =
        rule == SwitchOffRule::AfterHours ? switchOffHoursEdit->value() : switchOffDaysEdit->value();
    const std::optional<TDateTime> off = ComputedSwitchOff(rule, switchOn.Value(), count);
    // Without a result, or with one not after day 0, the switch-off fields keep what they showed.
    if (off && *off > 0) switchOff.Show(*off);
}

void TimerTab::FillSwitchTimes(ConfiguratorForm& form) const {
    // Without a timed switch-on nothing is written and the form keeps its times.
    if (!switchOnAtTimeButton->isChecked()) return;
    // An exception from SetSwitchOn skips SetSwitchOff.
    form.SetSwitchOn(switchOn.Value());
    // The fields show the computed switch-off to the second; what they show is written.
    if (!switchOffBySwitchButton->isChecked()) form.SetSwitchOff(switchOff.Value());
}

bool TimerTab::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        auto inside = [watched](QWidget* w) {
            // True for the widget itself or any descendant, such as a spin box's line edit; the
            // labels are compared directly.
            return watched == w || (w && w->isAncestorOf(qobject_cast<QWidget*>(watched)));
        };
        if (inside(switchOffHoursEdit) || watched == switchOffHoursLabel)
            switchOffAfterHoursButton->setChecked(true);
        else if (inside(switchOffDaysEdit) || watched == switchOffDaysLabel)
            switchOffAfterDaysButton->setChecked(true);
    }
    // The press is passed on, so the spin box still receives the click and the focus.
    return QWidget::eventFilter(watched, event);
}

} // namespace dz
