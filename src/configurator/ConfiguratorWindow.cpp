/*
 * Builds the configurator window: a timer tab, then one settings tab per kind (the internal kind
 * only with ShowHiddenSettings), each with a preset list, a delete button and one control per
 * setting. SettingControls and radioGroups_ map a setting index to its widget, and GetSettingValue
 * and SetSettingValue translate between a control's position and the choice Value the device
 * takes. Values set by the program run under applying_, so only the user's edits clear a tab's
 * preset selection. Writing goes through Form, ConfiguratorForm::Config and TConfigZEM::WriteTo,
 * and with an unattended target a timer presses the write button once.
 */
#include "configurator/ConfiguratorWindow.h"

#include "base/AppFlags.h"
#include "base/Language.h"
#include "configurator/ConfiguratorForm.h"
#include "configurator/Presets.h"
#include "configurator/TimerTab.h"
#include "gui/FilePaths.h"
#include "gui/GuiSupport.h"
#include "gui/QtText.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace dz {

ConfiguratorWindow::ConfiguratorWindow(QWidget* parent)
    : QMainWindow(parent), ProgramPath(PathFromQt(QCoreApplication::applicationFilePath())) {
    setObjectName(QStringLiteral("configuratorWindow"));
    setWindowTitle(QStringLiteral("VADidi"));
    // The window is 680 pixels high, or the screen's free height minus 50 when that is smaller,
    // and is centred on that screen.
    int height = 680;
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        height = std::min(height, screen->availableGeometry().height() - 50);
        resize(835, height);
        move(screen->availableGeometry().center() - rect().center());
    } else {
        resize(835, height);
    }

    auto* central = new QWidget(this);
    auto* mainLayout = new QVBoxLayout(central);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    setCentralWidget(central);

    tabs = new QTabWidget(central);
    tabs->setObjectName(QStringLiteral("tabs"));
    mainLayout->addWidget(tabs, 1);

    buttonPanel = new QWidget(central);
    buttonPanel->setObjectName(QStringLiteral("buttonPanel"));
    auto* keys = new QHBoxLayout(buttonPanel);
    keys->setContentsMargins(4, 4, 4, 4);
    keys->addStretch(1);
    mainLayout->addWidget(buttonPanel);

    timerTab = new TimerTab;
    tabs->addTab(timerTab, T(text::Timer));
    // The timer tab sits at index 0, so settings tabs start at index 1.
    for (int kind = KindDevice; kind <= (ShowHiddenSettings ? KindInternal : KindDevice); ++kind)
        BuildSettingsTab(kind);
    tabs->setCurrentIndex(1);

    savePresetButton = new QPushButton(T(text::SaveAsDefault), buttonPanel);
    savePresetButton->setObjectName(QStringLiteral("savePresetButton"));
    writeButton = new QPushButton(T(text::SaveAsConfigZemAndClose), buttonPanel);
    writeButton->setObjectName(QStringLiteral("writeButton"));
    writeButton->setDefault(true);
    cancelButton = new QPushButton(T(text::Cancel), buttonPanel);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    keys->addWidget(savePresetButton);
    keys->addWidget(writeButton);
    keys->addWidget(cancelButton);
    connect(cancelButton, &QPushButton::clicked, this, [this] { close(); });
    connect(writeButton, &QPushButton::clicked, this, [this] { WriteConfiguration(); });
    connect(savePresetButton, &QPushButton::clicked, this, [this] { SaveAsPreset(); });
    connect(tabs, &QTabWidget::currentChanged, this, [this] { TabChanged(); });
    // The tabs were added before this connection and before the button existed, so the button's
    // enabled state is set once here.
    TabChanged();

    unattendedWriteTimer = new QTimer(this);
    unattendedWriteTimer->setObjectName(QStringLiteral("unattendedWriteTimer"));
    unattendedWriteTimer->setInterval(UnattendedWriteDelay);
    connect(unattendedWriteTimer, &QTimer::timeout, this, [this] { UnattendedWrite(); });
}

