/*
 * Tests for the analysis dialogs: the HF unit dialog, the edge criterion dialog, the unit formula
 * dialog and the painting of its curve. Most tests queue a handler with WhenShown, then call a Run
 * function whose modal exec() blocks; the handler presses buttons or edits fields inside the open
 * dialog and closes it. Run functions that change the recording return an edit object, or null
 * when cancelled, and the tests pass it to an EditHistory to check that it can be done and undone.
 * The curve painting is checked pixel by pixel on an image.
 */
#include "AnalysisFixtures.h"
#include "analysis/EdgeCriteriaDialog.h"
#include "analysis/FormulaPaint.h"
#include "analysis/HFUnitDialog.h"
#include "analysis/Stats.h"
#include "analysis/UnitFormulaDialog.h"
#include "base/Errors.h"
#include "base/Language.h"
#include "support/LanguageScope.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace dz;
using namespace dz::testing;

namespace {

// Runs `inside` once the next modal dialog is up (the dialog's exec() blocks the test).
template <class D> void WhenShown(std::function<void(D&)> inside) {
    // A zero timer fires only once the event loop runs, which is inside the dialog's exec(); a
    // failed ASSERT here leaves just this lambda.
    QTimer::singleShot(0, [inside] {
        auto* d = qobject_cast<D*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        inside(*d);
    });
}

} // namespace

TEST(HfUnitDialog, ListsAndFactor) {
    const test::LanguageScope language(LangEnglish);
    HFUnitDialog d(FormatSettings::English());
    // The window title keeps this text in English too.
    EXPECT_EQ(d.windowTitle(), "HFEinheitF");
    ASSERT_EQ(d.rangeCombo->count(), 7);
    EXPECT_EQ(d.rangeCombo->currentIndex(), 1);
    EXPECT_EQ(d.rangeCombo->currentText(), QString::fromUtf8("HF 20.00 µW/m²"));
    EXPECT_EQ(d.outputCombo->currentText(), "2 V");
    EXPECT_EQ(d.rangeLabel->text(), "Selected unit on the HF-Analyser measurement range");
    // The default range 1 at output 0 gives 0.01, the same factor HfFactor(1, 0) returns; range 3
    // at output 1 gives 2.0.
    EXPECT_DOUBLE_EQ(d.HfFactor(), 0.01);
    d.rangeCombo->setCurrentIndex(3);
    d.outputCombo->setCurrentIndex(1);
    EXPECT_DOUBLE_EQ(d.HfFactor(), 2.0);
}

TEST(HfUnitDialog, RunCreatesTheChannelOnlyOnOK) {
    TRecording rec = MakeRecording(2);
    AddChannel(rec, "U", 'U', {500, -2000});
    rec.SelectedChannel = 0;

    WhenShown<HFUnitDialog>([](HFUnitDialog& d) { QTest::mouseClick(d.cancelButton, Qt::LeftButton); });
    // Cancel gives null and leaves the single channel alone.
    EXPECT_EQ(RunHfConversion(nullptr, rec, FormatSettings::English()), nullptr);
    EXPECT_EQ(rec.ChannelCount(), 1);
    EditHistory history(rec);

    WhenShown<HFUnitDialog>([](HFUnitDialog& d) {
        d.rangeCombo->setCurrentIndex(2); // 200 uW/m^2 at 2 V: 0.1 per mV
        QTest::mouseClick(d.okButton, Qt::LeftButton);
    });
    ASSERT_TRUE(history.Do(RunHfConversion(nullptr, rec, FormatSettings::English())));
    ASSERT_EQ(rec.ChannelCount(), 2);
    const TChannel* hf = rec.Channels[1].get();
    // Range 2 at 2 V gives 0.1 per mV, so 500 becomes 50 and -2000 becomes 200 by magnitude.
    EXPECT_EQ(hf->Values, (SampleArray<float>{50, 200}));
    EXPECT_EQ(hf->UnitCode, 'P');
}

TEST(HfUnitDialog, FullRecordingRefusedBeforeTheDialog) {
    TRecording rec = MakeRecording(1);
    for (int i = 0; i < MaxChannels; ++i) AddChannel(rec, "U", 'U', {1});
    rec.SelectedChannel = 0;
    // No handler is queued, so both calls must throw before a dialog opens; an open modal dialog
    // would block the test.
    EXPECT_THROW(RunHfConversion(nullptr, rec, FormatSettings::English()), EOperationRefused);
    EXPECT_THROW(RunUnitFormulaDialog(nullptr, rec, FormatSettings::English()), EOperationRefused);
}

