#pragma once
// The multi-line input dialog: the caller fills textEdit and the caption, shows it modally and reads
// textEdit when the result is QDialog::Accepted. The caption is the instruction, shown above the
// text as well. Enter makes a new line, Tab moves on to the buttons, Ctrl+Enter confirms.
#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace dz {

class MultiLineInputDialog : public QDialog {
    Q_OBJECT
public:
    explicit MultiLineInputDialog(QWidget* owner = nullptr);

    QLabel* instructionLabel = nullptr; // the caption, inside the dialog
    QPlainTextEdit* textEdit = nullptr;
    QPushButton* okButton = nullptr;     // OK, default
    QPushButton* clearButton = nullptr;  // empties textEdit
    QPushButton* cancelButton = nullptr; // cancel

    void ClearText();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace dz