ConfiguratorWindow::~ConfiguratorWindow() {
    // The program may end without this window being closed; presets changed since the last
    // save are still written.
    if (presetsUnsaved_) {
        // No exception may leave a destructor, so a failed save is dropped here.
        try {
            SavePresets();
        } catch (...) {
        }
    }
}

void ConfiguratorWindow::SetUnattendedTarget(const std::string& path) {
    unattendedTarget_ = path;
}

void ConfiguratorWindow::BuildSettingsTab(int kind) {
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("SettingsTab%1").arg(kind));
    tabs->addTab(tab, T(KindTextNo(kind)));
    auto* tabLayout = new QVBoxLayout(tab);
    tabLayout->setContentsMargins(0, 0, 0, 0);

    auto* top = new QWidget(tab);
    auto* topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(4, 4, 4, 4);
    topLayout->setSpacing(4);
    auto* label = new QLabel(T(text::SelectPreset) + QStringLiteral(":"), top);
    auto* combo = new QComboBox(top);
    combo->setObjectName(QStringLiteral("PresetCombo%1").arg(kind));
    // The Tag property carries the kind, which FillPresetCombo and ApplyPreset read to find this
    // tab's presets.
    combo->setProperty("Tag", kind);
    auto* del = new QPushButton(T(text::DeleteSelection), top);
    del->setObjectName(QStringLiteral("DeleteButton%1").arg(kind));
    del->setProperty("Tag", kind);
    topLayout->addWidget(label);
    topLayout->addWidget(combo, 1);
    topLayout->addWidget(del);
    tabLayout->addWidget(top);
    FillPresetCombo(combo);
    connect(combo, &QComboBox::activated, this, [this, combo] { ApplyPreset(combo); });
    connect(del, &QPushButton::clicked, this, [this, kind] { DeletePreset(kind); });

    auto* scroll = new QScrollArea(tab);
    scroll->setObjectName(QStringLiteral("ScrollBox%1").arg(kind));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    auto* content = new QWidget;
    auto* pages = new QVBoxLayout(content);
    pages->setContentsMargins(0, 0, 0, 0);
    // Only pages of this kind get a panel, and each panel holds the rows of the settings on that
    // page, in setting order.
    for (int page = 0; page < PageCount; ++page) {
        if (PageDefs[page].Kind != kind) continue;
        auto* panel = new QWidget(content);
        panel->setObjectName(QStringLiteral("PagePanel%1").arg(page));
        auto* panelLayout = new QVBoxLayout(panel);
        panelLayout->setContentsMargins(0, 0, 0, 0);
        panelLayout->setSpacing(0);
        auto* caption = new QLabel(T(PageDefs[page].TextNo), panel);
        QFont bold = caption->font();
        bold.setBold(true);
        caption->setFont(bold);
        caption->setContentsMargins(4, 8, 4, 2);
        panelLayout->addWidget(caption);
        for (int k = 0; k < SettingCount; ++k)
            if (SettingDefs[k].Page == page) BuildSettingRow(panel, k, kind);
        pages->addWidget(panel);
    }
    pages->addStretch(1);
    scroll->setWidget(content);
    tabLayout->addWidget(scroll, 1);

    // This runs after every row exists, so the first preset reaches the controls; without presets,
    // spin boxes stay at 0 and lists and radio groups select nothing.
    if (combo->count() > 0) {
        combo->setCurrentIndex(0);
        ApplyPreset(combo);
    }
}

