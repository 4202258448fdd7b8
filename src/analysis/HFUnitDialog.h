#pragma once
// The HF unit dialog: the measuring range set on the HF analyser and its output voltage at full
// scale, which give the conversion factor from the analyser's DC output (mV) to uW/m^2.
#include "base/FormatSettings.h"
#include "recording/Recording.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

namespace dz {

class HFUnitDialog : public QDialog {
    Q_OBJECT
public:
    explicit HFUnitDialog(const FormatSettings& fs, QWidget* parent = nullptr);

    // HfFactor of the selected items (read after exec()).
    double HfFactor() const;

    QComboBox* rangeCombo = nullptr;
    QComboBox* outputCombo = nullptr;
    QLabel* rangeLabel = nullptr;
    QLabel* outputLabel = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;
};

// The channel menu's HF conversion: the dialog, then a new channel "HF" in uW/m^2 from the selected
// channel. nullptr when nothing is selected or the dialog is cancelled; EOperationRefused (before
// the dialog opens) when the recording is full. The caller rebuilds the tree and repaints.
TChannel* RunHfConversion(QWidget* parent, TRecording& rec, const FormatSettings& fs);

} // namespace dz
