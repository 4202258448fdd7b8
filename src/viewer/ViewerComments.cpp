/*
 * Carries out the viewer's comment, title and clock commands on the ViewerDocument's recording.
 * Each change is built as an edit object and passed to window_.ApplyEdit. PrepareGraphMenu stores
 * the index of the offered comment in the delete action's "tag" property, and DeleteOfferedComment
 * reads it back, so the menu must be prepared before the deletion runs.
 */
#include "viewer/ViewerComments.h"

#include "base/Language.h"
#include "gui/MultiLineInputDialog.h"
#include "gui/QtText.h"
#include "recording/ClockCorrection.h"
#include "recording/CommentText.h"
#include "viewer/CommentEdit.h"
#include "viewer/RecordingEdits.h"
#include "viewer/ViewerWindow.h"

#include <QAction>
#include <QMessageBox>
#include <QPlainTextEdit>

namespace dz {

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
    // "\r\n" is replaced first, so the pair becomes a single blank: "a\r\nb" gives "a b", not "a
    // b".
    t.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    t.replace(QChar('\r'), QChar(' '));
    t.replace(QChar('\n'), QChar(' '));
    t.replace(QChar('&'), QStringLiteral("&&"));
    return t;
}

} // namespace

ViewerComments::ViewerComments(ViewerWindow& window, ViewerDocument& doc)
    : QObject(&window), window_(window), doc_(doc) {}

void ViewerComments::SetTimeFromComment() {
    // When no correction is found, a message is shown. The window caption is set from c.Caption in
    // both cases.
    const ClockCorrection c = FindClockCorrection(doc_.Rec(), window_.Fs());
    if (!c.Found)
        QMessageBox::information(&window_, QStringLiteral("DEZire"), Q(c.Message));
    else
        window_.ApplyEdit(MakeClockCorrection(c.Shift));
    window_.setWindowTitle(Q(c.Caption));
}

void ViewerComments::EditComment() {
    // The mouse position is read once, before the dialog, so the edit lands where the editor was
    // opened.
    const int32_t idx = doc_.MouseIndex();
    // A position of an earlier, longer recording (or none at all) carries no comment.
    if (!IsCommentIndex(doc_.Rec(), idx)) return;
    MultiLineInputDialog dialog(&window_);
    dialog.textEdit->setPlainText(JoinedLines(CommentEditorLines(doc_.Rec(), idx)));
    dialog.setWindowTitle(T(text::EnterCommentForPosition));
    if (dialog.exec() == QDialog::Accepted)
        window_.ApplyEdit(MakeCommentEdit(idx, MemoLines(dialog.textEdit)));
    // The graph is repainted even when the dialog is cancelled.
    window_.RepaintGraph();
}

void ViewerComments::PrepareGraphMenu() {
    QAction* offer = window_.Action(QStringLiteral("deleteCommentAction"));
    const int32_t k = NearestComment(doc_.Rec(), doc_.MouseIndex());
    offer->setVisible(k >= 0);
    // The tag is reset to -1 before the search, so a hidden offer never carries an older comment's
    // index.
    offer->setProperty("tag", -1);
    if (k < 0) return;
    const TDisplayedComment& c = doc_.Rec().Comments[static_cast<size_t>(k)];
    offer->setProperty("tag", c.Index);
    offer->setText(MenuText(CommentDisplayText(c.Text)) + " " + T(text::Delete));
}

void ViewerComments::DeleteOfferedComment() {
    const int32_t tag = window_.Action(QStringLiteral("deleteCommentAction"))->property("tag").toInt();
    // -1: no comment was offered (or the offer belonged to a recording loaded since).
    if (tag < 0) return;
    // The mouse index is moved to the comment's position before the deletion is applied.
    doc_.SetMouseIndex(tag);
    window_.ApplyEdit(MakeCommentDeletion(tag));
}

void ViewerComments::DeleteVisibleComments() {
    window_.ApplyEdit(MakeVisibleCommentsDeletion());
}

void ViewerComments::EditTitle() {
    // A title needs a recording to belong to (and to be saved with).
    if (!doc_.HasView()) return;
    MultiLineInputDialog dialog(&window_);
    dialog.textEdit->setPlainText(JoinedLines(TitleEditorLines(doc_.Rec())));
    dialog.setWindowTitle(T(text::EnterCommentForPosition));
    if (dialog.exec() == QDialog::Accepted) window_.ApplyEdit(MakeTitleEdit(MemoLines(dialog.textEdit)));
    window_.RepaintGraph();
}

} // namespace dz