void ConfiguratorWindow::BuildSettingRow(QWidget* pagePanel, int k, int kind) {
    const TSettingDef& def = SettingDefs[k];
    const int n = ChoiceCountOf(k);
    const QString number = QString::number(def.DeviceID);
    const bool internal = kind == KindInternal;
    auto* row = new QWidget(pagePanel);
    row->setObjectName(QStringLiteral("SettingRow%1").arg(k));
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(4, 4, 4, 4);
    pagePanel->layout()->addWidget(row);

    QWidget* control = nullptr;
    // A number (Size 2) gets a spin box over -1 to the mask, fewer than 14 choices get radio
    // buttons, and more get a drop-down list; on the internal tab, labels also show the DeviceID.
    if (def.Size == 2) {
        auto* label = new QLabel(internal ? T(def.TextNo) + QLatin1Char(' ') + number : T(def.TextNo), row);
        auto* spin = new QSpinBox(row);
        spin->setRange(-1, def.Mask);
        spin->setValue(0);
        rowLayout->addWidget(label);
        rowLayout->addWidget(spin, 1);
        label->setBuddy(spin);
        connect(spin, &QSpinBox::valueChanged, this, [this, k] { SettingChanged(k); });
        control = spin;
    } else if (n < 14) {
        auto* box = new QGroupBox(
            internal ? T(def.TextNo) + QStringLiteral(" (") + number + QStringLiteral(")") : T(def.TextNo),
            row);
        auto* boxLayout = new QVBoxLayout(box);
        auto* group = new QButtonGroup(box);
        for (int i = 0; i < n; ++i) {
            auto* button =
                new QRadioButton(QString::fromStdString(ChoiceLabel(ChoiceDefs[ChoiceIndexOf(k, i)])), box);
            // Button ids are the choice positions, so checkedId feeds ChoiceIndexOf directly, and
            // -1 means no button is checked.
            group->addButton(button, i);
            boxLayout->addWidget(button);
        }
        // A setting with no choices or with Enabled other than 1 is greyed out; the spin box stays
        // enabled either way.
        box->setEnabled(n > 0 && def.Enabled == 1);
        rowLayout->addWidget(box, 1);
        radioGroups_[k] = group;
        // idToggled fires for the button turned off as well as the one turned on, so filtering on
        // checked makes SettingChanged run once per click.
        connect(group, &QButtonGroup::idToggled, this, [this, k](int, bool checked) {
            if (checked) SettingChanged(k);
        });
        control = box;
    } else {
        auto* label = new QLabel(
            internal ? QString::fromLatin1(def.Key) + QLatin1Char(' ') + number : T(def.TextNo), row);
        label->setMinimumWidth(std::max(150, pagePanel->width() / 3));
        auto* list = new QComboBox(row);
        for (int i = 0; i < n; ++i)
            list->addItem(QString::fromStdString(ChoiceLabel(ChoiceDefs[ChoiceIndexOf(k, i)])));
        // The list starts with nothing selected until a preset or value sets it.
        list->setCurrentIndex(-1);
        list->setEnabled(n > 0 && def.Enabled == 1);
        label->setEnabled(list->isEnabled());
        label->setBuddy(list);
        rowLayout->addWidget(label);
        rowLayout->addWidget(list, 1);
        connect(list, &QComboBox::currentIndexChanged, this, [this, k] { SettingChanged(k); });
        control = list;
    }
    control->setObjectName(QStringLiteral("Setting%1").arg(k));
    control->setProperty("Tag", k);
    SettingControls[k] = control;
}

void ConfiguratorWindow::FillPresetCombo(QComboBox* combo) {
    const int kind = combo->property("Tag").toInt();
    combo->clear();
    // Only kinds 0 to 2 fit PresetCombos, but the combo of any kind is still filled.
    if (kind >= 0 && kind < static_cast<int>(PresetCombos.size())) PresetCombos[kind] = combo;
    // Presets are listed in their order in Presets, so entry i is NthPresetOfKind(Presets, kind,
    // i), and presets moved to KindNone drop out of every list.
    for (const TPreset& p : Presets)
        if (p.Page == kind) combo->addItem(QString::fromStdString(p.Name));
    combo->setCurrentIndex(-1);
}

