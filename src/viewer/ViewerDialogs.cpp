/*
 * Thin wrappers through which the viewer uses the shared save question, text input and progress
 * window. ViewerProgress owns its ProgressWindow, shows it at 0 when constructed, and deletes it
 * when destroyed.
 */
#include "viewer/ViewerDialogs.h"

#include "gui/InputDialog.h"
#include "gui/ProgressWindow.h"
#include "gui/SaveQuestionDialog.h"

#include <QGroupBox>

namespace dz {

int AskSaveQuestion(QWidget* owner) { return AskSave(owner); }

bool AskInputText(QWidget* owner, const QString& caption, const QString& prompt, QString& value) {
    return InputText(caption, prompt, value, owner);
}

ViewerProgress::ViewerProgress(QWidget* owner, const QString& caption, const QString& group)
    : form_(std::make_unique<ProgressWindow>(owner)) {
    form_->setWindowTitle(caption);
    form_->groupBox->setTitle(group);
    form_->Update(0);
    form_->show();
}

// The destructor is defined here, where ProgressWindow is a complete type, as unique_ptr requires
// for a type the header only declares.
ViewerProgress::~ViewerProgress() = default;

void ViewerProgress::Update(double fraction) { form_->Update(fraction); }

} // namespace dz
