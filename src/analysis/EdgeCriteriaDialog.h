#pragma once
// The edge-criteria dialog: the criterion kind, its value (with a default button) and whether it
// applies to all channels. Every change is handed on at once (OnChange / changed()), so the graph's
// edge marks follow the dialog while it is open.
#include "analysis/EdgeCriteria.h"
#include "recording/Recording.h"

#include <QDialog>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace dz {

class EdgeCriteriaDialog : public QDialog {
    Q_OBJECT
public:
    explicit EdgeCriteriaDialog(QWidget* parent = nullptr);

    // Set-up, in this order: ChannelIndex, caption (setWindowTitle), mean, standard deviation, unit,
    // kind, value, then OnChange.
    void SetChannelIndex(int index) { Logic.ChannelIndex = index; }
    void SetMean(double v) { Logic.Mean = v; }
    void SetStdDev(double v) { Logic.StdDev = v; }
    void SetUnit(const std::string& unit);
    void SelectKind(int kind);
    void SetValue(double value);
    // Called with the form after every change of kind or value.
    void SetOnChange(std::function<void(EdgeCriteriaDialog&)> onChange);

    // What the change handler reads.
    int SelectedKind() const { return Logic.Kind(); }
    double Value() const { return Logic.Value(); }
    int ChannelIndex() const { return Logic.ChannelIndex; }
    bool applyToAllChecked() const;

    QGroupBox* kindBox = nullptr;
    QButtonGroup* kindButtons = nullptr;
    QDoubleSpinBox* valueEdit = nullptr;
    QLabel* unitLabel = nullptr;
    QPushButton* defaultButton = nullptr;
    QCheckBox* allChannelsBox = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

signals:
    void changed();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Sync(bool includingValue = true);
    EdgeCriteriaForm Logic;
    std::function<void(EdgeCriteriaDialog&)> OnChange_;
    bool syncing_ = false;
};

// The menu command "Set edge criteria" for the selected channel: keeps every channel's parameters,
// opens the dialog with the channel's criterion and applies every change at once (Modified is set,
// repaintGraph is called so makestats recomputes the marks). OK keeps the applied state; Cancel
// restores all channels' parameters. Nothing happens without a selected channel.
void RunEdgeCriteriaDialog(QWidget* parent, TRecording& rec, const std::function<void()>& repaintGraph);

} // namespace dz
