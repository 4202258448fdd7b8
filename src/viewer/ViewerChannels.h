#pragma once
// The viewer's channel tree events and channel commands: selecting, showing and hiding channels,
// the channel menus, and the conversions, sum, delete, rename and colour, each done as an edit that
// can be undone.
#include <QObject>
#include <cstdint>

class QTreeWidgetItem;

namespace dz {

class ViewerDocument;
class ViewerWindow;

class ViewerChannels : public QObject {
    Q_OBJECT
public:
    ViewerChannels(ViewerWindow& window, ViewerDocument& doc);

    // The selected channel (-1: none), as a click in the tree sets it.
    void Select(int32_t index);
    // A channel's curve shown or hidden, its tree row expanded or collapsed to match.
    void SetShown(int32_t index, bool shown);

    // The tree's events.
    void TreeSelectionChanged();
    // A click on a statistics row with the edge display on: that channel's edge criteria.
    void TreeClicked();
    void TreeExpanded(QTreeWidgetItem* item);
    void TreeCollapsed(QTreeWidgetItem* item);

    // Shows the conversions that fit the selected channel's unit.
    void PrepareMenu();
    // Channel -> Channels, the tree's work without a mouse: one item per channel, checked while
    // its curve is shown. Choosing a channel selects it and shows its curve; choosing the selected
    // one again hides it.
    void FillChoiceMenu();
    void Choose(int32_t index);

    void DeleteChannel();
    void RenameChannel();
    void ConvertUnits();
    void SwitchTeslaGauss();
    void SumChannels();
    void ConvertHfVoltage();
    void ConvertPowerDensity();
    void ChangeColour();
    // The nT/mG command's caption follows the direction it would convert in.
    void ShowTeslaGaussDirection();

private:
    ViewerWindow& window_;
    ViewerDocument& doc_;
};

} // namespace dz
