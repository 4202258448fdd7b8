/*
 * Shows a recording's events as a table of values in a settings-and-text window and turns the
 * current settings into that table. The radio groups and spin boxes are the only store of
 * settings: Settings() reads them, BuildTable() passes the result with the recording and format
 * settings to BuildValueTable, and keeps the outcome in table_. The text view, the clipboard, the
 * CSV file and the multi-point window are all made from table_ as last built. SetRecording is
 * meant to come before a program-initiated show, because ResetSettings runs then and picks the
 * event kind from the recording.
 */
#include "mpm/ValueTableWindow.h"

#include "base/AtomicFile.h"
#include "base/Language.h"
#include "export/ExportFileDialog.h"
#include "export/ValuesCsv.h"
#include "gui/GuiSupport.h"
#include "gui/QtText.h"
#include "mpm/MultiPointWindow.h"

#include <QButtonGroup>
#include <QClipboard>
#include <QDoubleSpinBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <filesystem>

namespace dz {

namespace {

// Buttons get ids 0 to items-1 and no text; SetItems adds the captions later. The button group is
// a child of the box, so the box owns it.
QGroupBox* MakeRadioGroup(QWidget* parent, QButtonGroup*& group, int items) {
    auto* box = new QGroupBox(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setSpacing(2);
    group = new QButtonGroup(box);
    for (int i = 0; i < items; ++i) {
        auto* b = new QRadioButton(box);
        group->addButton(b, i);
        layout->addWidget(b);
    }
    return box;
}

// The text at position i goes to the button with id i. Items beyond the group's buttons are
// skipped.
void SetItems(QButtonGroup* group, const std::vector<std::string>& items) {
    for (size_t i = 0; i < items.size(); ++i)
        if (auto* b = group->button(static_cast<int>(i))) b->setText(Q(items[i]));
}

// -1 clears the selection (a radio group may have none).
void Select(QButtonGroup* group, int id) {
    // An exclusive group does not let its checked button be unchecked, so exclusivity is switched
    // off while all buttons are cleared.
    if (id < 0) {
        group->setExclusive(false);
        for (QAbstractButton* b : group->buttons()) b->setChecked(false);
        group->setExclusive(true);
    } else if (auto* b = group->button(id)) {
        b->setChecked(true);
    }
}

// Shows one decimal with a step of 0.1. Keyboard tracking makes valueChanged fire on each
// keystroke, so typing rebuilds the table as the value changes.
QDoubleSpinBox* MakeSeconds(QWidget* parent, double lo, double hi, double value) {
    auto* e = new QDoubleSpinBox(parent);
    e->setRange(lo, hi);
    e->setSingleStep(0.1);
    e->setDecimals(1);
    e->setValue(value);
    e->setKeyboardTracking(true);
    return e;
}

} // namespace

// Builds the controls, layout and signal connections only; no selection is made here, because
// ResetSettings sets the defaults when the window is shown.
ValueTableWindow::ValueTableWindow(QWidget* parent) : QWidget(parent), fs_(AppFormatSettings()) {
    setWindowFlags(Qt::Window);
    resize(639, 513);

    settingsBox = new QGroupBox(this);
    settingsBox->setMinimumWidth(216);
    settingsBox->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto* settingsLayout = new QVBoxLayout(settingsBox);

    valueKindBox = MakeRadioGroup(settingsBox, valueKindGroup, 4);
    eventKindBox = MakeRadioGroup(settingsBox, eventKindGroup, 4);

    timingPanel = new QWidget(settingsBox);
    auto* p2 = new QHBoxLayout(timingPanel);
    p2->setContentsMargins(0, 0, 0, 0);
    delayLabel = new QLabel(timingPanel);
    // The delay may be negative, from -100 s to 100 s, and starts at -3 s. The duration runs from
    // 0 s to 100 s and starts at 2.9 s.
    delayEdit = MakeSeconds(timingPanel, -100, 100, -3);
    p2->addWidget(delayLabel, 1);
    p2->addWidget(delayEdit);
    p2->addWidget(new QLabel("s", timingPanel));

    durationPanel = new QWidget(settingsBox);
    auto* db = new QHBoxLayout(durationPanel);
    db->setContentsMargins(0, 0, 0, 0);
    durationLabel = new QLabel(durationPanel);
    durationEdit = MakeSeconds(durationPanel, 0, 100, 2.9);
    db->addWidget(durationLabel, 1);
    db->addWidget(durationEdit);
    db->addWidget(new QLabel("s", durationPanel));
    // Hidden until a value kind other than the current value is chosen; SettingsChanged switches
    // it.
    durationPanel->setVisible(false);

    separatorBox = MakeRadioGroup(settingsBox, separatorGroup, 3);
    decimalMarkBox = MakeRadioGroup(settingsBox, decimalMarkGroup, 2);

    settingsLayout->addWidget(valueKindBox);
    settingsLayout->addWidget(eventKindBox);
    settingsLayout->addWidget(timingPanel);
    settingsLayout->addWidget(durationPanel);
    settingsLayout->addWidget(separatorBox);
    settingsLayout->addWidget(decimalMarkBox);
    settingsLayout->addStretch(1);

    valuesBox = new QGroupBox(this);
    auto* valuesLayout = new QVBoxLayout(valuesBox);
    valuesText = new QPlainTextEdit(valuesBox);
    valuesText->setReadOnly(true);
    valuesText->setLineWrapMode(QPlainTextEdit::NoWrap);
    valuesText->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Tab stops every 12 space widths, so tab-separated columns line up in the fixed-width font.
    valuesText->setTabStopDistance(valuesText->fontMetrics().horizontalAdvance(' ') * 12);
    valuesLayout->addWidget(valuesText);

    auto* panel1 = new QWidget(this);
    auto* p1 = new QHBoxLayout(panel1);
    p1->setContentsMargins(0, 0, 0, 0);
    multiPointButton = new QPushButton(panel1);
    closeButton = new QPushButton(QStringLiteral("&") + T(text::Close), panel1);
    saveCsvButton = new QPushButton(panel1);
    copyAllButton = new QPushButton(panel1);
    p1->addWidget(saveCsvButton);
    p1->addWidget(copyAllButton);
    p1->addStretch(1);
    p1->addWidget(multiPointButton);
    p1->addWidget(closeButton);
    // Stays hidden until a built table reports that it offers a multi-point measurement.
    multiPointButton->setVisible(false);

    auto* top = new QHBoxLayout;
    top->addWidget(settingsBox);
    top->addWidget(valuesBox, 1);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top, 1);
    outer->addWidget(panel1);

