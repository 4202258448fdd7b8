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
    Memo = new QPlainTextEdit(this);
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* panel = new QHBoxLayout;
    BitBtn2 = new QPushButton(this);
    BitBtn3 = new QPushButton(this);
    BitBtn1 = new QPushButton(this);
    BitBtn2->setDefault(true);
    // From the right: OK, empty, cancel.
    panel->addStretch(1);
    panel->addWidget(BitBtn1);
    panel->addWidget(BitBtn3);
    panel->addWidget(BitBtn2);
    layout->addWidget(Memo, 1);
    layout->addLayout(panel);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtn3, &QPushButton::clicked, this, &MultiLineInputDialog::BitBtn3Click);
    // A plain-text editor: Enter makes a new line, it does not press the default button.
    BitBtn2->setAutoDefault(false);
    BitBtn1->setAutoDefault(false);
    BitBtn3->setAutoDefault(false);
    resize(509, 311);
    setMinimumSize(320, 180);
}

void MultiLineInputDialog::BitBtn3Click() {
    Memo->clear();
    Memo->setFocus();
}

void MultiLineInputDialog::showEvent(QShowEvent* event) {
    BitBtn1->setText(QString::fromStdString(text(84)));
    BitBtn2->setText(QString::fromStdString(text(83)));
    BitBtn3->setText(QString::fromStdString(text(296)));
    // Centred on the screen, not on the owner.
    if (QScreen* screen = this->screen()) {
        QRect r(QPoint(0, 0), size());
        r.moveCenter(screen->availableGeometry().center());
        move(r.topLeft());
    }
    QDialog::showEvent(event);
    Memo->setFocus();
}

} // namespace dz
