#include "gui/InputDialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dz {

InputDialog::InputDialog(QWidget* owner) : QDialog(owner) {
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(this);
    Label1->setWordWrap(true);
    Edit1 = new QLineEdit(this);
    Label1->setBuddy(Edit1);
    auto* buttons = new QDialogButtonBox(this);
    BitBtn2 = buttons->addButton(QStringLiteral("&Ok"), QDialogButtonBox::AcceptRole);
    BitBtn1 = buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    BitBtn2->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(Label1);
    layout->addWidget(Edit1);
    layout->addStretch(1);
    layout->addWidget(buttons);
    // Wide enough for a channel name or a comment without scrolling at once.
    setMinimumWidth(360);
}

void InputDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Edit1->setFocus();
    Edit1->selectAll();
}

bool InputText(const QString& caption, const QString& prompt, QString& value, QWidget* owner) {
    InputDialog form(owner ? owner : QApplication::activeWindow());
    form.setWindowTitle(caption);
    form.Label1->setText(prompt);
    form.Edit1->setText(value);
    form.adjustSize();
    if (form.exec() != QDialog::Accepted) return false;
    value = form.Edit1->text();
    return true;
}

bool InputText(const std::string& caption, const std::string& prompt, std::string& value, QWidget* owner) {
    QString v = QString::fromStdString(value);
    if (!InputText(QString::fromStdString(caption), QString::fromStdString(prompt), v, owner)) return false;
    value = v.toStdString();
    return true;
}

} // namespace dz
