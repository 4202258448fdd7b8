#include "analysis/EdgeCriteriaDialog.h"

#include "analysis/ChannelOps.h"
#include "base/Language.h"
#include "gui/QtText.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace dz {

namespace {

} // namespace

EdgeCriteriaDialog::EdgeCriteriaDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("FlKritForm");
    setWindowFlag(Qt::Tool);
    Krit = new QGroupBox(Q(text(58)), this);
    Krit->setObjectName("Krit");
    KritGroup = new QButtonGroup(this);
    auto* kritLayout = new QVBoxLayout(Krit);
    for (int k = 0; k < 4; ++k) {
        auto* b = new QRadioButton(Q(text(54 + k)), Krit);
        b->setObjectName(QString("Krit%1").arg(k));
        KritGroup->addButton(b, k);
        kritLayout->addWidget(b);
    }
    Wert = new QDoubleSpinBox(this);
    Wert->setObjectName("Wert");
    Wert->setRange(0, KritWertMax);
    Wert->setDecimals(Logic.Decimals());
    // The range makes the size hint enormous; the box only needs room for ordinary values.
    Wert->setFixedWidth(Wert->fontMetrics().horizontalAdvance(QString(16, '0')) + 40);
    ELabel = new QLabel(this);
    ELabel->setObjectName("ELabel");
    Vorgabe = new QPushButton(Q(text(77)), this);
    Vorgabe->setObjectName("Vorgabe");
    AlleBox = new QCheckBox(Q(text(76)), this);
    AlleBox->setObjectName("AlleBox");
    OKBtn = new QPushButton(Q(text(83)), this);
    OKBtn->setObjectName("OKBtn");
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(Q(text(84)), this);
    CancelBtn->setObjectName("CancelBtn");

    auto* grid = new QGridLayout(this);
    grid->addWidget(Krit, 0, 0, 1, 3);
    grid->addWidget(Wert, 1, 0);
    grid->addWidget(ELabel, 1, 1);
    grid->addWidget(Vorgabe, 1, 2);
    grid->addWidget(AlleBox, 2, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    grid->addLayout(buttons, 3, 0, 1, 3);
    grid->setSizeConstraint(QLayout::SetFixedSize);

    Logic.OnChange = [this] {
        if (OnChange_) OnChange_(*this);
        emit changed();
    };
    connect(KritGroup, &QButtonGroup::idClicked, this, [this](int id) {
        if (syncing_) return;
        Logic.KritClick(id);
        Sync();
    });
    connect(Vorgabe, &QPushButton::clicked, this, [this] {
        Logic.VorgabeClick();
        Sync();
    });
    connect(Wert, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        if (syncing_) return;
        Logic.WertChange(v);
        // Leave the text being typed alone unless the value had to be changed.
        Sync(Logic.Wert() != v);
    });
    connect(AlleBox, &QCheckBox::toggled, this, [this](bool on) { Logic.AlleBox = on; });
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void EdgeCriteriaDialog::SetEinheit(const std::string& unit) {
    Logic.SetEinheit(unit);
    Sync();
}

void EdgeCriteriaDialog::SelectKind(int kind) {
    Logic.SelectKind(kind);
    Sync();
}

void EdgeCriteriaDialog::SetValue(double value) {
    Logic.SetValue(value);
    Sync();
}

void EdgeCriteriaDialog::SetOnChange(std::function<void(EdgeCriteriaDialog&)> onChange) {
    OnChange_ = std::move(onChange);
}

bool EdgeCriteriaDialog::AlleChecked() const {
    return AlleBox->isChecked();
}

void EdgeCriteriaDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Logic.KritClick();
    Sync();
}

void EdgeCriteriaDialog::Sync(bool includingValue) {
    syncing_ = true;
    {
        const QSignalBlocker blockGroup(KritGroup);
        if (QAbstractButton* b = KritGroup->button(Logic.Kind())) {
            b->setChecked(true);
        } else if (QAbstractButton* checked = KritGroup->checkedButton()) {
            KritGroup->setExclusive(false);
            checked->setChecked(false);
            KritGroup->setExclusive(true);
        }
    }
    {
        const QSignalBlocker blockWert(Wert);
        if (Wert->decimals() != Logic.Decimals()) Wert->setDecimals(Logic.Decimals());
        if (Wert->singleStep() != Logic.Increment()) Wert->setSingleStep(Logic.Increment());
        if (includingValue) Wert->setValue(Logic.Wert());
    }
    ELabel->setText(Q(Logic.UnitLabel()));
    syncing_ = false;
}

void RunFlKritDialog(QWidget* parent, TRecording& rec, const std::function<void()>& repaintGraph) {
    TChannel* k = SelectedKanal(rec);
    if (!k) return;
    const std::vector<TChannelStatParams> kept = KeepStatParams(rec);
    auto apply = [&](EdgeCriteriaDialog& f) {
        ApplyEdgeCriterion(rec, f.KanalIdx(), f.AlleChecked(), f.SelectedKind(), f.Value());
        if (repaintGraph) repaintGraph();
    };
    EdgeCriteriaDialog dialog(parent);
    dialog.SetKanalIdx(rec.SelectedChannel);
    dialog.setWindowTitle(Q(k->DisplayName()));
    dialog.SetMittel(k->Stats.Mittel);
    dialog.SetStdAbw(k->Stats.StdAbw);
    dialog.SetEinheit(k->UnitText);
    dialog.SelectKind(k->StatParams.KritArt);
    dialog.SetValue(k->StatParams.KritWert);
    dialog.SetOnChange(apply);
    if (dialog.exec() == QDialog::Accepted)
        apply(dialog);
    else
        RestoreStatParams(rec, kept);
    if (repaintGraph) repaintGraph();
}

} // namespace dz
