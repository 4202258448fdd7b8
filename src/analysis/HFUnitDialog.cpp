/*
 * Shows two combo boxes filled from the HFUnits lists and preset to their default indices. After
 * exec, HfFactor combines the two current indices. RunHfConversion checks that a channel is
 * selected and that there is room for another channel before showing the dialog. Only on OK does
 * it pass the factor to ConvertToHf and return the new channel.
 */
#include "analysis/HFUnitDialog.h"

#include "analysis/ChannelOps.h"
#include "analysis/HFUnits.h"
#include "base/Errors.h"
#include "base/Language.h"
#include "gui/DialogButtons.h"
#include "gui/QtText.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace dz {

namespace {} // namespace

HFUnitDialog::HFUnitDialog(const FormatSettings& fs, QWidget* parent) : QDialog(parent) {
    setObjectName("HFUnitDialog");
    setWindowTitle("HFEinheitF");
    rangeLabel = new QLabel(Q(Text(text::HfAnalyserUnit)), this);
    rangeLabel->setObjectName("rangeLabel");
    rangeCombo = new QComboBox(this);
    rangeCombo->setObjectName("rangeCombo");
    for (const auto& item : HFRangeItems()) rangeCombo->addItem(Q(item));
    rangeCombo->setCurrentIndex(HFRangeDefault);
    outputLabel = new QLabel(Q(Text(text::DcOutHfAnalyser)), this);
    outputLabel->setObjectName("outputLabel");
    outputCombo = new QComboBox(this);
    outputCombo->setObjectName("outputCombo");
    for (const auto& item : HFOutputItems(fs)) outputCombo->addItem(Q(item));
    outputCombo->setCurrentIndex(HFOutputDefault);
    const OkCancelButtons buttons = AddOkCancelButtons(this);
    okButton = buttons.Ok;
    cancelButton = buttons.Cancel;

    auto* grid = new QGridLayout(this);
    grid->addWidget(rangeLabel, 0, 0);
    grid->addWidget(rangeCombo, 1, 0);
    grid->addWidget(outputLabel, 2, 0);
    grid->addWidget(outputCombo, 3, 0);
    grid->addLayout(buttons.Row, 4, 0);
    grid->setSizeConstraint(QLayout::SetFixedSize);
}

double HFUnitDialog::HfFactor() const {
    // The member HfFactor hides the namespace function, hence the qualified call. A current index
    // of -1 from an empty combo gives 0 through the range checks.
    return dz::HfFactor(rangeCombo->currentIndex(), outputCombo->currentIndex());
}

TChannel* RunHfConversion(QWidget* parent, TRecording& rec, const FormatSettings& fs) {
    if (!SelectedChannelOf(rec)) return nullptr;
    // The room check comes before the dialog, so nothing is chosen for a conversion that cannot be
    // added.
    if (!CanAppendChannel(rec)) throw EOperationRefused(TooManyChannelsText());
    HFUnitDialog dialog(fs, parent);
    // On cancel, rec is left untouched.
    if (dialog.exec() != QDialog::Accepted) return nullptr;
    return ConvertToHf(rec, dialog.HfFactor());
}

} // namespace dz
