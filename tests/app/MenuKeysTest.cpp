// Every menu of every window, in every language: each item gets a letter of its own.
#include "app/StartWindow.h"
#include "configurator/ConfiguratorWindow.h"
#include "gui/GuiSupport.h"
#include "mpm/MultiPointWindow.h"
#include "support/LanguageScope.h"
#include "viewer/ViewerWindow.h"

#include <QAction>
#include <QMap>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace dz;

namespace {

// The letter after the single '&' of a text ('\0' for none); "&&" is a shown '&'.
QChar MnemonicOf(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&')) continue;
        if (text[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return text[i + 1].toLower();
    }
    return QChar();
}

// What is wrong with the menus of `window`: items without a letter, letters taken twice.
QStringList MenuKeyFaults(QWidget& window) {
    QStringList faults;
    for (QMenu* menu : window.findChildren<QMenu*>()) {
        AddMenuItemKeys(menu);
        QMap<QChar, QString> taken;
        for (QAction* a : menu->actions()) {
            if (a->isSeparator() || a->text().isEmpty()) continue;
            const QChar key = MnemonicOf(a->text());
            const QString where = menu->title() + " / " + a->text();
            if (key.isNull()) {
                // Titles made only of symbols and digits ("1: file.txt") may go without.
                if (a->text().contains(QRegularExpression(QStringLiteral("[A-Za-z]"))))
                    faults << "no letter: " + where;
            } else if (taken.contains(key)) {
                faults << "twice '" + QString(key) + "': " + where + " and " + taken[key];
            } else {
                taken[key] = a->text();
            }
        }
    }
    return faults;
}

TEST(MenuKeys, EveryItemOfEveryMenuHasALetterOfItsOwnInEveryLanguage) {
    for (int lang : {LangGerman, LangEnglish, LangFrench, LangSpanish}) {
        test::LanguageScope scope(lang);
        std::vector<std::unique_ptr<QWidget>> windows;
        windows.push_back(std::make_unique<ViewerWindow>());
        windows.push_back(std::make_unique<MultiPointWindow>());
        windows.push_back(std::make_unique<ConfiguratorWindow>());
        for (auto& w : windows) {
            w->show(); // some windows take their texts when shown
            const QStringList faults = MenuKeyFaults(*w);
            EXPECT_TRUE(faults.isEmpty()) << "language " << lang << ", " << w->metaObject()->className() << ":\n"
                                          << faults.join('\n').toStdString();
            w->hide();
        }
    }
}

TEST(MenuKeys, AMenuRetextedGetsLettersAfreshAndKeepsEscapedNames) {
    QMenu menu;
    QAction* open = menu.addAction(QStringLiteral("Open"));
    QAction* other = menu.addAction(QStringLiteral("Options"));
    QAction* file = menu.addAction(QStringLiteral("Tom && Jerry.txt"));
    AddMenuItemKeys(&menu);
    EXPECT_EQ(open->text(), QStringLiteral("&Open"));
    EXPECT_EQ(other->text(), QStringLiteral("O&ptions"));
    EXPECT_EQ(file->text(), QStringLiteral("Tom && Jerry.txt"));
    AddMenuItemKeys(&menu); // shown again: the same letters, no '&' doubled
    EXPECT_EQ(open->text(), QStringLiteral("&Open"));
    open->setText(QStringLiteral("Öffnen")); // another language
    other->setText(QStringLiteral("Optionen"));
    AddMenuItemKeys(&menu);
    EXPECT_EQ(MnemonicOf(open->text()).isNull() ? QString() : QString(MnemonicOf(open->text())), QStringLiteral("f"));
    EXPECT_EQ(other->text(), QStringLiteral("&Optionen"));
}

} // namespace
