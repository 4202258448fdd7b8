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
QLabel* Caption(text::Id caption, QWidget* parent) {
    auto* l = new QLabel(QString::fromStdString(Text(caption)), parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setForegroundRole(QPalette::PlaceholderText);
    return l;
}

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
    Cschon = Caption(text::Already, groupBox);
    Lschon = Value(groupBox);
    Cnoch = Caption(text::Still, groupBox);
    Lnoch = Value(groupBox);
    CGesamt = Caption(text::TotalProgress, groupBox);
    Lges = Value(groupBox);
    Cfertigum = Caption(text::CompletedAt, groupBox);
    Lfertig = Value(groupBox);
    grid->addWidget(Cschon, 0, 0);
    grid->addWidget(Lschon, 0, 1);
    grid->addWidget(Cnoch, 0, 2);
    grid->addWidget(Lnoch, 0, 3);
    grid->addWidget(CGesamt, 1, 0);
    grid->addWidget(Lges, 1, 1);
    grid->addWidget(Cfertigum, 1, 2);
    grid->addWidget(Lfertig, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    progressBar = new QProgressBar(groupBox);
    progressBar->setRange(0, ProgressBarMax);
    progressBar->setTextVisible(false);
    grid->addWidget(progressBar, 2, 0, 1, 4);
    layout->addWidget(groupBox);
    resize(586, sizeHint().height());
    setMinimumWidth(420);
}

void ProgressWindow::Update(double Fraction) {
    try {
        const ProgressTexts t = estimate_.Update(Fraction, Clock(), AppFormatSettings());
        if (t.HasEstimate) {
            Lnoch->setText(QString::fromStdString(t.Remaining));
            Lschon->setText(QString::fromStdString(t.Elapsed));
            Lges->setText(QString::fromStdString(t.Total));
            Lfertig->setText(QString::fromStdString(t.Finish));
        }
        progressBar->setValue(t.Position);
        QApplication::processEvents();
    } catch (const std::exception& e) {
        setWindowTitle(QString::fromUtf8(e.what()));
    }
}

} // namespace dz