// A fixture with two channels and statistics over 4 columns; Run opens the edge criterion dialog
// for channel A, and the callback counts repaints and recomputes the statistics as the viewer
// would.
class EdgeCriteriaDialogRun : public ::testing::Test {
protected:
    // The language scope is a member, so English is set before SetUp runs and stays for the whole
    // test.
    test::LanguageScope english{LangEnglish};
    void SetUp() override {
        rec = MakeRecording(5);
        AddChannel(rec, "A", 'E', {0, 10, 0, 10, 10});
        AddChannel(rec, "B", 'E', {0, 1, 2, 3, 4});
        rec.SelectedChannel = 0;
        makestats(rec, true, 4);
        // A criterion of 0 from a loaded file: the dialog proposes mean + standard deviation.
        rec.Channels[0]->StatParams.KritArt = kritThreshold;
        rec.Channels[0]->StatParams.KritWert = 0;
        // B's parameters, kept to check that a change for channel A alone leaves B untouched.
        kept = rec.Channels[1]->StatParams;
    }
    void Run() {
        session = RunEdgeCriteriaDialog(nullptr, rec, [this] {
            ++repaints;
            makestats(rec, true, 4);
        });
    }
    std::unique_ptr<RecordingEdit> session;
    TRecording rec;
    TChannelStatParams kept;
    int repaints = 0;
};

TEST_F(EdgeCriteriaDialogRun, ChangesApplyAtOnceAndOKKeepsThem) {
    // A is 0, 10, 0, 10, 10: the mean is 6 and the population standard deviation is the root of
    // 24, about 4.899, so the proposal rounds to 10.9.
    const double proposed = 6.0 + 4.9; // mean 6, standard deviation 4.899 -> one decimal
    WhenShown<EdgeCriteriaDialog>([&](EdgeCriteriaDialog& d) {
        EXPECT_EQ(d.windowTitle(), "A");
        EXPECT_DOUBLE_EQ(d.valueEdit->value(), proposed);
        EXPECT_EQ(d.unitLabel->text(), "V/m");
        // Opening already writes the proposal into the channel and marks the recording Modified.
        EXPECT_DOUBLE_EQ(rec.Channels[0]->StatParams.KritWert, proposed);
        EXPECT_TRUE(rec.Modified);

        d.kindButtons->button(kritAbsoluteRise)->click();
        EXPECT_EQ(rec.Channels[0]->StatParams.KritArt, kritAbsoluteRise);
        // Switching to absolute rise proposes the standard deviation, 4.9.
        EXPECT_DOUBLE_EQ(d.valueEdit->value(), 4.9);
        d.valueEdit->selectAll();
        // Typed digit by digit, applied at every key; the text being typed stays as it is.
        QTest::keyClicks(d.valueEdit, "5" + d.valueEdit->locale().decimalPoint() + "5");
        EXPECT_EQ(d.valueEdit->text(), "5" + d.valueEdit->locale().decimalPoint() + "5");
        EXPECT_DOUBLE_EQ(rec.Channels[0]->StatParams.KritWert, 5.5);
        // With 5.5 as an absolute rise, A's four columns mark the jumps 0 to 10 in columns 1 and
        // 3.
        EXPECT_EQ(rec.Channels[0]->Stats.EdgeMarks, (std::vector<uint8_t>{0, 1, 0, 1}));
        EXPECT_EQ(rec.Channels[1]->StatParams, kept); // only the dialog's channel
        QTest::mouseClick(d.okButton, Qt::LeftButton);
    });
    const TChannelStatParams opened = rec.Channels[0]->StatParams;
    Run();
    EXPECT_EQ(rec.Channels[0]->StatParams.KritArt, kritAbsoluteRise);
    EXPECT_DOUBLE_EQ(rec.Channels[0]->StatParams.KritWert, 5.5);
    // The opening, the kind change and the keys each apply and repaint, so there are more than
    // three repaints.
    EXPECT_GT(repaints, 3);
    // The whole session is one edit: undone, the criterion is the one the dialog opened with.
    EditHistory history(rec);
    // The session returned by Run is one edit; undoing it restores the parameters present before
    // Run, taken as "opened" above.
    ASSERT_TRUE(history.Do(std::move(session)));
    EXPECT_EQ(history.NextUndo()->Name(), "set edge criterion");
    history.Undo();
    EXPECT_EQ(rec.Channels[0]->StatParams.KritArt, opened.KritArt);
    EXPECT_EQ(rec.Channels[0]->StatParams.KritWert, opened.KritWert);
    EXPECT_EQ(rec.Channels[1]->StatParams, kept);
}

