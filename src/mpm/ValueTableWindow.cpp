#include "mpm/ValueTableWindow.h"

#include "base/ExportTexts.h"
#include "base/FileUtil.h"
#include "base/Language.h"
#include "export/ExportFileDialog.h"
#include "export/ValuesCsv.h"
#include "gui/GuiSupport.h"
#include "gui/QtText.h"
#include "mpm/MultiPointWindow.h"

#include <QButtonGroup>
#include <QClipboard>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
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

namespace dz {

namespace {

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

void SetItems(QButtonGroup* group, const std::vector<std::string>& items) {
    for (size_t i = 0; i < items.size(); ++i)
        if (auto* b = group->button(static_cast<int>(i))) b->setText(Q(items[i]));
}

// -1 clears the selection (a radio group may have none).
void Select(QButtonGroup* group, int id) {
    if (id < 0) {
        group->setExclusive(false);
        for (QAbstractButton* b : group->buttons()) b->setChecked(false);
        group->setExclusive(true);
    } else if (auto* b = group->button(id)) {
        b->setChecked(true);
    }
}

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

ValueTableWindow::ValueTableWindow(QWidget* parent) : QWidget(parent), fs_(AppFormatSettings()) {
    setWindowFlags(Qt::Window);
    resize(639, 513);

    EinstellungenGB = new QGroupBox(this);
    EinstellungenGB->setMinimumWidth(216);
    EinstellungenGB->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto* settingsLayout = new QVBoxLayout(EinstellungenGB);

    WertArtRGBox = MakeRadioGroup(EinstellungenGB, WertArtRG, 4);
    ZeitpunktBox = MakeRadioGroup(EinstellungenGB, Zeitpunkt, 4);

    Panel2 = new QWidget(EinstellungenGB);
    auto* p2 = new QHBoxLayout(Panel2);
    p2->setContentsMargins(0, 0, 0, 0);
    OffsetL = new QLabel(Panel2);
    OffsetEdit = MakeSeconds(Panel2, -100, 100, -3);
    p2->addWidget(OffsetL, 1);
    p2->addWidget(OffsetEdit);
    p2->addWidget(new QLabel("s", Panel2));

    DauerBox = new QWidget(EinstellungenGB);
    auto* db = new QHBoxLayout(DauerBox);
    db->setContentsMargins(0, 0, 0, 0);
    OffsetLE = new QLabel(DauerBox);
    DauerE = MakeSeconds(DauerBox, 0, 100, 2.9);
    db->addWidget(OffsetLE, 1);
    db->addWidget(DauerE);
    db->addWidget(new QLabel("s", DauerBox));
    DauerBox->setVisible(false);

    TrennerGBBox = MakeRadioGroup(EinstellungenGB, TrennerGB, 3);
    DecSeparatorBox = MakeRadioGroup(EinstellungenGB, DecSeparator, 2);

    settingsLayout->addWidget(WertArtRGBox);
    settingsLayout->addWidget(ZeitpunktBox);
    settingsLayout->addWidget(Panel2);
    settingsLayout->addWidget(DauerBox);
    settingsLayout->addWidget(TrennerGBBox);
    settingsLayout->addWidget(DecSeparatorBox);
    settingsLayout->addStretch(1);

    WerteGB = new QGroupBox(this);
    auto* werteLayout = new QVBoxLayout(WerteGB);
    WerteMemo = new QPlainTextEdit(WerteGB);
    WerteMemo->setReadOnly(true);
    WerteMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    WerteMemo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    WerteMemo->setTabStopDistance(WerteMemo->fontMetrics().horizontalAdvance(' ') * 12);
    werteLayout->addWidget(WerteMemo);

    auto* panel1 = new QWidget(this);
    auto* p1 = new QHBoxLayout(panel1);
    p1->setContentsMargins(0, 0, 0, 0);
    MPMButton = new QPushButton(panel1);
    BitBtn1 = new QPushButton("&Schließen", panel1);
    saveCsvButton = new QPushButton(panel1);
    copyAllButton = new QPushButton(panel1);
    p1->addWidget(saveCsvButton);
    p1->addWidget(copyAllButton);
    p1->addStretch(1);
    p1->addWidget(MPMButton);
    p1->addWidget(BitBtn1);
    MPMButton->setVisible(false);

    auto* top = new QHBoxLayout;
    top->addWidget(EinstellungenGB);
    top->addWidget(WerteGB, 1);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top, 1);
    outer->addWidget(panel1);

    connect(WertArtRG, &QButtonGroup::idClicked, this, [this] { WertArtRGClick(); });
    connect(DecSeparator, &QButtonGroup::idClicked, this, [this] { WertArtRGClick(); });
    connect(Zeitpunkt, &QButtonGroup::idClicked, this, [this] { BuildTable(); });
    connect(TrennerGB, &QButtonGroup::idClicked, this, [this] { BuildTable(); });
    connect(OffsetEdit, &QDoubleSpinBox::valueChanged, this, [this] { BuildTable(); });
    connect(DauerE, &QDoubleSpinBox::valueChanged, this, [this] { BuildTable(); });
    connect(MPMButton, &QPushButton::clicked, this, [this] { MPMButtonClick(); });
    connect(BitBtn1, &QPushButton::clicked, this, &QWidget::close);
    connect(saveCsvButton, &QPushButton::clicked, this, [this] { SaveAsCsv(); });
    connect(copyAllButton, &QPushButton::clicked, this, [this] { CopyAll(); });

