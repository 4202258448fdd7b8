// The comment and title commands of the viewer window, and the clock correction from a dated comment.
#include "viewer/ViewerWindow.h"

#include "base/Language.h"
#include "gui/MultiLineInputDialog.h"
#include "gui/QtText.h"
#include "recording/ClockCorrection.h"
#include "recording/CommentText.h"
#include "viewer/CommentEdit.h"

#include <QAction>
#include <QMessageBox>
#include <QPlainTextEdit>

namespace dz {

void ViewerWindow::SetTimeFromComment() {
    ClockCorrection c = CorrectClock(Rec, Fs);
    if (!c.Found)
        QMessageBox::information(this, QStringLiteral("DEZire"), Q(c.Message));
    else
        RepaintGraph();
    setWindowTitle(Q(c.Caption));
}

namespace {

std::vector<std::string> MemoLines(const QPlainTextEdit* memo) {
    return TextLines(S(memo->toPlainText()));
}

QString JoinedLines(const std::vector<std::string>& lines) {
    QStringList list;
    for (const std::string& l : lines) list.push_back(Q(l));
    return list.join('\n');
}

// A comment's text as one menu line: breaks as blanks, '&' not taken as a mnemonic.
QString MenuText(const std::string& s) {
    QString t = Q(s);
    t.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    t.replace(QChar('\r'), QChar(' '));
    t.replace(QChar('\n'), QChar(' '));
    t.replace(QChar('&'), QStringLiteral("&&"));
    return t;
}

} // namespace

void ViewerWindow::EditComment() {
    const int32_t idx = MouseIndex;
    // A position of an earlier, longer recording (or none at all) carries no comment.
    if (!IsCommentIndex(Rec, idx)) return;
    MultiLineInputDialog dialog(this);
    dialog.textEdit->setPlainText(JoinedLines(CommentEditorLines(Rec, idx)));
    dialog.setWindowTitle(T(text::EnterCommentForPosition));
    if (dialog.exec() == QDialog::Accepted) StoreComment(Rec, idx, MemoLines(dialog.textEdit));
    RepaintGraph();
}

void ViewerWindow::PrepareGraphMenu() {
    const int32_t k = NearestComment(Rec, MouseIndex);
    deleteCommentAction->setVisible(k >= 0);
    deleteCommentAction->setProperty("tag", -1);
    if (k < 0) return;
    const TDisplayedComment& c = Rec.Comments[static_cast<size_t>(k)];
    deleteCommentAction->setProperty("tag", c.Index);
    deleteCommentAction->setText(MenuText(CommentDisplayText(c.Text)) + " " + T(text::Delete));
}

void ViewerWindow::DeleteOfferedComment() {
    const int32_t tag = deleteCommentAction->property("tag").toInt();
    // -1: no comment was offered (or the offer belonged to a recording loaded since).
    if (tag < 0) return;
    MouseIndex = tag;
    DeleteCommentsAt(Rec, tag);
    RepaintGraph();
}

void ViewerWindow::DeleteVisibleComments() {
    dz::DeleteVisibleComments(Rec);
    RepaintGraph();
}

void ViewerWindow::EditTitle() {
    // A title needs a recording to belong to (and to be saved with).
    if (Rec.ViewStart >= Rec.ViewEnd) return;
    MultiLineInputDialog dialog(this);
    dialog.textEdit->setPlainText(JoinedLines(TitleEditorLines(Rec)));
    dialog.setWindowTitle(T(text::EnterCommentForPosition));
    if (dialog.exec() == QDialog::Accepted) StoreTitle(Rec, MemoLines(dialog.textEdit));
    RepaintGraph();
}

} // namespace dz
