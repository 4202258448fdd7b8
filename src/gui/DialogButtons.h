#pragma once
// The OK and Cancel buttons at the foot of a dialog.
#include <QHBoxLayout>
#include <QPushButton>

class QDialog;

namespace dz {

struct OkCancelButtons {
    QPushButton* Ok = nullptr;
    QPushButton* Cancel = nullptr;
    QHBoxLayout* Row = nullptr; // stretch, OK, Cancel: for the caller's layout
};

// OK (the default button, accepts) and Cancel (rejects), in the program's language.
OkCancelButtons AddOkCancelButtons(QDialog* dialog);

} // namespace dz
