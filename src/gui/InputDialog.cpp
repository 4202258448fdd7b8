/*
 * The one-line input dialog: a prompt, a line edit as its buddy, and the shared OK/Cancel row.
 * InputText fills it, runs it modally and copies the edited text back only on OK; the std::string
 * overload goes through the QString one.
 */
#include "gui/InputDialog.h"

#include "gui/DialogButtons.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dz {

InputDialog::InputDialog(QWidget* owner) : QDialog(owner) {
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    promptLabel = new QLabel(this);
    promptLabel->setWordWrap(true);
    valueEdit = new QLineEdit(this);
    promptLabel->setBuddy(valueEdit);
    const OkCancelButtons buttons = AddOkCancelButtons(this);
    okButton = buttons.Ok;
    cancelButton = buttons.Cancel;
    layout->addWidget(promptLabel);
    layout->addWidget(valueEdit);
    layout->addStretch(1);
    layout->addLayout(buttons.Row);
    // Wide enough for a channel name or a comment without scrolling at once.
    setMinimumWidth(360);
}

// Focus and selection come after the base show, so typing replaces the whole value at once.
void InputDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    valueEdit->setFocus();
    valueEdit->selectAll();
}

bool InputText(const QString& caption, const QString& prompt, QString& value, QWidget* owner) {
    // Without an owner, the active window is the one the dialog centres on.
    InputDialog form(owner ? owner : QApplication::activeWindow());
    form.setWindowTitle(caption);
    form.promptLabel->setText(prompt);
    form.valueEdit->setText(value);
    // adjustSize lets the wrapped prompt take its height before exec.
    form.adjustSize();
    if (form.exec() != QDialog::Accepted) return false;
    value = form.valueEdit->text();
    return true;
}

bool InputText(const std::string& caption, const std::string& prompt, std::string& value, QWidget* owner) {
    // The strings go to QString and back as UTF-8; on cancel, value stays as it was.
    QString v = QString::fromStdString(value);
    if (!InputText(QString::fromStdString(caption), QString::fromStdString(prompt), v, owner)) return false;
    value = v.toStdString();
    return true;
}

} // namespace dz
