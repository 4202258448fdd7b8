/*
 * Builds the edge-criteria dialog and keeps its widgets in step with the EdgeCriteriaForm held in
 * Logic, which stores the kind, value, unit and number format. Each user action goes to one of
 * Logic's methods, and then Sync copies Logic's state back into the widgets with their signals
 * blocked. Whatever Logic reports through its OnChange hook reaches both the callback set by
 * SetOnChange and the changed() signal. RunEdgeCriteriaDialog fills the dialog from the selected
 * channel and applies each change to the recording while the dialog is open. If the dialog is
 * cancelled, it restores the parameters it kept beforehand.
 */
#include "analysis/EdgeCriteriaDialog.h"

#include "analysis/ChannelOps.h"
#include "base/Language.h"
#include "gui/DialogButtons.h"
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

namespace {} // namespace

EdgeCriteriaDialog::EdgeCriteriaDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("EdgeCriteriaDialog");
    setWindowFlag(Qt::Tool);
    kindBox = new QGroupBox(Q(Text(text::EdgeCriterion)), this);
    kindBox->setObjectName("kindBox");
    kindButtons = new QButtonGroup(this);
    auto* kindLayout = new QVBoxLayout(kindBox);
    // Button id k in the group is the kind number itself: clicks pass it to ChooseKind, and Sync
    // finds the button again with button(Logic.Kind()).
    for (int k = 0; k < 4; ++k) {
        auto* b = new QRadioButton(Q(text(54 + k)), kindBox);
        b->setObjectName(QString("kindButton%1").arg(k));
        kindButtons->addButton(b, k);
        kindLayout->addWidget(b);
    }
    valueEdit = new QDoubleSpinBox(this);
    valueEdit->setObjectName("valueEdit");
    valueEdit->setRange(0, KritWertMax);
    // This is only the starting precision; Sync resets it whenever Logic's decimals differ from
    // the box's.
    valueEdit->setDecimals(Logic.Decimals());
    // The range makes the size hint enormous; the box only needs room for ordinary values.
    valueEdit->setFixedWidth(valueEdit->fontMetrics().horizontalAdvance(QString(16, '0')) + 40);
    unitLabel = new QLabel(this);
    unitLabel->setObjectName("unitLabel");
    defaultButton = new QPushButton(Q(Text(text::DefaultValue)), this);
    defaultButton->setObjectName("defaultButton");
    allChannelsBox = new QCheckBox(Q(Text(text::ApplyToAllChannels)), this);
    allChannelsBox->setObjectName("allChannelsBox");
    const OkCancelButtons buttons = AddOkCancelButtons(this);
    okButton = buttons.Ok;
    cancelButton = buttons.Cancel;

    auto* grid = new QGridLayout(this);
    grid->addWidget(kindBox, 0, 0, 1, 3);
    grid->addWidget(valueEdit, 1, 0);
    grid->addWidget(unitLabel, 1, 1);
    grid->addWidget(defaultButton, 1, 2);
    grid->addWidget(allChannelsBox, 2, 0, 1, 3);
    grid->addLayout(buttons.Row, 3, 0, 1, 3);
    grid->setSizeConstraint(QLayout::SetFixedSize);

    // Before SetOnChange is called, OnChange_ is empty and only the changed() signal goes out.
    Logic.OnChange = [this] {
        if (OnChange_) OnChange_(*this);
        emit changed();
    };
    connect(kindButtons, &QButtonGroup::idClicked, this, [this](int id) {
        // Clicks that arrive while Sync is writing Logic's state into the widgets are ignored, so
        // the form is never handed back its own values.
        if (syncing_) return;
        Logic.ChooseKind(id);
        Sync();
    });
    // This handler has no syncing_ guard, because Sync never clicks the button.
    connect(defaultButton, &QPushButton::clicked, this, [this] {
        Logic.ApplyDefault();
        Sync();
    });
    // valueChanged fires on every keystroke. If ChangeValue keeps exactly v, Sync(false) refreshes
    // only the step, decimals and unit. If Logic stores a different value, the box is overwritten
    // with that value.
    connect(valueEdit, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        if (syncing_) return;
        Logic.ChangeValue(v);
        // Leave the text being typed alone unless the value had to be changed.
        Sync(Logic.Value() != v);
    });
    // The check box goes straight into Logic.ApplyToAll, with no Sync and no change notification
    // of its own.
    connect(allChannelsBox, &QCheckBox::toggled, this, [this](bool on) { Logic.ApplyToAll = on; });
}