TEST_F(EdgeCriteriaDialogRun, AllChannelsAndCancelRestores) {
    const TChannelStatParams keptA = rec.Channels[0]->StatParams;
    WhenShown<EdgeCriteriaDialog>([&](EdgeCriteriaDialog& d) {
        // With all channels checked, a kind change applies to B as well, and relative rise
        // proposes 2.0 with no unit.
        d.allChannelsBox->setChecked(true);
        d.kindButtons->button(kritRelativeRise)->click();
        EXPECT_EQ(d.unitLabel->text(), "");
        EXPECT_EQ(rec.Channels[1]->StatParams.KritArt, kritRelativeRise);
        EXPECT_DOUBLE_EQ(rec.Channels[1]->StatParams.KritWert, 2.0);
        d.defaultButton->click();
        QTest::mouseClick(d.cancelButton, Qt::LeftButton);
    });
    Run();
    // Cancel gives every applied change back, including the default button's, so both channels
    // return to their kept parameters and Modified to false.
    EXPECT_EQ(rec.Channels[0]->StatParams, keptA);
    EXPECT_EQ(rec.Channels[1]->StatParams, kept);
    EXPECT_FALSE(rec.Modified); // applied while open, given back on cancel
    EXPECT_EQ(session, nullptr);
}

TEST(EdgeCriteriaDialogNoSelection, DoesNothing) {
    TRecording rec = MakeRecording(2);
    AddChannel(rec, "A", 'E', {0, 1});
    int repaints = 0;
    // No channel is selected and no handler is queued, so the call has to return without opening a
    // dialog or calling the repaint callback.
    RunEdgeCriteriaDialog(nullptr, rec, [&] { ++repaints; });
    EXPECT_EQ(repaints, 0);
    EXPECT_FALSE(rec.Modified);
}

TEST(UnitFormulaDialog, ExamplesAndCoefficientsFollowEachOther) {
    const test::LanguageScope language(LangEnglish);
    UnitFormulaDialog d(UnitFormula{}, FormatSettings::English());
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    // The default formula's example row 1 shows output 5 and can be edited as long as there is no
    // root term.
    EXPECT_DOUBLE_EQ(d.OutputEdits[1]->value(), 5.0);
    EXPECT_TRUE(d.OutputEdits[1]->isEnabled());

    // Typed outputs give the fitted coefficients: (0,1), (1,3), (2,7) -> x^2 + x + 1.
    d.InputEdits[1]->setValue(1);
    // Three points fit a quadratic: 1 at 0 gives offset 1, 3 at 1 gives linear + quadratic = 2,
    // and 7 at 2 gives quadratic 1 and linear 1.
    d.InputEdits[2]->setValue(2);
    d.OutputEdits[0]->setValue(1);
    d.OutputEdits[1]->setValue(3);
    d.OutputEdits[2]->setValue(7);
    EXPECT_NEAR(d.Formula().Quadrat, 1, 1e-9);
    EXPECT_NEAR(d.quadraticEdit->value(), 1, 1e-9);
    EXPECT_NEAR(d.linearEdit->value(), 1, 1e-9);
    EXPECT_NEAR(d.offsetEdit->value(), 1, 1e-9);
    EXPECT_DOUBLE_EQ(d.OutputEdits[2]->value(), 7.0); // the typed entry stands

    // A second input equal to the first: degenerate, nothing moves.
    d.InputEdits[1]->setValue(0);
    // Two inputs at 0 cannot be fitted, so the coefficients stay as they were.
    EXPECT_NEAR(d.Formula().Quadrat, 1, 1e-9);

    // A root term: outputs are computed and locked; a changed input recomputes its output.
    d.sqrtEdit->setValue(1);
    EXPECT_FALSE(d.OutputEdits[0]->isEnabled());
    d.InputEdits[1]->setValue(4);
    // With a root coefficient of 1, input 4 gives 16 + 4 + 1 + 2 and input 9 gives 81 + 9 + 1 + 3;
    // outputs are then computed and locked, and the fit stays.
    EXPECT_NEAR(d.OutputEdits[1]->value(), 16 + 4 + 1 + 2, 1e-9);
    d.InputEdits[1]->setValue(9);
    EXPECT_NEAR(d.OutputEdits[1]->value(), 81 + 9 + 1 + 3, 1e-9);
    EXPECT_NEAR(d.Formula().Quadrat, 1, 1e-9);
    d.sqrtEdit->setValue(0);
    EXPECT_TRUE(d.OutputEdits[0]->isEnabled());

    // The unit is free text typed into the combo box.
    d.unitCombo->setEditText("kA/m");
    EXPECT_EQ(d.Formula().Unit, "kA/m");
}

