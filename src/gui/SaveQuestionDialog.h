#pragma once
// The question about unsaved changes, and AskSave, which asks it.
#include <QDialog>

class QLabel;
class QPushButton;

namespace dz {

// Modal results of the question (the toolkit's mrYes, mrNo, CancelAnswer).
constexpr int SaveAnswer = 6;
constexpr int DontSaveAnswer = 7;
constexpr int CancelAnswer = 2;

class SaveQuestionDialog : public QDialog {
    Q_OBJECT
public:
    explicit SaveQuestionDialog(QWidget* owner = nullptr);

    QLabel* messageLabel = nullptr;
    QPushButton* saveButton = nullptr;     // 6
    QPushButton* dontSaveButton = nullptr; // 7
    QPushButton* cancelButton = nullptr;   // 2, also Escape and the window's close button

    void reject() override;
};

// Shows SaveQuestionDialog modally on owner: 6 save, 7 do not save, 2 cancel (also when the window is
// closed by other means).
int AskSave(QWidget* owner);

} // namespace dz