void ConfiguratorWindow::SettingChanged(int k) {
    // A hand edit no longer matches the selected preset, so the tab's list is set to show nothing
    // selected; values set by the program are skipped.
    if (applying_) return;
    int kind = SettingKind(k);
    if (kind >= 0 && kind < static_cast<int>(PresetCombos.size()) && PresetCombos[kind])
        PresetCombos[kind]->setCurrentIndex(-1);
}

int32_t ConfiguratorWindow::GetSettingValue(int k) const {
    if (k < 0 || k >= SettingCount || !SettingControls[k]) return -1;
    QWidget* control = SettingControls[k];
    int i = -1;
    // A spin box returns its own number, which may be -1; lists and radio groups give a position
    // that is turned into that choice's Value, and position -1 gives -1.
    if (auto* spin = qobject_cast<QSpinBox*>(control)) return spin->value();
    if (auto* list = qobject_cast<QComboBox*>(control))
        i = list->currentIndex();
    else if (radioGroups_[k])
        i = radioGroups_[k]->checkedId();
    int c = ChoiceIndexOf(k, i);
    return c < 0 ? -1 : ChoiceDefs[c].Value;
}

void ConfiguratorWindow::SetSettingValue(int k, int32_t Value) {
    if (k < 0 || k >= SettingCount || !SettingControls[k]) return;
    // Only the user's changes clear the preset selection.
    QScopedValueRollback<bool> guard(applying_, true);
    // The rollback restores applying_ on every return path below.
    QWidget* control = SettingControls[k];
    if (auto* spin = qobject_cast<QSpinBox*>(control)) {
        spin->setValue(ControlValue(k, Value));
        return;
    }
    // ControlValue turns an unknown value into -1, whose position is -1, so a preset value
    // matching no choice leaves the list or group with nothing selected.
    int i = ChoicePositionOfValue(k, ControlValue(k, Value));
    if (auto* list = qobject_cast<QComboBox*>(control)) {
        if (i < list->count()) list->setCurrentIndex(i);
    } else if (QButtonGroup* group = radioGroups_[k]) {
        // A position beyond the buttons leaves the group as it was.
        if (i >= static_cast<int>(group->buttons().size())) return;
        // An exclusive group cannot be emptied by unchecking its button.
        group->setExclusive(false);
        for (QAbstractButton* b : group->buttons()) b->setChecked(false);
        group->setExclusive(true);
        if (i >= 0) group->button(i)->setChecked(true);
    }
}

void ConfiguratorWindow::ApplyPreset(QComboBox* combo) {
    const int kind = combo->property("Tag").toInt();
    // The combo's row counts only presets of this kind, in the order FillPresetCombo listed them.
    const TPreset* p = NthPresetOfKind(Presets, kind, combo->currentIndex());
    if (!p) return;
    for (int k = 0; k < SettingCount; ++k)
        if (SettingKind(k) == kind) SetSettingValue(k, p->Values[k]);
}

void ConfiguratorWindow::SaveAsPreset() {
    PresetsModified = true;
    presetsUnsaved_ = true;
    bool ok = false;
    QString name = QInputDialog::getText(this, T(text::Name), T(text::EnterPresetName), QLineEdit::Normal,
                                         QString(), &ok);
    if (!ok || name.isEmpty()) return;
    TPreset p = NewUserPreset(KindDevice, name.toStdString());
    // Only device-kind settings that have a control are copied; the rest keep what NewUserPreset
    // gave them.
    for (int k = 0; k < SettingCount; ++k)
        if (SettingKind(k) == KindDevice && SettingControls[k]) p.Values[k] = GetSettingValue(k);
    AddPreset(p);
    if (QComboBox* combo = PresetCombos[KindDevice]) {
        // The list is refilled so the new preset appears, and its last entry is selected.
        FillPresetCombo(combo);
        combo->setCurrentIndex(combo->count() - 1);
    }
}

