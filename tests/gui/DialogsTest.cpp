// The shared dialogs driven as a user would: the modal ones are answered from a timer once
// they are up.
#include "app/AboutInfo.h"
#include "app/AboutWindow.h"
#include "base/DateTime.h"
#include "base/Language.h"
#include "gui/GuiSupport.h"
#include "gui/InputDialog.h"
#include "gui/MultiLineInputDialog.h"
#include "gui/ProgressWindow.h"
#include "gui/SaveQuestionDialog.h"
#include "support/EnvScope.h"
#include "support/LanguageScope.h"
#include "support/ModalAnswer.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using namespace dz;
using dz::test::AnswerNextModal;
using dz::test::LanguageScope;

namespace {

// AnswerNextModal runs the lambda once InputText's dialog is up. An ASSERT inside the lambda only
// leaves the lambda, so what it sees is stored and checked after the dialog returns.
TEST(InputText, OkTakesTheEditedText) {
    std::string value = "E-Feld";
    QString caption, prompt;
    bool selectedAll = false;
    AnswerNextModal([&](QWidget* w) {
        auto* form = qobject_cast<InputDialog*>(w);
        ASSERT_NE(form, nullptr);
        caption = form->windowTitle();
        prompt = form->promptLabel->text();
        // The starting value must be wholly selected and the edit must have focus, so that typing
        // replaces it.
        selectedAll = form->valueEdit->selectedText() == QStringLiteral("E-Feld") &&
                      form->focusWidget() == form->valueEdit;
        QTest::keyClicks(form->valueEdit, QStringLiteral("Magnetfeld µT"));
        // Return accepts the dialog.
        QTest::keyClick(form->valueEdit, Qt::Key_Return);
    });
    // On OK, InputText returns true and writes the edited text back, here into a std::string as
    // UTF-8.
    EXPECT_TRUE(InputText("Kanal umbenennen", "Kanalname", value));
    EXPECT_EQ(value, "Magnetfeld µT"); // the selected text was replaced, UTF-8 kept
    EXPECT_EQ(caption, QStringLiteral("Kanal umbenennen"));
    EXPECT_EQ(prompt, QStringLiteral("Kanalname"));
    EXPECT_TRUE(selectedAll);
}

TEST(InputText, CancelLeavesTheValueEvenWhenEdited) {
    // There are three ways out without OK: the Cancel button, Escape, and closing the window.
    for (int how = 0; how < 3; ++how) {
        QString value = QStringLiteral("alt");
        AnswerNextModal([how](QWidget* w) {
            auto* form = qobject_cast<InputDialog*>(w);
            ASSERT_NE(form, nullptr);
            QTest::keyClicks(form->valueEdit, QStringLiteral("neu"));
            if (how == 0)
                form->cancelButton->click();
            else if (how == 1)
                QTest::keyClick(form->valueEdit, Qt::Key_Escape);
            else
                form->close();
        });
        // Every way out returns false and leaves the value as it was, even though "neu" was typed.
        EXPECT_FALSE(InputText(QStringLiteral("T"), QStringLiteral("P"), value)) << how;
        EXPECT_EQ(value, QStringLiteral("alt")) << how;
    }
}

// Each way of answering maps to one result, and Escape and closing the window both count as
// Cancel. The German message and the caption are checked for every case.
TEST(AskSave, EachAnswerGivesItsResult) {
    LanguageScope german(LangGerman);
    struct Case {
        const char* what;
        std::function<void(SaveQuestionDialog*)> answer;
        int result;
    } cases[] = {
        {"save", [](SaveQuestionDialog* f) { f->saveButton->click(); }, SaveAnswer},
        {"do not save", [](SaveQuestionDialog* f) { f->dontSaveButton->click(); }, DontSaveAnswer},
        {"cancel", [](SaveQuestionDialog* f) { f->cancelButton->click(); }, CancelAnswer},
        {"escape", [](SaveQuestionDialog* f) { QTest::keyClick(f, Qt::Key_Escape); }, CancelAnswer},
        {"window closed", [](SaveQuestionDialog* f) { f->close(); }, CancelAnswer},
    };
    for (const Case& c : cases) {
        QString message, caption;
        AnswerNextModal([&](QWidget* w) {
            auto* f = qobject_cast<SaveQuestionDialog*>(w);
            ASSERT_NE(f, nullptr);
            message = f->messageLabel->text();
            caption = f->windowTitle();
            c.answer(f);
        });
        // A null parent is accepted.
        EXPECT_EQ(AskSave(nullptr), c.result) << c.what;
        EXPECT_EQ(message,
                  QString::fromUtf8("Möchten Sie Ihre Änderungen an der aktuellen Datei speichern?"));
        EXPECT_EQ(caption, QStringLiteral("safeform"));
    }
}

// Button texts follow the language active when the dialog is built; no exec is needed to see them.
TEST(AskSave, ButtonsInTheChosenLanguage) {
    LanguageScope english(LangEnglish);
    SaveQuestionDialog f;
    EXPECT_EQ(f.saveButton->text(), QStringLiteral("Save"));
    EXPECT_EQ(f.dontSaveButton->text(), QStringLiteral("Do NOT Save"));
    EXPECT_EQ(f.cancelButton->text(), QStringLiteral("Cancel"));
}

// The clear button empties the text, Return in the text edit adds a line instead of accepting, and
// only OK accepts. The captions are German, the edit starts focused, and lines do not wrap.
TEST(MultiInput, EmptyButtonClearsAndOkKeepsTheLines) {
    LanguageScope german(LangGerman);
    MultiLineInputDialog form;
    form.setWindowTitle(QStringLiteral("Titel"));
    form.textEdit->setPlainText(QStringLiteral("Zeile 1\nZeile 2"));
    QStringList captions;
    bool memoFocused = false;
    AnswerNextModal([&](QWidget* w) {
        auto* f = qobject_cast<MultiLineInputDialog*>(w);
        ASSERT_NE(f, nullptr);
        captions << f->cancelButton->text() << f->okButton->text() << f->clearButton->text();
        memoFocused = f->focusWidget() == f->textEdit;
        f->clearButton->click();
        QTest::keyClicks(f->textEdit, QStringLiteral("neu"));
        QTest::keyClick(f->textEdit, Qt::Key_Return); // a new line, not OK
        QTest::keyClicks(f->textEdit, QStringLiteral("zwei"));
        f->okButton->click();
    });
    EXPECT_EQ(form.exec(), QDialog::Accepted);
    EXPECT_EQ(form.textEdit->toPlainText(), QStringLiteral("neu\nzwei"));
    EXPECT_EQ(captions,
              (QStringList{QStringLiteral("Abbrechen"), QStringLiteral("OK"), QStringLiteral("leeren")}));
    EXPECT_TRUE(memoFocused);
    EXPECT_EQ(form.textEdit->lineWrapMode(), QPlainTextEdit::NoWrap);
}

// The clock is replaced so the estimate is exact. After 120 s at half done: 2 min elapsed, 2 min
// left, 4 min total, finishing at 10:04:00, with the bar at 500 of 1000.
TEST(ProgressForm, ShowsTheEstimateOfItsClock) {
    LanguageScope german(LangGerman);
    const FormatSettings saved = AppFormatSettings();
    // The global format settings are changed for the German time text and restored at the end.
    SetAppFormatSettings(FormatSettings::German());
    ProgressWindow form;
    TDateTime now = EncodeDateTime(2012, 3, 1, 10, 0, 0, 0);
    form.Clock = [&] { return now; };
    form.setWindowTitle(QStringLiteral("Lade"));
    form.groupBox->setTitle(QStringLiteral("Lade"));
    EXPECT_EQ(form.elapsedCaption->text(), QStringLiteral("schon"));
    EXPECT_EQ(form.finishCaption->text(), QStringLiteral("fertig um"));
    form.Update(0);
    form.show();
    EXPECT_EQ(form.progressBar->value(), 0);
    now += 120 * OneSecond;
    form.Update(0.5);
    EXPECT_EQ(form.elapsedLabel->text(), QStringLiteral("2 Minuten"));
    EXPECT_EQ(form.remainingLabel->text(), QStringLiteral("2 Minuten"));
    EXPECT_EQ(form.totalLabel->text(), QStringLiteral("4 Minuten"));
    EXPECT_EQ(form.finishLabel->text(), QStringLiteral("10:04:00"));
    EXPECT_EQ(form.progressBar->value(), 500);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Lade"));

    // An error does not escape: it shows in the caption, the labels keep their texts.
    form.Update(std::nan(""));
    // A NaN fraction puts an error text in the title instead of escaping as an exception, and the
    // labels keep their last values.
    EXPECT_NE(form.windowTitle(), QStringLiteral("Lade"));
    EXPECT_FALSE(form.windowTitle().isEmpty());
    EXPECT_EQ(form.totalLabel->text(), QStringLiteral("4 Minuten"));

    // Closed by the user, it still takes updates.
    form.close();
    // Updates still apply after the user has closed the window.
    now += 120 * OneSecond;
    form.Update(1);
    EXPECT_EQ(form.progressBar->value(), 1000);
    SetAppFormatSettings(saved);
}

// The title, the version line and the ten change notes are shown newest first. Showing the window
// a second time must not add the notes again.
TEST(AboutForm, VersionAndNotesNewestFirst) {
    AboutWindow form;
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("DEZire"));
    EXPECT_EQ(form.versionLabel->text(), QStringLiteral("Version: 172 2016/04/09 18:37:28"));
    ASSERT_EQ(form.changeList->count(), 10);
    EXPECT_EQ(form.changeList->item(0)->text(), QStringLiteral("172 Grenzwerte Magnetostatik geaendert"));
    EXPECT_EQ(form.changeList->item(9)->text(), QStringLiteral("163 Splitter eingefuegt"));
    // Shown again: the list is not doubled.
    form.hide();
    form.show();
    EXPECT_EQ(form.changeList->count(), 10);
    EXPECT_TRUE(form.okButton->isDefault());
}

