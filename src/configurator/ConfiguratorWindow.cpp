#include "configurator/ConfiguratorWindow.h"

#include "configurator/ConfiguratorForm.h"
#include "configurator/Presets.h"
#include "base/AppFlags.h"
#include "gui/GuiSupport.h"
#include "base/Language.h"
#include "gui/QtText.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCalendarWidget>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>
#include <random>

namespace dz {

namespace {

const QDate kDayZero(1899, 12, 30);

} // namespace

void LoadProgramPresets() {
    LoadPresets(DefaultPresetFolder());
}

// ---------------------------------------------------------------------------------------------
// DateEntry

DateEntry::DateEntry(QWidget* parent) : QDateEdit(parent) {
    setMinimumDate(kDayZero);
    setSpecialValueText(QStringLiteral(" "));
    setCalendarPopup(true);
    // The user's short date, always with four year digits.
    setDisplayFormat(FourDigitYearDateFormat(QLocale()));
    Clear();
}

bool DateEntry::HasDate() const {
    return date() != kDayZero;
}

void DateEntry::Clear() {
    setDate(kDayZero);
}

TDateTime DateEntry::DayNumber() const {
    return static_cast<TDateTime>(kDayZero.daysTo(date()));
}

void DateEntry::SetDayNumber(TDateTime day) {
    QDate d = kDayZero.addDays(static_cast<qint64>(day));
    setDate(d < kDayZero ? kDayZero : d);
}

void DateEntry::stepBy(int steps) {
    // Stepping an empty entry starts from today rather than from 1899.
    if (!HasDate()) {
        setDate(QDate::currentDate());
        return;
    }
    QDateEdit::stepBy(steps);
}

void DateEntry::mousePressEvent(QMouseEvent* event) {
    QDateEdit::mousePressEvent(event);
    if (!HasDate() && calendarWidget()) {
        QDate today = QDate::currentDate();
        calendarWidget()->setCurrentPage(today.year(), today.month());
    }
}

// ---------------------------------------------------------------------------------------------
// ConfiguratorWindow

ConfiguratorWindow::ConfiguratorWindow(QWidget* parent)
    : QMainWindow(parent), ProgramPath(QCoreApplication::applicationFilePath()) {
    setObjectName(QStringLiteral("VADIdiF"));
    setWindowTitle(QStringLiteral("VADidi"));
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

    PageControl = new QTabWidget(central);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    mainLayout->addWidget(PageControl, 1);

    TastenPanel = new QWidget(central);
    TastenPanel->setObjectName(QStringLiteral("TastenPanel"));
    auto* keys = new QHBoxLayout(TastenPanel);
    keys->setContentsMargins(4, 4, 4, 4);
    keys->addStretch(1);
    mainLayout->addWidget(TastenPanel);

    BuildTimerSheet();
    for (int kind = KindDevice; kind <= (ShowHiddenSettings ? KindInternal : KindDevice); ++kind)
        BuildSettingsTab(kind);
    PageControl->setCurrentIndex(1);

    BitBtn3 = new QPushButton(T(290), TastenPanel);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    BitBtn2 = new QPushButton(T(289), TastenPanel);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setDefault(true);
    BitBtn1 = new QPushButton(T(84), TastenPanel);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    keys->addWidget(BitBtn3);
    keys->addWidget(BitBtn2);
    keys->addWidget(BitBtn1);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { close(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { SaveAsPreset(); });
    connect(PageControl, &QTabWidget::currentChanged, this, [this] { NotebookPageChanged(); });
    NotebookPageChanged();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(1000);
    connect(Timer2, &QTimer::timeout, this, [this] { Timer2Timer(); });
    Timer2->start();
    Timer2Timer(); // the clock shows at once, not only after the first tick
}

ConfiguratorWindow::~ConfiguratorWindow() {
    // The program may end without this window being closed; presets changed since the last
    // save are still written.
    if (presetsUnsaved_) {
        try {
            SavePresets();
        } catch (...) {
        }
    }
}

void ConfiguratorWindow::SetUnattendedTarget(const QString& path) {
    unattendedTarget_ = path;
}

void ConfiguratorWindow::BuildTimerSheet() {
    TimerSheet = new QWidget;
    TimerSheet->setObjectName(QStringLiteral("TimerSheet"));
    PageControl->addTab(TimerSheet, T(163));
    auto* sheet = new QVBoxLayout(TimerSheet);

    auto spin = [](QWidget* parent, const char* name, int max, int value) {
        auto* s = new QSpinBox(parent);
        s->setObjectName(QString::fromLatin1(name));
        s->setRange(0, max);
        s->setValue(value);
        return s;
    };
    auto radio = [](QWidget* parent, const char* name, const QString& caption) {
        auto* r = new QRadioButton(caption, parent);
        r->setObjectName(QString::fromLatin1(name));
        return r;
    };
    auto dateEntry = [](QWidget* parent, const char* name) {
        auto* d = new DateEntry(parent);
        d->setObjectName(QString::fromLatin1(name));
        return d;
    };
    // Date, hours : minutes : seconds, in one row of a grid from column `col`.
    auto timeRow = [](QGridLayout* grid, int row, int col, QWidget* d, QWidget* h, QWidget* m, QWidget* s) {
        auto* box = new QHBoxLayout;
        box->addWidget(d);
        box->addSpacing(8);
        box->addWidget(h);
        box->addWidget(new QLabel(QStringLiteral(":")));
        box->addWidget(m);
        box->addWidget(new QLabel(QStringLiteral(":")));
        box->addWidget(s);
        box->addStretch(1);
        grid->addLayout(box, row, col);
    };

    // Clock
    ZeitBox = new QGroupBox(T(105), TimerSheet);
    ZeitBox->setObjectName(QStringLiteral("ZeitBox"));
    auto* zeit = new QGridLayout(ZeitBox);
    vomPCButton = radio(ZeitBox, "vomPCButton", T(260));
    manuellbutton = radio(ZeitBox, "manuellbutton", T(261));
    vomPCButton->setChecked(true);
    Zeit_Datum = dateEntry(ZeitBox, "Zeit_Datum");
    Zeit_Std = spin(ZeitBox, "Zeit_Std", 23, 0);
    Zeit_Min = spin(ZeitBox, "Zeit_Min", 59, 0);
    Zeit_Sek = spin(ZeitBox, "Zeit_Sek", 59, 0);
    zeit->addWidget(vomPCButton, 0, 0);
    zeit->addWidget(manuellbutton, 1, 0);
    timeRow(zeit, 1, 1, Zeit_Datum, Zeit_Std, Zeit_Min, Zeit_Sek);
    zeit->setColumnStretch(1, 1);
    for (QWidget* w : {static_cast<QWidget*>(Zeit_Datum), static_cast<QWidget*>(Zeit_Std),
                       static_cast<QWidget*>(Zeit_Min), static_cast<QWidget*>(Zeit_Sek)})
        w->setEnabled(false);
    connect(manuellbutton, &QRadioButton::toggled, this, [this] { manuellbuttonChange(); });

    // Switch-on
    EinschaltBox = new QGroupBox(T(96), TimerSheet);
    EinschaltBox->setObjectName(QStringLiteral("EinschaltBox"));
    auto* ein = new QGridLayout(EinschaltBox);
    Einschalt_Schalter = radio(EinschaltBox, "Einschalt_Schalter", T(165));
    Einschalt_Zeit = radio(EinschaltBox, "Einschalt_Zeit", T(175));
    Einschalt_Schalter->setChecked(true);
    Einschalt_Datum = dateEntry(EinschaltBox, "Einschalt_Datum");
    Einschalt_Std = spin(EinschaltBox, "Einschalt_Std", 23, 0);
    Einschalt_Min = spin(EinschaltBox, "Einschalt_Min", 59, 59);
    Einschalt_Sek = spin(EinschaltBox, "Einschalt_Sek", 59, 0);
    ein->addWidget(Einschalt_Schalter, 0, 0);
    ein->addWidget(Einschalt_Zeit, 1, 0);
    timeRow(ein, 1, 1, Einschalt_Datum, Einschalt_Std, Einschalt_Min, Einschalt_Sek);
    ein->setColumnStretch(1, 1);
    for (QWidget* w : {static_cast<QWidget*>(Einschalt_Datum), static_cast<QWidget*>(Einschalt_Std),
                       static_cast<QWidget*>(Einschalt_Min), static_cast<QWidget*>(Einschalt_Sek)})
        w->setEnabled(false);
    connect(Einschalt_Zeit, &QRadioButton::toggled, this, [this] { Einschalt_ZeitChange(); });

    // Switch-off
    AusschaltBox = new QGroupBox(T(97), TimerSheet);
    AusschaltBox->setObjectName(QStringLiteral("AusschaltBox"));
    auto* aus = new QGridLayout(AusschaltBox);
    Ausschalt_Normal = radio(AusschaltBox, "Ausschalt_Normal", T(171));
    Ausschalt_24h = radio(AusschaltBox, "Ausschalt_24h", T(172));
    Ausschalt_36h = radio(AusschaltBox, "Ausschalt_36h", T(173));
    Ausschalt_nh = radio(AusschaltBox, "Ausschalt_nh", T(176));
    Ausschalt_nd = radio(AusschaltBox, "Ausschalt_nd", T(176));
    Ausschalt_zeit = radio(AusschaltBox, "Ausschalt_zeit", T(175));
    Ausschalt_Normal->setChecked(true);
    auto* ausGroup = new QButtonGroup(AusschaltBox); // the rows sit in layouts of their own
    for (QRadioButton* r :
         {Ausschalt_Normal, Ausschalt_24h, Ausschalt_36h, Ausschalt_nh, Ausschalt_nd, Ausschalt_zeit})
        ausGroup->addButton(r);
    Ausschalt_nh_edit = spin(AusschaltBox, "Ausschalt_nh_edit", 100, 0);
    Ausschalt_nd_edit = spin(AusschaltBox, "Ausschalt_nd_edit", 100, 0);
    Ausschalt_nh_lb = new QLabel(T(177), AusschaltBox);
    Ausschalt_nh_lb->setObjectName(QStringLiteral("Ausschalt_nh_lb"));
    Ausschalt_nd_lb = new QLabel(T(178), AusschaltBox);
    Ausschalt_nd_lb->setObjectName(QStringLiteral("Ausschalt_nd_lb"));
    Ausschalt_Datum = dateEntry(AusschaltBox, "Ausschalt_Datum");
    Ausschalt_Std = spin(AusschaltBox, "Ausschalt_Std", 23, 0);
    Ausschalt_Min = spin(AusschaltBox, "Ausschalt_Min", 59, 0);
    Ausschalt_Sek = spin(AusschaltBox, "Ausschalt_Sek", 59, 0);
    aus->addWidget(Ausschalt_Normal, 0, 0);
    aus->addWidget(Ausschalt_24h, 1, 0);
    aus->addWidget(Ausschalt_36h, 2, 0);
    aus->addWidget(Ausschalt_nh, 3, 0);
    auto* nhRow = new QHBoxLayout;
    nhRow->addWidget(Ausschalt_nh_edit);
    nhRow->addWidget(Ausschalt_nh_lb);
    nhRow->addStretch(1);
    aus->addLayout(nhRow, 3, 1);
    aus->addWidget(Ausschalt_nd, 4, 0);
    auto* ndRow = new QHBoxLayout;
    ndRow->addWidget(Ausschalt_nd_edit);
    ndRow->addWidget(Ausschalt_nd_lb);
    ndRow->addStretch(1);
    aus->addLayout(ndRow, 4, 1);
    aus->addWidget(Ausschalt_zeit, 5, 0);
    timeRow(aus, 5, 1, Ausschalt_Datum, Ausschalt_Std, Ausschalt_Min, Ausschalt_Sek);
    aus->setColumnStretch(1, 1);
    for (QWidget* w : {static_cast<QWidget*>(Ausschalt_Datum), static_cast<QWidget*>(Ausschalt_Std),
                       static_cast<QWidget*>(Ausschalt_Min), static_cast<QWidget*>(Ausschalt_Sek)})
        w->setEnabled(false);
    AusschaltBox->setEnabled(false);
    for (QRadioButton* r : {Ausschalt_Normal, Ausschalt_24h, Ausschalt_36h, Ausschalt_nh, Ausschalt_nd})
        connect(r, &QRadioButton::toggled, this, [this] { Ausschalt_Change(); });
    connect(Ausschalt_zeit, &QRadioButton::toggled, this, [this] { Ausschalt_zeitChange(); });
    for (QSpinBox* s : {Ausschalt_nh_edit, Ausschalt_nd_edit})
        connect(s, &QSpinBox::valueChanged, this, [this] { Ausschalt_Change(); });
    // A click on the number or its unit chooses that row.
    for (QObject* o : {static_cast<QObject*>(Ausschalt_nh_edit), static_cast<QObject*>(Ausschalt_nh_lb),
                       static_cast<QObject*>(Ausschalt_nd_edit), static_cast<QObject*>(Ausschalt_nd_lb)})
        o->installEventFilter(this);
    for (QSpinBox* s : {Ausschalt_nh_edit, Ausschalt_nd_edit})
        for (QWidget* child : s->findChildren<QWidget*>()) child->installEventFilter(this);

    // A changed switch-on (or clock) entry moves the computed switch-off.
    for (DateEntry* d : {Zeit_Datum, Einschalt_Datum})
        connect(d, &QDateEdit::dateChanged, this, [this] { Einschalt_DatumChange(); });
    for (QSpinBox* s : {Zeit_Std, Zeit_Min, Zeit_Sek, Einschalt_Std, Einschalt_Min, Einschalt_Sek})
        connect(s, &QSpinBox::valueChanged, this, [this] { Einschalt_DatumChange(); });

    sheet->addWidget(ZeitBox);
    sheet->addWidget(EinschaltBox);
    sheet->addWidget(AusschaltBox);
    sheet->addStretch(1);
}

void ConfiguratorWindow::BuildSettingsTab(int kind) {
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("SettingsTab%1").arg(kind));
    PageControl->addTab(tab, T(KindTextNo(kind)));
    auto* tabLayout = new QVBoxLayout(tab);
    tabLayout->setContentsMargins(0, 0, 0, 0);

    auto* top = new QWidget(tab);
    auto* topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(4, 4, 4, 4);
    topLayout->setSpacing(4);
    auto* label = new QLabel(T(287) + QStringLiteral(":"), top);
    auto* combo = new QComboBox(top);
    combo->setObjectName(QStringLiteral("PresetCombo%1").arg(kind));
    combo->setProperty("Tag", kind);
    auto* del = new QPushButton(T(288), top);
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
            group->addButton(button, i);
            boxLayout->addWidget(button);
        }
        box->setEnabled(n > 0 && def.Enabled == 1);
        rowLayout->addWidget(box, 1);
        radioGroups_[k] = group;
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
    if (kind >= 0 && kind < static_cast<int>(PresetCombos.size())) PresetCombos[kind] = combo;
    for (const TPreset& p : Presets)
        if (p.Page == kind) combo->addItem(QString::fromStdString(p.Name));
    combo->setCurrentIndex(-1);
}

