#include "viewer/TimeRangeDialog.h"

#include "base/Language.h"
#include "base/TextHelpers.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dz {

namespace {

QLineEdit* MakeEdit(QGroupBox* group) {
    auto* edit = new QLineEdit(group);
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
    vonGroup = new QGroupBox(QString::fromStdString(text(150)), this);
    vonEdit = MakeEdit(vonGroup);
    bisGroup = new QGroupBox(QString::fromStdString(text(151)), this);
    bisEdit = MakeEdit(bisGroup);
    auto* buttons = new QDialogButtonBox(this);
    BitBtn2 = buttons->addButton(QStringLiteral("&Ok"), QDialogButtonBox::AcceptRole);
    BitBtn1 = buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    BitBtn2->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(vonGroup);
    layout->addWidget(bisGroup);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    SetVon(Now());
    SetBis(Now());
}

void TimeRangeDialog::SetVon(TDateTime t) {
    vonEdit->setText(QString::fromStdString(DateTimeToText(t)));
}
void TimeRangeDialog::SetBis(TDateTime t) {
    bisEdit->setText(QString::fromStdString(DateTimeToText(t)));
}
TDateTime TimeRangeDialog::Von() const {
    return TextToDateTime(vonEdit->displayText().toStdString());
}
TDateTime TimeRangeDialog::Bis() const {
    return TextToDateTime(bisEdit->displayText().toStdString());
}

} // namespace dz