    // Both value kind and decimal mark go through SettingsChanged, which also updates the duration
    // panel; the other controls only rebuild. idClicked fires only on user clicks, so Select calls
    // in code trigger nothing.
    connect(valueKindGroup, &QButtonGroup::idClicked, this, [this] { SettingsChanged(); });
    connect(decimalMarkGroup, &QButtonGroup::idClicked, this, [this] { SettingsChanged(); });
    connect(eventKindGroup, &QButtonGroup::idClicked, this, [this] { BuildTable(); });
    connect(separatorGroup, &QButtonGroup::idClicked, this, [this] { BuildTable(); });
    connect(delayEdit, &QDoubleSpinBox::valueChanged, this, [this] { BuildTable(); });
    connect(durationEdit, &QDoubleSpinBox::valueChanged, this, [this] { BuildTable(); });
    connect(multiPointButton, &QPushButton::clicked, this, [this] { OpenAsMultiPoint(); });
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    connect(saveCsvButton, &QPushButton::clicked, this, [this] { SaveAsCsv(); });
    connect(copyAllButton, &QPushButton::clicked, this, [this] { CopyAll(); });

    SetCaptions();
}

void ValueTableWindow::SetCaptions() {
    setWindowTitle(Q(Text(text::CreateValueTable)));
    settingsBox->setTitle(Q(Text(text::Settings)));
    valueKindBox->setTitle(Q(Text(text::ValueChoice)));
    SetItems(valueKindGroup,
             {Text(text::CurrentValue), Text(text::Maximum), Text(text::Average), Text(text::Minimum)});
    eventKindBox->setTitle(Q(Text(text::Events)));
    SetItems(eventKindGroup, {Text(text::Comment), Text(text::AudioCommentBeginning),
                              Text(text::AudioCommentMiddle), Text(text::AudioCommentEnd)});
    delayLabel->setText(Q(Text(text::Delay)));
    durationLabel->setText(Q(Text(text::DurationSetting)));
    separatorBox->setTitle(Q(Text(text::FieldSeparator)));
    SetItems(separatorGroup, {Text(text::CommaSeparator), Text(text::Semicolon), Text(text::Tabulator)});
    decimalMarkBox->setTitle(Q(Text(text::DecimalSeparator)));
    SetItems(decimalMarkGroup, {",", "."});
    valuesBox->setTitle(Q(Text(text::Values)));
    multiPointButton->setText(Q(Text(text::MultiPoint)));
    // The ellipsis marks that a file dialog follows.
    saveCsvButton->setText(T(text::SaveAsCsv) + "...");
    copyAllButton->setText(T(text::CopyAll));
}

void ValueTableWindow::SetRecording(const TRecording* recording) {
    // Does not rebuild the table; that happens on the next show or BuildTable call.
    recording_ = recording;
}

void ValueTableWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Shows that the window system reports as spontaneous, such as restoring from a minimised
    // state, keep the user's choices; only a show requested by the program resets them.
    if (!event->spontaneous()) ResetSettings();
}