void ConfiguratorWindow::SettingChanged(int k) {
    if (applying_) return;
    int kind = SettingKind(k);
    if (kind >= 0 && kind < static_cast<int>(PresetCombos.size()) && PresetCombos[kind])
        PresetCombos[kind]->setCurrentIndex(-1);
}

int32_t ConfiguratorWindow::GetSettingValue(int k) const {
    if (k < 0 || k >= SettingCount || !SettingControls[k]) return -1;
    QWidget* control = SettingControls[k];
    int i = -1;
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
    QWidget* control = SettingControls[k];
    if (auto* spin = qobject_cast<QSpinBox*>(control)) {
        spin->setValue(ControlValue(k, Value));
        return;
    }
    int i = ChoicePositionOfValue(k, ControlValue(k, Value));
    if (auto* list = qobject_cast<QComboBox*>(control)) {
        if (i < list->count()) list->setCurrentIndex(i);
    } else if (QButtonGroup* group = radioGroups_[k]) {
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
    const TPreset* p = NthPresetOfKind(Presets, kind, combo->currentIndex());
    if (!p) return;
    for (int k = 0; k < SettingCount; ++k)
        if (SettingKind(k) == kind) SetSettingValue(k, p->Values[k]);
}

void ConfiguratorWindow::SaveAsPreset() {
    PresetsModified = true;
    presetsUnsaved_ = true;
    bool ok = false;
    QString name = QInputDialog::getText(this, T(310), T(311), QLineEdit::Normal, QString(), &ok);
    if (!ok || name.isEmpty()) return;
    static std::mt19937 random{std::random_device{}()};
    TPreset p;
    p.Page = KindDevice;
    p.Name = name.toStdString();
    p.ID1 = std::uniform_int_distribution<int32_t>(1, 0x7FFFFFFE)(random);
    p.ID2 = std::uniform_int_distribution<int32_t>(0, 0x7FFFFFFE)(random);
    for (int k = 0; k < SettingCount; ++k)
        if (SettingKind(k) == KindDevice && SettingControls[k]) p.Values[k] = GetSettingValue(k);
    AddPreset(p);
    if (QComboBox* combo = PresetCombos[KindDevice]) {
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
    p->Page = KindNone;
    PresetsModified = true;
    presetsUnsaved_ = true;
    FillPresetCombo(combo);
}

// ---------------------------------------------------------------------------------------------
// Timer tab

TDateTime ConfiguratorWindow::DateTimeOf(const DateEntry* date, const QSpinBox* hours, const QSpinBox* minutes,
                               const QSpinBox* seconds) const {
    return date->DayNumber() +
           (hours->value() * 3600.0 + minutes->value() * 60.0 + seconds->value()) / SecsPerDay;
}

void ConfiguratorWindow::ShowDateTime(DateEntry* date, QSpinBox* hours, QSpinBox* minutes, QSpinBox* seconds,
                            TDateTime t) {
    DateTimeParts p = DecodeDateTime(t);
    QDate d(p.Year, p.Month, p.Day);
    date->setDate(d.isValid() && d > kDayZero ? d : kDayZero);
    hours->setValue(p.Hour);
    minutes->setValue(p.Minute);
    seconds->setValue(p.Second);
}

void ConfiguratorWindow::Timer2Timer() {
    if (vomPCButton->isChecked()) ShowDateTime(Zeit_Datum, Zeit_Std, Zeit_Min, Zeit_Sek, Now());
    // Tick close to the full second so that the shown seconds change with the PC clock.
    int interval = 1000 - QTime::currentTime().msec();
    Timer2->setInterval(std::clamp(interval, 900, 1100));
}

void ConfiguratorWindow::manuellbuttonChange() {
    const bool on = manuellbutton->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(Zeit_Datum), static_cast<QWidget*>(Zeit_Std),
                       static_cast<QWidget*>(Zeit_Min), static_cast<QWidget*>(Zeit_Sek)})
        w->setEnabled(on);
}