TEST(UnitFormulaDialog, RunAddsTheDerivedChannel) {
    TRecording rec = MakeRecording(3);
    AddChannel(rec, "HF", 'P', {0, 100, 4});
    rec.SelectedChannel = 0;
    makestats(rec, true, 2);
    WhenShown<UnitFormulaDialog>([](UnitFormulaDialog& d) {
        // For a 'P' channel the dialog proposes mV/m with root coefficient 19.4164; at the example
        // input 100 the locked output is 194.16.
        EXPECT_EQ(d.unitCombo->currentText(), "mV/m");
        EXPECT_DOUBLE_EQ(d.sqrtEdit->value(), 19.4164);
        EXPECT_DOUBLE_EQ(d.InputEdits[2]->value(), 100.0);
        EXPECT_FALSE(d.OutputEdits[2]->isEnabled());
        EXPECT_NEAR(d.OutputEdits[2]->value(), 194.16, 1e-9);
        QTest::mouseClick(d.okButton, Qt::LeftButton);
    });
    EditHistory history(rec);
    ASSERT_TRUE(history.Do(RunUnitFormulaDialog(nullptr, rec, FormatSettings::English())));
    ASSERT_EQ(rec.ChannelCount(), 2);
    const TChannel* k = rec.Channels[1].get();
    EXPECT_EQ(k->Name, "HF in mV/m");
    EXPECT_EQ(k->UnitCode, 'D');
    // The new channel applies the root term to each sample, so 4 becomes 19.4164 times 2.
    EXPECT_FLOAT_EQ(k->Values[2], float(19.4164 * 2));

    WhenShown<UnitFormulaDialog>(
        [](UnitFormulaDialog& d) { QTest::mouseClick(d.cancelButton, Qt::LeftButton); });
    // Cancel gives null and leaves the two channels.
    EXPECT_EQ(RunUnitFormulaDialog(nullptr, rec, FormatSettings::English()), nullptr);
    EXPECT_EQ(rec.ChannelCount(), 2);
}

TEST(FormulaPaint, CurveAndGuides) {
    QImage img(390, 290, QImage::Format_RGB32);
    img.fill(Qt::lightGray);
    {
        QPainter p(&img);
        paintFormulaCurve(p, img.rect(), UnitFormula{}, FormatSettings::English());
    }
    // y = x from (50, 250) to (350, 50): x = 1.667 at column 100.
    EXPECT_EQ(img.pixelColor(100, 217), QColor(Qt::black));
    EXPECT_EQ(img.pixelColor(300, 83), QColor(Qt::black));
    EXPECT_EQ(img.pixelColor(100, 100), QColor(Qt::white));   // inside the frame
    EXPECT_EQ(img.pixelColor(20, 20), QColor(Qt::lightGray)); // outside
    // A dotted guide only partly covers the 80 rows checked, so the count of grey pixels has to
    // lie between a solid line and none.
    int grey = 0;
    for (int y = 160; y < 240; ++y) grey += img.pixelColor(200, y) == QColor(0x88, 0x88, 0x88);
    EXPECT_GT(grey, 20); // the dotted guide down to the x axis
    EXPECT_LT(grey, 80);
}
