/*
 * Creates OK and Cancel buttons owned by the dialog, wires OK to accept and Cancel to reject, and
 * returns them with a horizontal row that the caller adds to its layout.
 */
#include "gui/DialogButtons.h"

#include "gui/QtText.h"

#include <QDialog>

namespace dz {

OkCancelButtons AddOkCancelButtons(QDialog* dialog) {
    OkCancelButtons b;
    b.Ok = new QPushButton(T(text::Ok), dialog);
    b.Ok->setObjectName(QStringLiteral("okButton"));
    // As the default button, OK is pressed by Enter in the dialog.
    b.Ok->setDefault(true);
    b.Cancel = new QPushButton(T(text::Cancel), dialog);
    b.Cancel->setObjectName(QStringLiteral("cancelButton"));
    QObject::connect(b.Ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(b.Cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    // The row has no parent; the layout it is added to takes ownership.
    b.Row = new QHBoxLayout;
    b.Row->addStretch();
    b.Row->addWidget(b.Ok);
    b.Row->addWidget(b.Cancel);
    return b;
}

} // namespace dz