void ConfiguratorWindow::Einschalt_ZeitChange() {
    const bool on = Einschalt_Zeit->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(Einschalt_Datum), static_cast<QWidget*>(Einschalt_Std),
                       static_cast<QWidget*>(Einschalt_Min), static_cast<QWidget*>(Einschalt_Sek)})
        w->setEnabled(on);
    AusschaltBox->setEnabled(on);
}

void ConfiguratorWindow::Ausschalt_zeitChange() {
    const bool on = Ausschalt_zeit->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(Ausschalt_Datum), static_cast<QWidget*>(Ausschalt_Std),
                       static_cast<QWidget*>(Ausschalt_Min), static_cast<QWidget*>(Ausschalt_Sek)})
        w->setEnabled(on);
}

void ConfiguratorWindow::Einschalt_DatumChange() {
    Ausschalt_Change();
}

void ConfiguratorWindow::Ausschalt_Change() {
    const TDateTime on = DateTimeOf(Einschalt_Datum, Einschalt_Std, Einschalt_Min, Einschalt_Sek);
    const SwitchOffRule rule = Ausschalt_24h->isChecked()   ? SwitchOffRule::After24Hours
                               : Ausschalt_36h->isChecked() ? SwitchOffRule::After36Hours
                               : Ausschalt_nh->isChecked()  ? SwitchOffRule::AfterHours
                               : Ausschalt_nd->isChecked()  ? SwitchOffRule::AfterDays
                                                            : SwitchOffRule::AtTime;
    const int count = rule == SwitchOffRule::AfterHours ? Ausschalt_nh_edit->value() : Ausschalt_nd_edit->value();
    const std::optional<TDateTime> off = ComputedSwitchOff(rule, on, count);
    if (off && *off > 0) ShowDateTime(Ausschalt_Datum, Ausschalt_Std, Ausschalt_Min, Ausschalt_Sek, *off);
}

