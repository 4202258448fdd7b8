#pragma once
// The one-line input dialog and InputText, which shows it.
#include <QDialog>
#include <QString>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace dz {

class InputDialog : public QDialog {
    Q_OBJECT
public:
    explicit InputDialog(QWidget* owner = nullptr);

    QLabel* promptLabel = nullptr;       // the prompt
    QLineEdit* valueEdit = nullptr;     // the value; whole text selected on entry
    QPushButton* okButton = nullptr; // default
    QPushButton* cancelButton = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

// Shows the dialog modally with caption, prompt and value. On OK value becomes the edited text
// and the result is true; otherwise value is left as it was. The owner (default: the active
// window) is the window the dialog is centred on.
bool InputText(const QString& caption, const QString& prompt, QString& value, QWidget* owner = nullptr);
bool InputText(const std::string& caption, const std::string& prompt, std::string& value,
               QWidget* owner = nullptr);

} // namespace dz