void ConfiguratorWindow::DeletePreset(int kind) {
    QComboBox* combo =
        kind >= 0 && kind < static_cast<int>(PresetCombos.size()) ? PresetCombos[kind] : nullptr;
    if (!combo) return;
    TPreset* p = NthPresetOfKind(Presets, kind, combo->currentIndex());
    if (!p) return;
    // The preset is not erased: moving it to KindNone hides it from every tab's list, and the
    // flags make closeEvent and the destructor save the changed list.
    p->Page = KindNone;
    PresetsModified = true;
    presetsUnsaved_ = true;
    FillPresetCombo(combo);
}

// ---------------------------------------------------------------------------------------------
// Other events

void ConfiguratorWindow::TabChanged() {
    // Presets hold settings; the timer tab has none.
    if (savePresetButton) savePresetButton->setEnabled(tabs->currentIndex() != 0);
}

void ConfiguratorWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // unattendedDone_ limits the write to once per run even when the window is shown again, and
    // the isActive check keeps a later showing within the delay from restarting the timer.
    if (!unattendedTarget_.empty() && !unattendedDone_ && !unattendedWriteTimer->isActive())
        unattendedWriteTimer->start();
}

void ConfiguratorWindow::UnattendedWrite() {
    // The timer is stopped first so it fires only once; clicking the button takes the same path as
    // a user's write, which closes the window on success.
    unattendedWriteTimer->stop();
    unattendedDone_ = true;
    writeButton->click();
}

bool ConfiguratorWindow::SavePresetsReporting() {
    try {
        SavePresets();
        // presetsUnsaved_ is cleared only after a successful save, so the destructor tries again
        // after a failure.
        presetsUnsaved_ = false;
        return true;
    } catch (const std::exception& e) {
        // Otherwise the presets added or deleted here would vanish at the next start unnoticed.
        ReportException(this, e);
        return false;
    }
}

void ConfiguratorWindow::closeEvent(QCloseEvent* event) {
    // PresetsModified is not cleared here, so once presets change each close saves them again; a
    // failed save is shown but does not stop the close.
    if (PresetsModified) SavePresetsReporting();
    event->accept(); // hides the window; it keeps its state for the next showing
}

// ---------------------------------------------------------------------------------------------
// Writing CONFIG.ZEM

ConfiguratorForm ConfiguratorWindow::Form() const {
    ConfiguratorForm form;
    // Setting 0 and settings without a control stay as a new form leaves them and write no record.
    for (int k = 1; k < SettingCount; ++k)
        if (SettingControls[k]) form.SetValue(k, GetSettingValue(k));
    // A switch time the device cannot take throws out of Form, and WriteConfiguration reports it.
    timerTab->FillSwitchTimes(form);
    return form;
}

void ConfiguratorWindow::WriteConfiguration() {
    try {
        // The form is built before the target is chosen, so a refused switch time is reported
        // before any dialog opens.
        TConfigZEM cfg = Form().Config(timerTab->ClockTime());
        std::string target;
        // The target comes from the unattended target first, then CONFIG.ZEM at the root of the
        // program's file system, then a file the user picks.
        if (!unattendedTarget_.empty()) {
            target = unattendedTarget_;
        } else {
            target = DriveRootConfigFile(ProgramPath);
        }
        if (target.empty()) {
            QFileDialog dialog(this);
            dialog.setObjectName(QStringLiteral("SaveDialog"));
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            dialog.setNameFilter(QStringLiteral("ZEM (*.ZEM *.zem)"));
            dialog.setDefaultSuffix(QStringLiteral("ZEM"));
            dialog.selectFile(QStringLiteral("CONFIG.ZEM"));
            // The card's old file is the usual target; its foreign records are kept anyway.
            dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
            if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
                cfg.Time = timerTab->ClockTime(); // the PC time of the confirmation
                target = PathFromQt(dialog.selectedFiles().first());
            }
        }
        // A cancelled dialog leaves target empty, so nothing is written but the window still
        // closes.
        if (!target.empty()) cfg.WriteTo(target);
    } catch (const std::exception& e) {
        ReportException(this, e);
        return; // the window stays open
    }
    close();
}

} // namespace dz
