// The channel tree's events and the channel commands of the viewer window.
#include "viewer/ViewerWindow.h"

#include "analysis/ChannelOps.h"
#include "analysis/HFUnitDialog.h"
#include "analysis/UnitFormulaDialog.h"
#include "base/Errors.h"
#include "base/Language.h"
#include "gui/QtText.h"
#include "viewer/ChannelMenus.h"
#include "viewer/ChannelTreeWidget.h"
#include "viewer/GraphPaint.h"
#include "viewer/ViewerDialogs.h"

#include <QAction>
#include <QColorDialog>
#include <QMenu>
#include <QMessageBox>

namespace dz {

// The tree is applied to the recording before it is shown, so ShowTree is given
// Rec.SelectedChannel as it stands after ApplyChannelTree.
void ViewerWindow::BuildChannelTree() {
    const dz::ChannelTree tree = Rec.BuildChannelTree();
    Rec.ApplyChannelTree(tree);
    // The last expanded node is the selected one.
    channelTree->ShowTree(tree, Rec.SelectedChannel);
}

void ViewerWindow::ChannelTreeSelectionChanged() {
    QList<QTreeWidgetItem*> selected = channelTree->selectedItems();
    if (selected.isEmpty()) return;
    // Only the first selected item counts. An empty selection keeps the old SelectedChannel, and
    // ChannelIndexOf's result is stored as it is.
    Rec.SelectedChannel = channelTree->ChannelIndexOf(selected.first());
}

// Does nothing unless the edge display is on. It picks the first selected statistics row in tree
// order, deselects it and makes its parent row current.
void ViewerWindow::ChannelTreeClicked() {
    if (!edgeDisplayAction->isChecked()) return;
    QTreeWidgetItem* hit = nullptr;
    for (QTreeWidgetItemIterator it(channelTree); *it; ++it)
        if ((*it)->isSelected() && ChannelTreeWidget::IsStatisticsRow(*it)) {
            hit = *it;
            break;
        }
    if (!hit) return;
    hit->setSelected(false);
    if (hit->parent()) channelTree->setCurrentItem(hit->parent());
    const int32_t number = channelTree->ChannelIndexOf(hit);
    // A negative number means the row has no channel. Then only the deselecting above has
    // happened.
    if (number >= 0) {
        Rec.SelectedChannel = number;
        // The criteria action is enabled before trigger, so the command opens for the channel just
        // selected.
        edgeCriteriaAction->setEnabled(true);
        edgeCriteriaAction->trigger();
    }
}

// Expanding a row also makes it current. The bounds check keeps the direct ChannelShown index
// inside MaxChannels.
void ViewerWindow::ChannelTreeExpanded(QTreeWidgetItem* item) {
    channelTree->setCurrentItem(item);
    const int32_t k = channelTree->ChannelIndexOf(item);
    if (k >= 0 && k < MaxChannels) {
        Rec.ChannelShown[static_cast<size_t>(k)] = true;
        RepaintGraph();
    }
}

// Collapsing hides the curve but leaves the selection as it was.
void ViewerWindow::ChannelTreeCollapsed(QTreeWidgetItem* item) {
    const int32_t k = channelTree->ChannelIndexOf(item);
    if (k >= 0 && k < MaxChannels) {
        Rec.ChannelShown[static_cast<size_t>(k)] = false;
        RepaintGraph();
    }
}

void ViewerWindow::PrepareChannelMenu() {
    const TChannel* c = Rec.Channel(Rec.SelectedChannel);
    // With no channel selected, the four actions keep their previous state.
    if (!c) return;
    const ChannelMenuOffer offer = ChannelMenuOfferFor(c->UnitCode);
    teslaGaussAction->setVisible(offer.TeslaGauss);
    hfVoltageAction->setVisible(offer.HfVoltage);
    convertUnitsAction->setVisible(offer.UnitFormula);
    powerToFieldStrengthAction->setEnabled(offer.PowerDensity);
}

void ViewerWindow::FillChannelChoiceMenu() {
    // The menu is rebuilt on each call. n counts only channels that have a tree row, so mnemonics
    // stay consecutive: if channels 0 and 2 have rows and 1 has none, they get &1 and &2. From the
    // tenth listed channel on there is no mnemonic.
    channelChoiceMenu->clear();
    int n = 0;
    for (int32_t k = 0; k < static_cast<int32_t>(Rec.Channels.size()) && k < MaxChannels; ++k) {
        if (!channelTree->ChannelRow(k)) continue;
        ++n;
        // "&1" .. "&9": the number is the item's mnemonic.
        QString name = Q(Rec.Channel(k)->Name);
        // A doubled '&' is shown as one literal ampersand rather than marking a mnemonic.
        name.replace(QChar('&'), QStringLiteral("&&"));
        QAction* item =
            channelChoiceMenu->addAction((n < 10 ? QStringLiteral("&%1  ").arg(n) : QString()) + name);
        item->setCheckable(true);
        item->setChecked(Rec.ChannelShown[static_cast<size_t>(k)]);
        // k is captured by value because the lambda runs long after the loop has ended.
        connect(item, &QAction::triggered, this, [this, k] { Guarded([&] { ChooseChannel(k); }); });
    }
    channelChoiceMenu->setEnabled(n > 0);
}

// There are three cases. A hidden channel is shown and selected, a shown channel that is not
// selected is selected only, and the shown, selected channel is collapsed.
void ViewerWindow::ChooseChannel(int32_t index) {
    QTreeWidgetItem* row = channelTree->ChannelRow(index);
    if (!row || index >= MaxChannels) return;
    if (!Rec.ChannelShown[static_cast<size_t>(index)]) {
        // An already expanded row would not change on setExpanded(true), so the expanded handler
        // is called directly to set ChannelShown and repaint.
        if (row->isExpanded()) ChannelTreeExpanded(row); // shown by the tree, not yet by the graph
        row->setExpanded(true);                          // selects it and shows its curve
        channelTree->setCurrentItem(row);
    } else if (Rec.SelectedChannel != index) {
        channelTree->setCurrentItem(row);
    } else {
        row->setExpanded(false);
    }
}

// Every channel command that changes the recording ends here: the tree is rebuilt before the graph
// repaints.
void ViewerWindow::ChannelsChanged() {
    BuildChannelTree();
    RepaintGraph();
}

void ViewerWindow::ShowRefusal(const std::exception& e) {
    QMessageBox::information(this, QStringLiteral("DEZire"), Q(e.what()));
}

void ViewerWindow::SwitchTeslaGauss() {
    // If no conversion happened, the caption and tag stay as they were. Otherwise both follow
    // TeslaGaussDirection, which names the next switch.
    if (!ConvertTeslaGauss(Rec, TeslaGaussDirection)) return;
    teslaGaussAction->setText(Q(TeslaGaussDirection.Caption()));
    teslaGaussAction->setProperty("tag", TeslaGaussDirection.Tag);
    ChannelsChanged();
}

void ViewerWindow::ConvertHfVoltage() {
    // The conversions refresh only when the operation reports a change. A refused operation
    // becomes an information box instead of leaving the method.
    try {
        if (RunHfConversion(this, Rec, Fs)) ChannelsChanged();
    } catch (const EOperationRefused& e) {
        ShowRefusal(e);
    }
}

void ViewerWindow::ConvertPowerDensity() {
    try {
        if (PowerDensityToFieldStrength(Rec)) ChannelsChanged();
    } catch (const EOperationRefused& e) {
        ShowRefusal(e);
    }
}

void ViewerWindow::ConvertUnits() {
    try {
        if (RunUnitFormulaDialog(this, Rec, Fs)) ChannelsChanged();
    } catch (const EOperationRefused& e) {
        ShowRefusal(e);
    }
}

void ViewerWindow::SumChannels() {
    try {
        if (AddSumChannel(Rec)) ChannelsChanged();
    } catch (const EOperationRefused& e) {
        ShowRefusal(e);
    }
}

void ViewerWindow::DeleteChannel() {
    const TChannel* k = SelectedChannelOf(Rec);
    if (!k) return;
    // The index is taken before the question, and the default button is No.
    const int32_t index = Rec.SelectedChannel;
    QString question = T(text::ReallyDeleteChannel);
    question.replace(QStringLiteral("%0"), Q(k->DisplayName()));
    if (QMessageBox::question(this, T(text::Question), question, QMessageBox::Yes | QMessageBox::No,
                              QMessageBox::No) != QMessageBox::Yes)
        return;
    // The deletion uses the index recorded before the dialog opened.
    if (KDelete(Rec, index)) ChannelsChanged();
}

void ViewerWindow::RenameChannel() {
    const TChannel* k = SelectedChannelOf(Rec);
    if (!k) return;
    const int32_t index = Rec.SelectedChannel;
    QString name = Q(k->DisplayName());
    // Cancel leaves the channel as it is.
    if (!AskInputText(this, T(text::ChannelName), T(text::ChannelName), name)) return;
    // The rename goes to the index recorded before the dialog opened.
    if (KRename(Rec, index, S(name))) ChannelsChanged();
}

void ViewerWindow::ChangeChannelColour() {
    TChannel* k = SelectedChannelOf(Rec);
    if (!k) return;
    const QColor chosen = QColorDialog::getColor(ColorOf(k->Color), this, T(text::ChangeColourTemporarily));
    // The selected channel may have changed while the dialog was open; it is looked up again.
    k = SelectedChannelOf(Rec);
    if (!chosen.isValid() || !k) return;
    k->Color = TColorOf(chosen);
    // Both the tree and the graph are repainted with the new colour.
    channelTree->viewport()->update();
    RepaintGraph();
}

} // namespace dz
