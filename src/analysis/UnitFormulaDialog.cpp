/*
 * Runs the unit formula dialog, which edits one UnitFormula through two groups of spin boxes and
 * paints its curve. Coefficient edits and example edits each feed their value into the formula,
 * let it recompute the other side, and write the results back into the controls with signals
 * blocked, so a program-made change never counts as a new edit. The curve widget holds a reference
 * to the dialog's formula, so a repaint is all it needs after any change. RunUnitFormulaDialog
 * opens the dialog for the selected channel and, on OK, appends the derived channel.
 */
#include "analysis/UnitFormulaDialog.h"

#include "analysis/ChannelOps.h"
#include "analysis/FormulaPaint.h"
#include "base/Errors.h"
#include "base/Language.h"
#include "gui/DialogButtons.h"
#include "gui/QtText.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace dz {

namespace {

QDoubleSpinBox* MakeEdit(QWidget* parent, const QString& name, int decimals, double step) {
    auto* e = new QDoubleSpinBox(parent);
    e->setObjectName(name);
    e->setRange(-1e99, 1e99);
    e->setDecimals(decimals);
    e->setSingleStep(step);
    // The range makes the size hint enormous; ordinary values need far less.
    e->setFixedWidth(e->fontMetrics().horizontalAdvance(QString(14, '0')) + 40);
    return e;
}

// Blocking signals keeps a value written by the dialog from reaching CoefficientChanged or
// ExampleValueChanged. Otherwise it would start another fit or recomputation and overwrite what
// was just written.
void Put(QDoubleSpinBox* e, double v) {
    const QSignalBlocker block(e);
    e->setValue(v);
}

} // namespace

FormulaCurveWidget::FormulaCurveWidget(const UnitFormula& formula, const FormatSettings& fs, QWidget* parent)
    : QWidget(parent), formula_(formula), fs_(fs) {
    setObjectName("curveWidget");
    setMinimumSize(320, 240);
}

void FormulaCurveWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    paintFormulaCurve(p, rect(), formula_, fs_);
}

UnitFormulaDialog::UnitFormulaDialog(const UnitFormula& initial, const FormatSettings& fs, QWidget* parent)
    : QDialog(parent), Formula_(initial) {
    setObjectName("UnitFormulaDialog");
    setWindowTitle(Q(Text(text::ConvertUnits)));

    auto* examples = new QGroupBox(Q(Text(text::ExampleValues)), this);
    examples->setObjectName("Beispielwerte");
    auto* eg = new QGridLayout(examples);
    auto* lIn = new QLabel(Q(Text(text::Input)), examples);
    lIn->setObjectName("LEingang");
    auto* lOut = new QLabel(Q(Text(text::Output)), examples);
    lOut->setObjectName("LAusgang");
    eg->addWidget(lIn, 0, 0);
    eg->addWidget(lOut, 0, 1);
    for (int i = 0; i < 3; ++i) {
        InputEdits[i] = MakeEdit(examples, i == 0 ? "Bspw0x" : QString("bspw%1x").arg(i), 2, 1);
        OutputEdits[i] = MakeEdit(examples, QString("bspw%1y").arg(i), 2, 1);
        eg->addWidget(InputEdits[i], i + 1, 0);
        eg->addWidget(OutputEdits[i], i + 1, 1);
        // The tags 10 + row and 20 + row are the ones UnitFormula::ExampleChanged decodes. Row 2's
        // output edit, for example, reports tag 22.
        connect(InputEdits[i], &QDoubleSpinBox::valueChanged, this,
                [this, i](double v) { ExampleValueChanged(10 + i, v); });
        connect(OutputEdits[i], &QDoubleSpinBox::valueChanged, this,
                [this, i](double v) { ExampleValueChanged(20 + i, v); });
    }
    auto* lUnit = new QLabel(Q(Text(text::Unit)), examples);
    lUnit->setObjectName("LEinheit");
    unitCombo = new QComboBox(examples);
    unitCombo->setObjectName("unitCombo");
    unitCombo->setEditable(true);
    // Typed units are not added to the list. Every change of the edit text is copied into
    // Formula_.Unit at once, so the formula always holds the current text.
    unitCombo->setInsertPolicy(QComboBox::NoInsert);
    unitCombo->addItems({"V/m", "uW/m^2", "mW/m^2", "kA/m"});
    eg->addWidget(lUnit, 4, 0);
    eg->addWidget(unitCombo, 4, 1);
    connect(unitCombo, &QComboBox::currentTextChanged, this,
            [this](const QString& s) { Formula_.Unit = s.toUtf8().toStdString(); });

    auto* graph = new QGroupBox("Graph", this);
    graph->setObjectName("Graph");
    auto* gl = new QVBoxLayout(graph);
    // The widget keeps a reference to Formula_, so every change made through the dialog shows on
    // the next repaint without being copied.
    curveWidget = new FormulaCurveWidget(Formula_, fs, graph);
    gl->addWidget(curveWidget);

    auto* formel = new QGroupBox(Q(Text(text::Formula)), this);
    formel->setObjectName("FormelBox");
    auto* fl = new QHBoxLayout(formel);
    quadraticEdit = MakeEdit(formel, "quadraticEdit", 4, 0.0001);
    linearEdit = MakeEdit(formel, "linearEdit", 4, 0.0001);
    offsetEdit = MakeEdit(formel, "offsetEdit", 4, 0.0001);
    sqrtEdit = MakeEdit(formel, "sqrtEdit", 4, 0.0001);
    auto* lDisplay = new QLabel(Q(Text(text::Display)) + " =", formel);
    lDisplay->setObjectName("LAnzeige");
    fl->addWidget(lDisplay);
    fl->addWidget(quadraticEdit);
    fl->addWidget(new QLabel("x^2 +", formel));
    fl->addWidget(linearEdit);
    fl->addWidget(new QLabel("x +", formel));
    fl->addWidget(offsetEdit);
    fl->addWidget(new QLabel("+", formel));
    fl->addWidget(sqrtEdit);
    fl->addWidget(new QLabel("sqrt(x)", formel));
    for (QDoubleSpinBox* e : {quadraticEdit, linearEdit, offsetEdit, sqrtEdit})
        connect(e, &QDoubleSpinBox::valueChanged, this, [this, e](double v) { CoefficientChanged(e, v); });

    const OkCancelButtons buttons = AddOkCancelButtons(this);
    okButton = buttons.Ok;
    cancelButton = buttons.Cancel;

    auto* top = new QHBoxLayout;
    top->addWidget(examples);
    top->addWidget(graph, 1);
    auto* main = new QVBoxLayout(this);
    main->addLayout(top, 1);
    main->addWidget(formel);
    main->addLayout(buttons.Row);
}

