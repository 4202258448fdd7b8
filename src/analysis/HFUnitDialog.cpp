#include "analysis/HFUnitDialog.h"

#include "analysis/ChannelOps.h"
#include "analysis/HFUnits.h"
#include "base/Errors.h"
#include "base/Language.h"
#include "gui/QtText.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace dz {

namespace {

} // namespace

HFUnitDialog::HFUnitDialog(const FormatSettings& fs, QWidget* parent) : QDialog(parent) {
    setObjectName("HFEinheitF");
    setWindowTitle("HFEinheitF");
    HFlabel = new QLabel(Q(text(232)), this);
    HFlabel->setObjectName("HFlabel");
    HFCombo = new QComboBox(this);
    HFCombo->setObjectName("HFCombo");
    for (const auto& item : HFRangeItems()) HFCombo->addItem(Q(item));
    HFCombo->setCurrentIndex(HFRangeDefault);
    ASLabel = new QLabel(Q(text(271)), this);
    ASLabel->setObjectName("ASLabel");
    ASCombo = new QComboBox(this);
    ASCombo->setObjectName("ASCombo");
    for (const auto& item : HFOutputItems(fs)) ASCombo->addItem(Q(item));
    ASCombo->setCurrentIndex(HFOutputDefault);
    OKBtn = new QPushButton("OK", this);
    OKBtn->setObjectName("OKBtn");
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton("Abbrechen", this);
    CancelBtn->setObjectName("CancelBtn");
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto* grid = new QGridLayout(this);
    grid->addWidget(HFlabel, 0, 0);
    grid->addWidget(HFCombo, 1, 0);
    grid->addWidget(ASLabel, 2, 0);
    grid->addWidget(ASCombo, 3, 0);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    grid->addLayout(buttons, 4, 0);
    grid->setSizeConstraint(QLayout::SetFixedSize);
}

double HFUnitDialog::HFFaktor() const {
    return dz::HFFaktor(HFCombo->currentIndex(), ASCombo->currentIndex());
}

TChannel* RunHFumrechnen(QWidget* parent, TRecording& rec, const FormatSettings& fs) {
    if (!SelectedKanal(rec)) return nullptr;
    if (!CanAppendChannel(rec)) throw EOperationRefused(TooManyChannelsText());
    HFUnitDialog dialog(fs, parent);
    if (dialog.exec() != QDialog::Accepted) return nullptr;
    return HFumrechnen(rec, dialog.HFFaktor());
}

} // namespace dz
