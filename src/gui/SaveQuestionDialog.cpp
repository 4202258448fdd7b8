/*
 * Builds a dialog with a wrapped message and three buttons. Each button ends the dialog with its
 * own answer code. reject is overridden so that Escape and the window's close button also end it
 * with CancelAnswer. AskSave shows the dialog modally over the given window, or over the active
 * one, and reports any result other than the three codes as CancelAnswer.
 */
#include "gui/SaveQuestionDialog.h"

#include "base/Language.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace dz {

SaveQuestionDialog::SaveQuestionDialog(QWidget* owner) : QDialog(owner) {
    setWindowTitle(QStringLiteral("safeform"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    messageLabel = new QLabel(QString::fromStdString(Text(text::SaveChangesQuestion)), this);
    messageLabel->setAlignment(Qt::AlignCenter);
    messageLabel->setWordWrap(true);
    saveButton = new QPushButton(QString::fromStdString(Text(text::SaveButton)), this);
    dontSaveButton = new QPushButton(QString::fromStdString(Text(text::DoNotSave)), this);
    cancelButton = new QPushButton(QString::fromStdString(Text(text::CancelSave)), this);
    saveButton->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    dontSaveButton->setIcon(style()->standardIcon(QStyle::SP_DialogDiscardButton));
    cancelButton->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    auto* panel = new QHBoxLayout;
    panel->addWidget(saveButton);
    panel->addWidget(dontSaveButton);
    // The stretch pushes Cancel to the right, apart from the two buttons that close the question.
    panel->addStretch(1);
    panel->addWidget(cancelButton);
    layout->addWidget(messageLabel, 1);
    layout->addLayout(panel);
    connect(saveButton, &QPushButton::clicked, this, [this] { done(SaveAnswer); });
    connect(dontSaveButton, &QPushButton::clicked, this, [this] { done(DontSaveAnswer); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { done(CancelAnswer); });
    saveButton->setFocus();
    setMinimumWidth(380);
}

void SaveQuestionDialog::reject() {
    // The base QDialog::reject would end the dialog with Rejected, which is not one of the three
    // codes; going through done keeps the result at CancelAnswer.
    done(CancelAnswer);
}

int AskSave(QWidget* owner) {
    // With a null owner and no active window, the dialog becomes a top-level window.
    SaveQuestionDialog form(owner ? owner : QApplication::activeWindow());
    form.adjustSize();
    const int result = form.exec();
    // This guarantees callers only ever see SaveAnswer, DontSaveAnswer or CancelAnswer.
    return result == SaveAnswer || result == DontSaveAnswer ? result : CancelAnswer;
}

} // namespace dz