// Each setter writes to Logic first and then calls Sync, so the widgets show what Logic made of
// the input.
void EdgeCriteriaDialog::SetUnit(const std::string& unit) {
    Logic.SetUnit(unit);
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

// This reads the check box itself, which the toggled handler mirrors into Logic.ApplyToAll.
bool EdgeCriteriaDialog::applyToAllChecked() const {
    return allChannelsBox->isChecked();
}

// Each time the dialog is shown, ChooseKind runs with its default argument and the widgets are
// refreshed. This happens after all the setup calls that come before exec.
void EdgeCriteriaDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Logic.ChooseKind();
    Sync();
}

// syncing_ stays set for the whole copy, so handlers reached from inside it leave Logic alone.
void EdgeCriteriaDialog::Sync(bool includingValue) {
    syncing_ = true;
    {
        const QSignalBlocker blockGroup(kindButtons);
        if (QAbstractButton* b = kindButtons->button(Logic.Kind())) {
            b->setChecked(true);
        } else if (QAbstractButton* checked = kindButtons->checkedButton()) {
            kindButtons->setExclusive(false);
            checked->setChecked(false);
            kindButtons->setExclusive(true);
        }
    }
    {
        const QSignalBlocker blockValue(valueEdit);
        // Decimals and step are set only when they differ from Logic's, so otherwise the box is
        // left as it is.
        if (valueEdit->decimals() != Logic.Decimals()) valueEdit->setDecimals(Logic.Decimals());
        if (valueEdit->singleStep() != Logic.Increment()) valueEdit->setSingleStep(Logic.Increment());
        if (includingValue) valueEdit->setValue(Logic.Value());
    }
    unitLabel->setText(Q(Logic.UnitLabel()));
    syncing_ = false;
}

// If no channel is selected, this returns without opening a dialog. The parameters of all channels
// are kept first, so that a cancel can undo changes made with "all channels" checked.
void RunEdgeCriteriaDialog(QWidget* parent, TRecording& rec, const std::function<void()>& repaintGraph) {
    TChannel* k = SelectedChannelOf(rec);
    if (!k) return;
    const std::vector<TChannelStatParams> kept = KeepStatParams(rec);
    // The lambda captures rec and repaintGraph by reference. Both outlive the dialog, which ends
    // with this function.
    auto apply = [&](EdgeCriteriaDialog& f) {
        ApplyEdgeCriterion(rec, f.ChannelIndex(), f.applyToAllChecked(), f.SelectedKind(), f.Value());
        if (repaintGraph) repaintGraph();
    };
    EdgeCriteriaDialog dialog(parent);
    dialog.SetChannelIndex(rec.SelectedChannel);
    dialog.setWindowTitle(Q(k->DisplayName()));
    dialog.SetMean(k->Stats.Mean);
    dialog.SetStdDev(k->Stats.StdDev);
    dialog.SetUnit(k->UnitText);
    dialog.SelectKind(k->StatParams.KritArt);
    dialog.SetValue(k->StatParams.KritWert);
    dialog.SetOnChange(apply);
    // OK applies the final state once more. Any other result restores every channel's kept
    // parameters.
    if (dialog.exec() == QDialog::Accepted)
        apply(dialog);
    else
        RestoreStatParams(rec, kept);
    // The graph is repainted in both cases, so it shows either the accepted edge marks or the
    // restored ones.
    if (repaintGraph) repaintGraph();
}

} // namespace dz
