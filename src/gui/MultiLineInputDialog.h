#pragma once
// The multi-line input dialog: the caller fills textEdit and the caption, shows it modally and reads
// textEdit when the result is QDialog::Accepted.
#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace dz {

class MultiLineInputDialog : public QDialog {
    Q_OBJECT
public:
    explicit MultiLineInputDialog(QWidget* owner = nullptr);

    QPlainTextEdit* textEdit = nullptr;
    QPushButton* okButton = nullptr;     // OK, default
    QPushButton* clearButton = nullptr;  // empties textEdit
    QPushButton* cancelButton = nullptr; // cancel

    void ClearText();

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace dz
