/*
 * A non-modal tool window: a grid of four caption and value label pairs, with a progress bar
 * across the whole width below them. Update passes the fraction done and the current Clock() time
 * to the ProgressEstimate member, which keeps its state between calls. It copies the estimate's
 * texts into the value labels only once an estimate exists, moves the bar, and then lets Qt handle
 * pending events. Any exception from that work ends up in the window title.
 */
#include "gui/ProgressWindow.h"

#include "base/Language.h"
#include "gui/GuiSupport.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <exception>

namespace dz {

namespace {
// Right-aligned and dimmed with the placeholder-text palette role, so the captions stand back from
// the values; the text comes from the language table entry `row`.
QLabel* Caption(int row, QWidget* parent) {
    auto* l = new QLabel(QString::fromStdString(text(row)), parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setForegroundRole(QPalette::PlaceholderText);
    return l;
}

// The minimum width is measured from a long sample time text in the parent's font, so columns do
// not jump as the times change length.
QLabel* Value(QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setMinimumWidth(parent->fontMetrics().horizontalAdvance(QStringLiteral("00 Minuten 00,0 Sekunden")));
    return l;
}
} // namespace

ProgressWindow::ProgressWindow(QWidget* owner) : QDialog(owner) {
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    groupBox = new QGroupBox(this);
    auto* grid = new QGridLayout(groupBox);
    elapsedCaption = Caption(50, groupBox);
    elapsedLabel = Value(groupBox);
    remainingCaption = Caption(51, groupBox);
    remainingLabel = Value(groupBox);
    totalCaption = Caption(52, groupBox);
    totalLabel = Value(groupBox);
    finishCaption = Caption(53, groupBox);
    finishLabel = Value(groupBox);
    grid->addWidget(elapsedCaption, 0, 0);
    grid->addWidget(elapsedLabel, 0, 1);
    grid->addWidget(remainingCaption, 0, 2);
    grid->addWidget(remainingLabel, 0, 3);
    grid->addWidget(totalCaption, 1, 0);
    grid->addWidget(totalLabel, 1, 1);
    grid->addWidget(finishCaption, 1, 2);
    grid->addWidget(finishLabel, 1, 3);
    // Only the value columns stretch, so extra width goes to the values while the captions keep
    // their natural size.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    progressBar = new QProgressBar(groupBox);
    // QProgressBar ignores a value outside this range, so a Position past ProgressBarMax leaves
    // the bar where it was.
    progressBar->setRange(0, ProgressBarMax);
    progressBar->setTextVisible(false);
    grid->addWidget(progressBar, 2, 0, 1, 4);
    layout->addWidget(groupBox);
    // The starting width is fixed and the height comes from the size hint, so all three rows fit.
    resize(586, sizeHint().height());
    setMinimumWidth(420);
}

void ProgressWindow::Update(double Fraction) {
    try {
        const ProgressTexts t = estimate_.Update(Fraction, Clock(), AppFormatSettings());
        // Until an estimate exists, the labels keep their previous text (empty at the start) while
        // the bar still moves.
        if (t.HasEstimate) {
            remainingLabel->setText(QString::fromStdString(t.Remaining));
            elapsedLabel->setText(QString::fromStdString(t.Elapsed));
            totalLabel->setText(QString::fromStdString(t.Total));
            finishLabel->setText(QString::fromStdString(t.Finish));
        }
        progressBar->setValue(t.Position);
        // This lets the window repaint during long work on the GUI thread. Other queued events,
        // including a close, run inside this call.
        QApplication::processEvents();
    } catch (const std::exception& e) {
        // The error is not rethrown, so the caller's load or save carries on.
        setWindowTitle(QString::fromUtf8(e.what()));
    }
}

} // namespace dz
