/*
 * Builds two masked fields in group boxes plus OK and Cancel, both fields starting at the current
 * time. SetFrom and SetTo write the text form of a date-time. From and To parse the displayed text
 * back.
 */
#include "viewer/TimeRangeDialog.h"

#include "base/Language.h"
#include "base/TextHelpers.h"
#include "gui/DialogButtons.h"

#include <QFontDatabase>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dz {

namespace {

QLineEdit* MakeEdit(QGroupBox* group) {
    auto* edit = new QLineEdit(group);
    // Each 0 allows one digit in the date-time shape; unfilled positions show '_'. The fixed font
    // keeps the columns aligned.
    edit->setInputMask(QStringLiteral("0000-00-00 00:00:00;_"));
    edit->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    edit->setMinimumWidth(200);
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(edit);
    return edit;
}

} // namespace

TimeRangeDialog::TimeRangeDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Zeitraum"));
    fromGroup = new QGroupBox(QString::fromStdString(Text(text::From)), this);
    fromEdit = MakeEdit(fromGroup);
    toGroup = new QGroupBox(QString::fromStdString(Text(text::To)), this);
    toEdit = MakeEdit(toGroup);
    const OkCancelButtons buttons = AddOkCancelButtons(this);
    okButton = buttons.Ok;
    cancelButton = buttons.Cancel;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fromGroup);
    layout->addWidget(toGroup);
    layout->addLayout(buttons.Row);
    // The dialog takes its layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    SetFrom(Now());
    SetTo(Now());
}

void TimeRangeDialog::SetFrom(TDateTime t) {
    fromEdit->setText(QString::fromStdString(DateTimeToText(t)));
}
void TimeRangeDialog::SetTo(TDateTime t) {
    toEdit->setText(QString::fromStdString(DateTimeToText(t)));
}
TDateTime TimeRangeDialog::From() const {
    // displayText keeps the '_' of unfilled positions, so a partly filled field reaches
    // TextToDateTime with them.
    return TextToDateTime(fromEdit->displayText().toStdString());
}
TDateTime TimeRangeDialog::To() const {
    return TextToDateTime(toEdit->displayText().toStdString());
}

} // namespace dz
