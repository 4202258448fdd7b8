/*
 * Carries out the viewer's channel tree events and channel commands for a ViewerWindow and its
 * ViewerDocument, both held by reference. Tree events, Select and SetShown write the selected
 * channel and the ChannelShown flags straight into doc_.Rec() and repaint the graph. PrepareMenu
 * and FillChoiceMenu read that state to set up the channel menus. The commands do not change the
 * recording themselves: each builds an edit object and passes it to window_.ApplyEdit. Actions and
 * menus are looked up by object name through window_.Action and window_.Menu, so those names must
 * match the window's.
 */
#include "viewer/ViewerChannels.h"

#include "analysis/ChannelEdits.h"
#include "analysis/HFUnitDialog.h"
#include "analysis/UnitFormulaDialog.h"
#include "base/Errors.h"
#include "base/Language.h"
#include "gui/QtText.h"
#include "viewer/ChannelMenus.h"
#include "viewer/ChannelTreeWidget.h"
#include "viewer/GraphPaint.h"
#include "viewer/ViewerDialogs.h"
#include "viewer/ViewerWindow.h"

#include <QAction>
#include <QColorDialog>
#include <QMenu>
#include <QMessageBox>
#include <QSignalBlocker>

namespace dz {

// The window is the Qt parent, so this object is destroyed together with the window.
ViewerChannels::ViewerChannels(ViewerWindow& window, ViewerDocument& doc)
    : QObject(&window), window_(window), doc_(doc) {}

// ---- The tree ---------------------------------------------------------------------------------

void ViewerChannels::Select(int32_t index) {
    // The recording is updated first, and then the tree is made to match.
    ChannelTreeWidget* tree = window_.Tree();
    doc_.Rec().SelectedChannel = index;
    // With the tree's signals blocked, setCurrentItem cannot call back into TreeSelectionChanged
    // or TreeExpanded, which would write SelectedChannel again or change ChannelShown.
    const QSignalBlocker block(tree);
    // An index with no tree row, such as -1, clears the tree's selection instead of leaving an old
    // row highlighted.
    if (QTreeWidgetItem* row = tree->ChannelRow(index))
        tree->setCurrentItem(row);
    else
        tree->clearSelection();
    window_.RepaintGraph();
}

void ViewerChannels::SetShown(int32_t index, bool shown) {
    // ChannelShown is indexed directly, so indices outside 0..MaxChannels - 1 are ignored.
    if (index < 0 || index >= MaxChannels) return;
    doc_.Rec().ChannelShown[static_cast<size_t>(index)] = shown;
    // The blocker stops the expand or collapse from reaching TreeExpanded or TreeCollapsed, which
    // would repaint a second time and, on expand, move the current item.
    const QSignalBlocker block(window_.Tree());
    if (QTreeWidgetItem* row = window_.Tree()->ChannelRow(index)) row->setExpanded(shown);
    window_.RepaintGraph();
}

// Only the first selected item counts. An empty selection keeps the old SelectedChannel, and
// whatever ChannelIndexOf returns is stored as it is.
void ViewerChannels::TreeSelectionChanged() {
    ChannelTreeWidget* tree = window_.Tree();
    QList<QTreeWidgetItem*> selected = tree->selectedItems();
    if (selected.isEmpty()) return;
    doc_.Rec().SelectedChannel = tree->ChannelIndexOf(selected.first());
}

// Only acts while the edge display is on. It finds the first selected statistics row in tree
// order, deselects it and makes its parent the current row.
void ViewerChannels::TreeClicked() {
    if (!window_.EdgesShown()) return;
    ChannelTreeWidget* tree = window_.Tree();
    QTreeWidgetItem* hit = nullptr;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->isSelected() && ChannelTreeWidget::IsStatisticsRow(*it)) {
            hit = *it;
            break;
        }
    if (!hit) return;
    hit->setSelected(false);
    if (hit->parent()) tree->setCurrentItem(hit->parent());
    const int32_t number = tree->ChannelIndexOf(hit);
    if (number >= 0) {
        doc_.Rec().SelectedChannel = number;
        // The criteria action is enabled before it is triggered, so the command runs for the
        // channel that has just been selected.
        QAction* criteria = window_.Action(QStringLiteral("edgeCriteriaAction"));
        criteria->setEnabled(true);
        criteria->trigger();
    }
}