bool ConfiguratorWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        auto inside = [watched](QWidget* w) {
            return watched == w || (w && w->isAncestorOf(qobject_cast<QWidget*>(watched)));
        };
        if (inside(Ausschalt_nh_edit) || watched == Ausschalt_nh_lb)
            Ausschalt_nh->setChecked(true);
        else if (inside(Ausschalt_nd_edit) || watched == Ausschalt_nd_lb)
            Ausschalt_nd->setChecked(true);
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Other events

void ConfiguratorWindow::NotebookPageChanged() {
    if (BitBtn3) BitBtn3->setEnabled(PageControl->currentIndex() != 0);
}

void ConfiguratorWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!unattendedTarget_.isEmpty() && !unattendedDone_ && !Timer1->isActive()) Timer1->start();
}

void ConfiguratorWindow::Timer1Timer() {
    Timer1->stop();
    unattendedDone_ = true;
    BitBtn2->click();
}

bool ConfiguratorWindow::SavePresetsReporting() {
    try {
        SavePresets();
        presetsUnsaved_ = false;
        return true;
    } catch (const std::exception& e) {
        // Otherwise the presets added or deleted here would vanish at the next start unnoticed.
        ReportException(this, e);
        return false;
    }
}

void ConfiguratorWindow::closeEvent(QCloseEvent* event) {
    if (PresetsModified) SavePresetsReporting();
    event->accept(); // hides the window; it keeps its state for the next showing
}