// Select emits no signals, so the defaults and the recording's event kind are all in place before
// the single rebuild in SettingsChanged. Separator id 2 is the tab. If fs_ uses neither ',' nor
// '.', the decimal group stays as it was.
void ValueTableWindow::ResetSettings() {
    SetCaptions();
    Select(eventKindGroup, TValueTableSettings::Comments);
    Select(separatorGroup, 2);
    Select(valueKindGroup, TValueTableSettings::Maximum);
    multiPointButton->setVisible(false);
    if (fs_.DecimalSeparator == ',')
        Select(decimalMarkGroup, 0);
    else if (fs_.DecimalSeparator == '.')
        Select(decimalMarkGroup, 1);
    if (recording_) Select(eventKindGroup, InitialEventKind(*recording_));
    SettingsChanged();
}

void ValueTableWindow::SettingsChanged() {
    // Only the current value needs no time span, so the duration is hidden just for that kind.
    durationPanel->setVisible(valueKindGroup->checkedId() != TValueTableSettings::Current);
    BuildTable();
}

TValueTableSettings ValueTableWindow::Settings() const {
    TValueTableSettings s;
    // checkedId is -1 when no button in a group is checked.
    s.ValueKind = valueKindGroup->checkedId();
    s.Events = eventKindGroup->checkedId();
    s.OffsetSeconds = delayEdit->value();
    s.DurationSeconds = durationEdit->value();
    static constexpr char kSeparators[3] = {',', ';', '\t'};
    const int t = separatorGroup->checkedId();
    // For example, id 1 gives ';' and no selection gives the tab.
    s.ColumnSeparator = t >= 0 && t < 3 ? kSeparators[t] : '\t';
    // Any id other than 0, including -1 for no selection, gives '.'.
    s.DecimalChar = decimalMarkGroup->checkedId() == 0 ? ',' : '.';
    return s;
}

void ValueTableWindow::BuildTable() {
    const TValueTableSettings s = Settings();
    // Without a recording or a chosen event kind, the table, the text and the multi-point button
    // are all cleared.
    if (!recording_ || s.Events < 0) {
        table_ = {};
        valuesText->clear();
        multiPointButton->setVisible(false);
        return;
    }
    table_ = BuildValueTable(*recording_, s, fs_);
    const QString textNow = TableText();
    // The viewer asks for a rebuild after every repaint; an unchanged text keeps the user's
    // selection and scroll position.
    if (valuesText->toPlainText() != textNow) {
        // setPlainText resets both scroll bars, so their positions are saved and put back
        // afterwards.
        const int h = valuesText->horizontalScrollBar()->value(),
                  v = valuesText->verticalScrollBar()->value();
        valuesText->setPlainText(textNow);
        valuesText->horizontalScrollBar()->setValue(h);
        valuesText->verticalScrollBar()->setValue(v);
    }
    valuesBox->setTitle(Q(table_.Caption()));
    multiPointButton->setVisible(table_.OffersMPM());
}

QString ValueTableWindow::TableText() const {
    return Q(table_.Text("\n"));
}

MultiPointWindow* ValueTableWindow::OpenAsMultiPoint() {
    // Returns nullptr without a recording and opens no window.
    if (!recording_) return nullptr;
    // Has no parent, so it outlives this window and deletes itself when closed.
    auto* form = new MultiPointWindow(nullptr);
    form->setAttribute(Qt::WA_DeleteOnClose);
    // The data sets come from table_ as last built, not from a fresh build.
    for (auto& ds : MakeMPDataSets(*recording_, table_)) form->AddDataSet(std::move(ds));
    form->UpdateLayout();
    form->show();
    return form;
}

bool ValueTableWindow::SaveAsCsv() {
    // With a recording file name the suggestion is derived from it; otherwise it comes from the
    // current working directory and the word "table".
    const std::string suggestion =
        recording_ && !recording_->FileName.empty()
            ? ExportSuggestion(recording_->FileName, {}, {}, "table")
            : ExportSuggestion({}, std::filesystem::current_path().string(), "table", {});
    const std::optional<ExportFileChoice> choice =
        AskExportFile(this, T(text::SaveAsCsv), suggestion,
                      {{QStringLiteral("CSV (*.csv)"), QStringLiteral("csv")},
                       {QStringLiteral("Text (*.txt)"), QStringLiteral("txt")}},
                      "csv");
    // A cancelled dialog writes nothing and returns false.
    if (!choice) return false;
    try {
        // The byte-order mark comes first and each line ends with CR LF, including the last one.
        // Any exception is shown to the user and gives false.
        WriteFileAtomic(choice->Path, std::string(Utf8Bom) + table_.Text("\r\n") + "\r\n");
    } catch (const std::exception& e) {
        ReportException(this, e);
        return false;
    }
    return true;
}

void ValueTableWindow::CopyAll() {
    // Unlike the CSV file, the clipboard gets LF line ends and no byte-order mark.
    QGuiApplication::clipboard()->setText(TableText());
}

} // namespace dz
