#pragma once
// The unit formula dialog: display = a*x^2 + b*x + c + d*sqrt(|x|), edited as coefficients or
// through three example pairs, with the curve and the output unit.
#include "analysis/UnitFormula.h"
#include "base/FormatSettings.h"
#include "recording/Recording.h"

#include <QDialog>
#include <array>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;

namespace dz {

// The paint box of the dialog: draws the formula's curve.
class FormulaCurveWidget : public QWidget {
    Q_OBJECT
public:
    FormulaCurveWidget(const UnitFormula& formula, const FormatSettings& fs, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const UnitFormula& formula_;
    FormatSettings fs_;
};

class UnitFormulaDialog : public QDialog {
    Q_OBJECT
public:
    UnitFormulaDialog(const UnitFormula& initial, const FormatSettings& fs, QWidget* parent = nullptr);

    // The coefficients, examples and unit as they stand (read after exec()).
    const UnitFormula& Formula() const { return Formula_; }

    std::array<QDoubleSpinBox*, 3> InputEdits{};  // Bspw0x, bspw1x, bspw2x (tags 10 + row)
    std::array<QDoubleSpinBox*, 3> OutputEdits{}; // bspw0y, bspw1y, bspw2y (tags 20 + row)
    QDoubleSpinBox* quadraticEdit = nullptr;
    QDoubleSpinBox* linearEdit = nullptr;
    QDoubleSpinBox* offsetEdit = nullptr;
    QDoubleSpinBox* sqrtEdit = nullptr;
    QComboBox* unitCombo = nullptr;
    FormulaCurveWidget* curveWidget = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CoefficientChanged(QDoubleSpinBox* sender, double value);
    void ExampleValueChanged(int tag, double value);
    void PutExamples(const QDoubleSpinBox* except);
    void PutCoefficients();
    UnitFormula Formula_;
};

// The channel menu's "Convert units": the dialog with the root formula for the selected channel,
// then on OK the derived channel. nullptr when nothing is selected or the dialog is cancelled;
// EOperationRefused (before the dialog opens) when the recording is full. The caller rebuilds the
// tree and repaints.
TChannel* RunUnitFormulaDialog(QWidget* parent, TRecording& rec, const FormatSettings& fs);

} // namespace dz