// Expanding a row also makes it current, so showing a curve selects it. Rows with no channel index
// only become current.
void ViewerChannels::TreeExpanded(QTreeWidgetItem* item) {
    ChannelTreeWidget* tree = window_.Tree();
    tree->setCurrentItem(item);
    const int32_t k = tree->ChannelIndexOf(item);
    if (k >= 0 && k < MaxChannels) {
        doc_.Rec().ChannelShown[static_cast<size_t>(k)] = true;
        window_.RepaintGraph();
    }
}

// Collapsing hides the curve but leaves the selection where it was.
void ViewerChannels::TreeCollapsed(QTreeWidgetItem* item) {
    const int32_t k = window_.Tree()->ChannelIndexOf(item);
    if (k >= 0 && k < MaxChannels) {
        doc_.Rec().ChannelShown[static_cast<size_t>(k)] = false;
        window_.RepaintGraph();
    }
}

// ---- The menus --------------------------------------------------------------------------------

void ViewerChannels::PrepareMenu() {
    // With no channel selected, the actions keep the visibility they had the last time the menu
    // was prepared.
    const TChannel* c = SelectedChannelOf(doc_.Rec());
    if (!c) return;
    const ChannelMenuOffer offer = ChannelMenuOfferFor(c->UnitCode);
    window_.Action(QStringLiteral("teslaGaussAction"))->setVisible(offer.TeslaGauss);
    window_.Action(QStringLiteral("hfVoltageAction"))->setVisible(offer.HfVoltage);
    window_.Action(QStringLiteral("convertUnitsAction"))->setVisible(offer.UnitFormula);
    window_.Action(QStringLiteral("powerToFieldStrengthAction"))->setEnabled(offer.PowerDensity);
}

// The menu is rebuilt from scratch each time it is opened. Channels with no tree row are skipped,
// and n counts only the listed ones, so the mnemonics stay consecutive. For example, if channels 0
// and 2 have rows and 1 does not, they get &1 and &2. From the tenth listed item on there is no
// mnemonic, and an empty list disables the menu.
void ViewerChannels::FillChoiceMenu() {
    const TRecording& rec = doc_.Rec();
    QMenu* menu = window_.Menu(QStringLiteral("channelChoiceMenu"));
    menu->clear();
    int n = 0;
    for (int32_t k = 0; k < rec.ChannelCount() && k < MaxChannels; ++k) {
        if (!window_.Tree()->ChannelRow(k)) continue;
        ++n;
        // "&1" .. "&9": the number is the item's mnemonic.
        QString name = Q(rec.Channel(k)->Name);
        // A doubled '&' shows as one literal ampersand instead of marking a mnemonic.
        name.replace(QChar('&'), QStringLiteral("&&"));
        QAction* item = menu->addAction((n < 10 ? QStringLiteral("&%1  ").arg(n) : QString()) + name);
        item->setCheckable(true);
        item->setChecked(rec.ChannelShown[static_cast<size_t>(k)]);
        // k is captured by value because the lambda runs after the loop has ended.
        connect(item, &QAction::triggered, this, [this, k] { window_.Guarded([&] { Choose(k); }); });
    }
    menu->setEnabled(n > 0);
}

// There are three cases. A hidden channel is shown and selected, a shown channel that is not
// selected is only selected, and the shown, selected channel has its row collapsed.
void ViewerChannels::Choose(int32_t index) {
    ChannelTreeWidget* tree = window_.Tree();
    QTreeWidgetItem* row = tree->ChannelRow(index);
    if (!row || index >= MaxChannels) return;
    if (!doc_.Rec().ChannelShown[static_cast<size_t>(index)]) {
        if (row->isExpanded()) TreeExpanded(row); // shown by the tree, not yet by the graph
        row->setExpanded(true);                   // selects it and shows its curve
        tree->setCurrentItem(row);
    } else if (doc_.Rec().SelectedChannel != index) {
        tree->setCurrentItem(row);
    } else {
        row->setExpanded(false);
    }
}