// ---------------------------------------------------------------------------------------------
// Writing CONFIG.ZEM

TDateTime ConfiguratorWindow::ClockTime() const {
    return vomPCButton->isChecked() ? Now() : DateTimeOf(Zeit_Datum, Zeit_Std, Zeit_Min, Zeit_Sek);
}

ConfiguratorForm ConfiguratorWindow::Form() const {
    ConfiguratorForm form;
    for (int k = 1; k < SettingCount; ++k)
        if (SettingControls[k]) form.SetValue(k, GetSettingValue(k));
    if (Einschalt_Zeit->isChecked()) {
        form.SetSwitchOn(DateTimeOf(Einschalt_Datum, Einschalt_Std, Einschalt_Min, Einschalt_Sek));
        // The fields show the computed switch-off to the second; what they show is written.
        if (!Ausschalt_Normal->isChecked())
            form.SetSwitchOff(DateTimeOf(Ausschalt_Datum, Ausschalt_Std, Ausschalt_Min, Ausschalt_Sek));
    }
    return form;
}

void ConfiguratorWindow::BitBtn2Click() {
    try {
        TConfigZEM cfg = Form().Config(ClockTime());
        std::string target;
        if (!unattendedTarget_.isEmpty()) {
            target = unattendedTarget_.toStdString();
        } else {
            target = DriveRootConfigFile(ProgramPath.toStdString());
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
                cfg.Time = ClockTime(); // the PC time of the confirmation
                target = dialog.selectedFiles().first().toStdString();
            }
        }
        if (!target.empty()) cfg.WriteTo(target);
    } catch (const std::exception& e) {
        ReportException(this, e);
        return; // the window stays open
    }
    close();
}

} // namespace dz
