#include "gui/MultiLineInputDialog.h"

#include "base/Language.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace dz {

MultiLineInputDialog::MultiLineInputDialog(QWidget* owner) : QDialog(owner) {
    auto* layout = new QVBoxLayout(this);
    instructionLabel = new QLabel(this);
    instructionLabel->setWordWrap(true);
    textEdit = new QPlainTextEdit(this);
    textEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    // A tab in a comment would only split the value table's columns; Tab reaches the buttons.
    textEdit->setTabChangesFocus(true);
    instructionLabel->setBuddy(textEdit);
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
    layout->addWidget(instructionLabel);
    layout->addWidget(textEdit, 1);
    layout->addLayout(panel);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(clearButton, &QPushButton::clicked, this, &MultiLineInputDialog::ClearText);
    // A plain-text editor: Enter makes a new line, it does not press the default button.
    okButton->setAutoDefault(false);
    cancelButton->setAutoDefault(false);
    clearButton->setAutoDefault(false);
    textEdit->installEventFilter(this); // Ctrl+Enter, which the editor would take for a line
    resize(509, 311);
    setMinimumSize(320, 180);
}

bool MultiLineInputDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == textEdit && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            key->modifiers().testFlag(Qt::ControlModifier)) {
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void MultiLineInputDialog::ClearText() {
    textEdit->clear();
    textEdit->setFocus();
}

void MultiLineInputDialog::showEvent(QShowEvent* event) {
    cancelButton->setText(QString::fromStdString(Text(text::Cancel)));
    okButton->setText(QString::fromStdString(Text(text::Ok)));
    clearButton->setText(QString::fromStdString(Text(text::Clear)));
    instructionLabel->setText(windowTitle());
    instructionLabel->setVisible(!windowTitle().isEmpty());
    // Centred on the screen, not on the owner.
    if (QScreen* screen = this->screen()) {
        QRect r(QPoint(0, 0), size());
        r.moveCenter(screen->availableGeometry().center());
        move(r.topLeft());
    }
    QDialog::showEvent(event);
    textEdit->setFocus();
}

} // namespace dz
