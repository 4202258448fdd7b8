/*
 * Thin wrappers over Qt dialogs for the viewer: a three-button save question, a one-line text
 * prompt, and a progress dialog on a 0..1000 scale that handles pending events on each update.
 */
#include "viewer/DialogLink.h"

#include "frame/Language.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <cmath>

namespace dz {

namespace {
QString T(int n) {
    return QString::fromStdString(text(n));
}
} // namespace

int AskSaveQuestion(QWidget* owner) {
    QMessageBox box(owner);
    box.setWindowTitle(QStringLiteral("DEZire"));
    box.setIcon(QMessageBox::Question);
    box.setText(T(82));
    QPushButton* save = box.addButton(T(79), QMessageBox::AcceptRole);
    QPushButton* dont = box.addButton(T(80), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(T(81), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    box.exec();
    // Escape, closing the box and the cancel button all give 2; only the other two buttons give 6
    // and 7.
    if (box.clickedButton() == save) return 6;
    if (box.clickedButton() == dont) return 7;
    return 2;
}

bool AskInputText(QWidget* owner, const QString& caption, const QString& prompt, QString& value) {
    bool ok = false;
    QString v = QInputDialog::getText(owner, caption, prompt, QLineEdit::Normal, value, &ok);
    // A cancelled prompt leaves value as it was.
    if (ok) value = v;
    return ok;
}

ViewerProgress::ViewerProgress(QWidget* owner, const QString& caption, const QString& group)
    : dialog_(std::make_unique<QProgressDialog>(group, QString(), 0, 1000, owner)) {
    dialog_->setWindowTitle(caption);
    // The dialog shows only after 500 ms, and with auto-close off it stays open at the maximum.
    dialog_->setMinimumDuration(500);
    dialog_->setAutoClose(false);
    dialog_->setValue(0);
}

ViewerProgress::~ViewerProgress() = default;

void ViewerProgress::Update(double fraction) {
    // The fraction is clamped to 0..1 and scaled, so 0.4567 becomes step 457.
    dialog_->setValue(static_cast<int>(std::lround(std::clamp(fraction, 0.0, 1.0) * 1000)));
    QApplication::processEvents();
}

} // namespace dz
