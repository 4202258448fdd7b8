#pragma once
// The multi-line input dialog: the caller fills Memo and the caption, shows it modally and reads
// Memo when the result is QDialog::Accepted.
#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace dz {

class MultiLineInputDialog : public QDialog {
    Q_OBJECT
public:
    explicit MultiLineInputDialog(QWidget* owner = nullptr);

    QPlainTextEdit* Memo = nullptr;
    QPushButton* BitBtn2 = nullptr; // OK, default
    QPushButton* BitBtn3 = nullptr; // empties Memo
    QPushButton* BitBtn1 = nullptr; // cancel

    void BitBtn3Click();

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace dz