    SetCaptions();
}

void ValueTableWindow::SetCaptions() {
    setWindowTitle(Q(text(278)));
    EinstellungenGB->setTitle(Q(text(104)));
    WertArtRGBox->setTitle(Q(text(210)));
    SetItems(WertArtRG, {text(306), text(4), text(5), text(3)});
    ZeitpunktBox->setTitle(Q(text(134)));
    SetItems(Zeitpunkt, {text(31), text(279), text(280), text(281)});
    OffsetL->setText(Q(text(283)));
    OffsetLE->setText(Q(text(307)));
    TrennerGBBox->setTitle(Q(text(282)));
    SetItems(TrennerGB, {text(284), text(285), text(286)});
    DecSeparatorBox->setTitle(Q(text(309)));
    SetItems(DecSeparator, {",", "."});
    WerteGB->setTitle(Q(text(162)));
    MPMButton->setText(Q(text(308)));
    saveCsvButton->setText(T(rows::SaveAsCsv) + "...");
    copyAllButton->setText(T(40));
}

void ValueTableWindow::SetRecording(const TRecording* recording) {
    Viewer = recording;
}

void ValueTableWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

void ValueTableWindow::FormShow() {
    SetCaptions();
    Select(Zeitpunkt, TValueTableSettings::Comments);
    Select(TrennerGB, 2);
    Select(WertArtRG, TValueTableSettings::Maximum);
    MPMButton->setVisible(false);
    if (fs_.DecimalSeparator == ',')
        Select(DecSeparator, 0);
    else if (fs_.DecimalSeparator == '.')
        Select(DecSeparator, 1);
    if (Viewer) Select(Zeitpunkt, InitialEventKind(*Viewer));
    WertArtRGClick();
}

void ValueTableWindow::WertArtRGClick() {
    DauerBox->setVisible(WertArtRG->checkedId() != TValueTableSettings::Current);
    BuildTable();
}

TValueTableSettings ValueTableWindow::Settings() const {
    TValueTableSettings s;
    s.WertArt = WertArtRG->checkedId();
    s.Zeitpunkt = Zeitpunkt->checkedId();
    s.OffsetSeconds = OffsetEdit->value();
    s.DauerSeconds = DauerE->value();
    static constexpr char kSeparators[3] = {',', ';', '\t'};
    const int t = TrennerGB->checkedId();
    s.ColumnSeparator = t >= 0 && t < 3 ? kSeparators[t] : '\t';
    s.DecimalChar = DecSeparator->checkedId() == 0 ? ',' : '.';
    return s;
}

void ValueTableWindow::BuildTable() {
    const TValueTableSettings s = Settings();
    if (!Viewer || s.Zeitpunkt < 0) {
        table_ = {};
        WerteMemo->clear();
        MPMButton->setVisible(false);
        return;
    }
    table_ = BuildValueTable(*Viewer, s, fs_);
    const QString textNow = TableText();
    // The viewer asks for a rebuild after every repaint; an unchanged text keeps the user's
    // selection and scroll position.
    if (WerteMemo->toPlainText() != textNow) {
        const int h = WerteMemo->horizontalScrollBar()->value(), v = WerteMemo->verticalScrollBar()->value();
        WerteMemo->setPlainText(textNow);
        WerteMemo->horizontalScrollBar()->setValue(h);
        WerteMemo->verticalScrollBar()->setValue(v);
    }
    WerteGB->setTitle(Q(table_.Caption()));
    MPMButton->setVisible(table_.OffersMPM());
}

QString ValueTableWindow::TableText() const {
    return Q(table_.Text("\n"));
}

MultiPointWindow* ValueTableWindow::MPMButtonClick() {
    if (!Viewer) return nullptr;
    auto* form = new MultiPointWindow(nullptr);
    form->setAttribute(Qt::WA_DeleteOnClose);
    for (auto& ds : MakeMPDataSets(*Viewer, table_)) form->AddDataSet(std::move(ds));
    form->UpdateLayout();
    form->show();
    return form;
}

bool ValueTableWindow::SaveAsCsv() {
    const QString folder = Viewer && !Viewer->FileName.empty() ? QFileInfo(Q(Viewer->FileName)).absolutePath()
                                                               : QDir::currentPath();
    const QString base = Viewer && !Viewer->FileName.empty()
                             ? QFileInfo(Q(Viewer->FileName)).completeBaseName()
                             : QStringLiteral("table");
    const std::optional<ExportFileChoice> choice =
        AskExportFile(this, T(rows::SaveAsCsv), folder + "/" + base + "-table",
                      {{QStringLiteral("CSV (*.csv)"), QStringLiteral("csv")},
                       {QStringLiteral("Text (*.txt)"), QStringLiteral("txt")}},
                      "csv");
    if (!choice) return false;
    try {
        WriteFileAtomic(S(choice->Path), std::string(Utf8Bom) + table_.Text("\r\n") + "\r\n");
    } catch (const std::exception& e) {
        ReportException(this, e);
        return false;
    }
    return true;
}

void ValueTableWindow::CopyAll() {
    QGuiApplication::clipboard()->setText(TableText());
}

} // namespace dz