// The language file is written as "de\n" to DIRidez/sprache.txt under XDG_CONFIG_HOME, and one
// message box names the folder. When the folder cannot be made there are two boxes, and the second
// names the path.
TEST(AboutForm, TitleClickWritesTheLanguageFileOrReportsWhyNot) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    AboutWindow form;
    auto config = std::make_unique<test::EnvScope>("XDG_CONFIG_HOME",
                                                   dir.filePath(QStringLiteral("bin")).toStdString());
    QStringList boxes;
    // Polls every 10 ms for the active modal message box, records its text and accepts it, and
    // stops after count boxes. Until a box is up it keeps polling.
    const auto answerBoxes = [&](int count) {
        auto left = std::make_shared<int>(count);
        auto next = std::make_shared<std::function<void()>>();
        // The pending timer holds the only strong reference, so the chain frees itself when it ends.
        std::weak_ptr<std::function<void()>> weak = next;
        *next = [&boxes, left, weak] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                boxes << box->text();
                box->accept();
                if (--*left == 0) return;
            }
            if (auto self = weak.lock()) QTimer::singleShot(10, [self] { (*self)(); });
        };
        QTimer::singleShot(0, [next] { (*next)(); });
    };
    answerBoxes(1);
    form.WriteGermanLanguageFile();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0], dir.filePath(QStringLiteral("bin/DIRidez")));
    QFile f(dir.filePath(QStringLiteral("bin/DIRidez/sprache.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("de\n"));

    // A folder that cannot be made: the message, then the error report.
    boxes.clear();
    // A plain file in the folder's place, so no folder can be made beneath it.
    QFile blocker(dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    config.reset(); // restores the variable before the next scope saves it
    config = std::make_unique<test::EnvScope>("XDG_CONFIG_HOME",
                                              dir.filePath(QStringLiteral("file")).toStdString());
    answerBoxes(2);
    form.WriteGermanLanguageFile();
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_TRUE(boxes[1].contains(dir.filePath(QStringLiteral("file")))) << boxes[1].toStdString();
}

} // namespace
