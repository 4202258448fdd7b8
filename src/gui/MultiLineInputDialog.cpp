/*
 * The multi-line text dialog: a plain-text editor without line wrap above Cancel, Clear and OK.
 * Button texts come from the language tables on each show, so a language chosen after construction
 * still applies. Clear empties the editor and returns focus to it. The dialog centres itself on
 * its screen rather than on its owner.
 */
#include "gui/MultiLineInputDialog.h"

#include "base/Language.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace dz {

MultiLineInputDialog::MultiLineInputDialog(QWidget* owner) : QDialog(owner) {
    auto* layout = new QVBoxLayout(this);
    textEdit = new QPlainTextEdit(this);
    textEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* panel = new QHBoxLayout;
    okButton = new QPushButton(this);
    clearButton = new QPushButton(this);
    cancelButton = new QPushButton(this);
    okButton->setDefault(true);
    // From the right: OK, empty, cancel.
    panel->addStretch(1);
    panel->addWidget(cancelButton);
    panel->addWidget(clearButton);
    panel->addWidget(okButton);
    layout->addWidget(textEdit, 1);
    layout->addLayout(panel);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // Clearing keeps the dialog open; only OK and Cancel end it.
    connect(clearButton, &QPushButton::clicked, this, &MultiLineInputDialog::ClearText);
    // A plain-text editor: Enter makes a new line, it does not press the default button.
    okButton->setAutoDefault(false);
    cancelButton->setAutoDefault(false);
    clearButton->setAutoDefault(false);
    // A starting size; the minimum still keeps a few lines and the buttons visible.
    resize(509, 311);
    setMinimumSize(320, 180);
}

void MultiLineInputDialog::ClearText() {
    textEdit->clear();
    textEdit->setFocus();
}

void MultiLineInputDialog::showEvent(QShowEvent* event) {
    // Texts are set here, not in the constructor, so each show uses the current language.
    cancelButton->setText(QString::fromStdString(Text(text::Cancel)));
    okButton->setText(QString::fromStdString(Text(text::Ok)));
    clearButton->setText(QString::fromStdString(Text(text::Clear)));
    // Centred on the screen, not on the owner.
    if (QScreen* screen = this->screen()) {
        // The dialog's own size is centred on the available area of its screen.
        QRect r(QPoint(0, 0), size());
        r.moveCenter(screen->availableGeometry().center());
        move(r.topLeft());
    }
    QDialog::showEvent(event);
    // Focus goes to the editor after the base show has run.
    textEdit->setFocus();
}

} // namespace dz