// The controls are filled here and not in the constructor. Outputs are recomputed after the
// coefficients are written, so the example outputs shown always match the formula the dialog opens
// with.
void UnitFormulaDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    PutCoefficients();
    Formula_.ComputeOutputs();
    PutExamples(nullptr);
    {
        // Blocked so that setting the edit text does not run the combo's change handler.
        const QSignalBlocker block(unitCombo);
        unitCombo->setEditText(Q(Formula_.Unit));
    }
    curveWidget->update();
}

// A typed coefficient: the outputs follow from the formula.
void UnitFormulaDialog::CoefficientChanged(QDoubleSpinBox* sender, double value) {
    if (sender == quadraticEdit)
        Formula_.Quadrat = value;
    else if (sender == linearEdit)
        Formula_.Linear = value;
    else if (sender == offsetEdit)
        Formula_.Offset = value;
    else if (sender == sqrtEdit)
        Formula_.Wurzel = value;
    Formula_.ComputeOutputs();
    // No edit is skipped because the sender is a coefficient edit. This call also enables or
    // disables the output edits, since changing the root coefficient to or from zero flips
    // OutputsEnabled.
    PutExamples(nullptr);
    curveWidget->update();
}

// A typed example: the coefficients are fitted (or, with a root term, the outputs computed).
void UnitFormulaDialog::ExampleValueChanged(int tag, double value) {
    Formula_.ExampleChanged(tag, value);
    // Tag 21, for example, gives 21 / 10 = 2 and row 1, so OutputEdits[1]; tag 12 gives
    // InputEdits[2].
    const QDoubleSpinBox* sender = tag / 10 == 1 ? InputEdits[tag % 10] : OutputEdits[tag % 10];
    // Without a root term the coefficients were refitted, so they are written back. With one, the
    // outputs follow the formula and the edit being typed into is left untouched.
    if (Formula_.OutputsEnabled())
        PutCoefficients();
    else
        PutExamples(sender);
    curveWidget->update();
}

void UnitFormulaDialog::PutExamples(const QDoubleSpinBox* except) {
    for (size_t i = 0; i < 3; ++i) {
        if (InputEdits[i] != except) Put(InputEdits[i], Formula_.Examples[i].X);
        if (OutputEdits[i] != except) Put(OutputEdits[i], Formula_.Examples[i].Y);
        OutputEdits[i]->setEnabled(Formula_.OutputsEnabled());
    }
}

void UnitFormulaDialog::PutCoefficients() {
    Put(quadraticEdit, Formula_.Quadrat);
    Put(linearEdit, Formula_.Linear);
    Put(offsetEdit, Formula_.Offset);
    Put(sqrtEdit, Formula_.Wurzel);
}

TChannel* RunUnitFormulaDialog(QWidget* parent, TRecording& rec, const FormatSettings& fs) {
    const TChannel* source = SelectedChannelOf(rec);
    if (!source) return nullptr;
    // Checked before the dialog opens, so a full recording is refused before any editing is done.
    if (!CanAppendChannel(rec)) throw EOperationRefused(TooManyChannelsText());
    UnitFormulaDialog dialog(DefaultFormulaFor(*source), fs, parent);
    if (dialog.exec() != QDialog::Accepted) return nullptr;
    // The channel is added by the recording's selected index. The source pointer only supplied the
    // starting formula.
    return AddFormulaChannel(rec, rec.SelectedChannel, dialog.Formula());
}

} // namespace dz