// ---- The commands -----------------------------------------------------------------------------

void ViewerChannels::SwitchTeslaGauss() {
    // The direction comes from the document. The action's caption is updated separately by
    // ShowTeslaGaussDirection.
    window_.ApplyEdit(MakeTeslaGaussConversion(doc_.TeslaGaussDirection()));
}

void ViewerChannels::ShowTeslaGaussDirection() {
    QAction* action = window_.Action(QStringLiteral("teslaGaussAction"));
    action->setText(Q(doc_.TeslaGaussDirection().Caption()));
    action->setProperty("tag", doc_.TeslaGaussDirection().Tag);
}

// Only a non-empty edit from the dialog is applied. A refused operation becomes an information box
// instead of leaving the method.
void ViewerChannels::ConvertHfVoltage() {
    try {
        if (auto edit = RunHfConversion(&window_, doc_.Rec(), window_.Fs()))
            window_.ApplyEdit(std::move(edit));
    } catch (const EOperationRefused& e) {
        QMessageBox::information(&window_, QStringLiteral("DEZire"), Q(e.what()));
    }
}

void ViewerChannels::ConvertPowerDensity() {
    window_.ApplyEdit(MakeFieldStrengthChannel());
}

void ViewerChannels::ConvertUnits() {
    try {
        if (auto edit = RunUnitFormulaDialog(&window_, doc_.Rec(), window_.Fs()))
            window_.ApplyEdit(std::move(edit));
    } catch (const EOperationRefused& e) {
        QMessageBox::information(&window_, QStringLiteral("DEZire"), Q(e.what()));
    }
}

void ViewerChannels::SumChannels() {
    window_.ApplyEdit(MakeSumChannel());
}

// The index is read before the question, and the default button is No.
void ViewerChannels::DeleteChannel() {
    const TChannel* k = SelectedChannelOf(doc_.Rec());
    if (!k) return;
    const int32_t index = doc_.Rec().SelectedChannel;
    QString question = T(text::ReallyDeleteChannel);
    question.replace(QStringLiteral("%0"), Q(k->DisplayName()));
    if (QMessageBox::question(&window_, T(text::Question), question, QMessageBox::Yes | QMessageBox::No,
                              QMessageBox::No) != QMessageBox::Yes)
        return;
    window_.ApplyEdit(MakeChannelDeletion(index));
}

void ViewerChannels::RenameChannel() {
    const TChannel* k = SelectedChannelOf(doc_.Rec());
    if (!k) return;
    // If the dialog is cancelled, nothing is applied. Otherwise the rename goes to the index read
    // before the dialog opened.
    const int32_t index = doc_.Rec().SelectedChannel;
    QString name = Q(k->DisplayName());
    // Cancel leaves the channel as it is.
    if (!AskInputText(&window_, T(text::ChannelName), T(text::ChannelName), name)) return;
    window_.ApplyEdit(MakeChannelRename(index, S(name)));
}

// The colour is checked again after the dialog. It is applied to the channel selected at that
// point, which is not necessarily the one whose colour opened the dialog.
void ViewerChannels::ChangeColour() {
    const TChannel* k = SelectedChannelOf(doc_.Rec());
    if (!k) return;
    const QColor chosen =
        QColorDialog::getColor(ColorOf(k->Color), &window_, T(text::ChangeColourTemporarily));
    // The selected channel may have changed while the dialog was open; it is looked up again.
    if (!chosen.isValid() || !SelectedChannelOf(doc_.Rec())) return;
    window_.ApplyEdit(MakeChannelColour(doc_.Rec().SelectedChannel, TColorOf(chosen)));
}

} // namespace dz
