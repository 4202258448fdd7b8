/*
 * Brings the system locale into the core's format settings and keeps one process-wide copy for all
 * windows. The Application object filters every event of the program: Ctrl+Q runs the quit
 * function set on it, and each menu gets item mnemonics as it is shown. Its notify turns
 * exceptions from event handlers into the standard message box. AddMenuKeys gives menu bar titles
 * their letters and F10.
 */
#include "gui/GuiSupport.h"

#include "gui/FilePaths.h"
#include "gui/Mnemonics.h"
#include "gui/QtText.h"

#include <QAction>
#include <QLocale>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QString>

namespace dz {

namespace {

// Qt date/time patterns use d M yy h m s z ap; the core reads d m yy h n s z ampm.
std::string ToPascalPattern(const QString& qt, bool isTime) {
    // Letters are read one at a time; a pattern "h:mm:ss AP t" becomes "h:nn:ss ampm" once the
    // trailing blank is dropped.
    std::string out;
    const QString s = qt;
    for (qsizetype i = 0; i < s.size(); ++i) {
        QChar c = s[i];
        // A quote without its closing partner runs to the end of the pattern; "'Uhr'" becomes
        // "\"Uhr\"".
        if (c == u'\'') { // quoted literal
            qsizetype j = s.indexOf(u'\'', i + 1);
            if (j < 0) j = s.size();
            out += '"' + s.mid(i + 1, j - i - 1).toStdString() + '"';
            i = j;
            continue;
        }
        // The core's m is the month, so Qt's M becomes m, and in a time pattern Qt's minute m
        // becomes n.
        if (c == u'M')
            out += 'm';
        else if (c == u'm' && isTime)
            out += 'n';
        else if (c == u'H')
            out += 'h';
        else if (c == u'A' || c == u'a') {
            out += "ampm";
            // "AP" or "ap" is a single token, so the following P is skipped rather than copied.
            if (i + 1 < s.size() && (s[i + 1] == u'P' || s[i + 1] == u'p')) ++i;
        } else if (c == u't') { // time zone: not shown
        } else
            out += QString(c).toStdString();
    }
    // Drop a trailing blank left by a removed time zone.
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

} // namespace

QString FourDigitYearDateFormat(const QLocale& locale) {
    QString format = locale.dateFormat(QLocale::ShortFormat);
    // The device world writes four-digit years; a two-digit year pattern becomes yyyy.
    if (!format.contains(QStringLiteral("yyyy")))
        format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    return format;
}

FormatSettings FormatSettingsFromLocale(const QLocale& locale) {
    FormatSettings fs;
    QString dec = locale.decimalPoint();
    // A decimal point with no Latin-1 form (toLatin1 gives 0) falls back to '.'.
    fs.DecimalSeparator =
        dec.isEmpty() ? '.' : static_cast<char>(dec[0].toLatin1() ? dec[0].toLatin1() : '.');
    const QString shortDate = FourDigitYearDateFormat(locale);
    fs.ShortDateFormat = ToPascalPattern(shortDate, false);
    // The date separator is the first non-letter of the pattern, e.g. '.' in "dd.MM.yyyy"; a
    // pattern with none leaves the field at its default.
    for (QChar c : shortDate)
        if (!c.isLetter()) {
            fs.DateSeparator = c.toLatin1() ? c.toLatin1() : '.';
            break;
        }
    QString longTime = locale.timeFormat(QLocale::LongFormat);
    fs.LongTimeFormat = ToPascalPattern(longTime, true);
    fs.ShortTimeFormat = ToPascalPattern(locale.timeFormat(QLocale::ShortFormat), true);
    fs.TimeAMString = locale.amText().toStdString();
    fs.TimePMString = locale.pmText().toStdString();
    for (int d = 0; d < 7; ++d) {
        // Index 0 is Sunday, so it asks Qt for day 7; 1 to 6 are the same in both.
        int qtDay = d == 0 ? 7 : d; // Qt: 1 = Monday .. 7 = Sunday
        fs.ShortDayNames[static_cast<size_t>(d)] = locale.dayName(qtDay, QLocale::ShortFormat).toStdString();
        fs.LongDayNames[static_cast<size_t>(d)] = locale.dayName(qtDay, QLocale::LongFormat).toStdString();
    }
    for (int m = 0; m < 12; ++m) {
        fs.ShortMonthNames[static_cast<size_t>(m)] =
            locale.monthName(m + 1, QLocale::ShortFormat).toStdString();
        fs.LongMonthNames[static_cast<size_t>(m)] =
            locale.monthName(m + 1, QLocale::LongFormat).toStdString();
    }
    return fs;
}

namespace {
FormatSettings& AppSettings() {
    // A function-local static: it holds the English settings until SetAppFormatSettings overwrites
    // it.
    static FormatSettings fs = FormatSettings::English();
    return fs;
}
} // namespace

LocaleCodes SystemLocaleCodes(const QLocale& locale) {
    // The name is "ll_CC" (or "lll_CC"); two letters of each part as the language choice expects.
    const QString name = locale.name();
    const qsizetype sep = name.indexOf(u'_');
    LocaleCodes c;
    // "de_DE" gives "de" and "de_DE"; a name with no '_' gives only the language, and Combined
    // equals it.
    c.Language = name.left(sep < 0 ? name.size() : sep).left(2).toLower().toStdString();
    const QString country = sep < 0 ? QString() : name.mid(sep + 1).left(2);
    c.Combined = country.isEmpty() ? c.Language : c.Language + "_" + country.toStdString();
    return c;
}

const FormatSettings& AppFormatSettings() {
    return AppSettings();
}

void SetAppFormatSettings(const FormatSettings& fs) {
    AppSettings() = fs;
}

void ReportError(QWidget* parent, const std::string& message) {
    QMessageBox::critical(parent, QApplication::applicationDisplayName(), ReadableMessage(message));
}

void ReportException(QWidget* parent, const std::exception& e) {
    ReportError(parent, e.what());
}

// Filtering the application itself lets it see the events of every object in the program.
Application::Application(int& argc, char** argv) : QApplication(argc, argv) { installEventFilter(this); }

bool Application::eventFilter(QObject* watched, QEvent* event) {
    // Ctrl+Q acts only with a quit function set and no modal dialog open; otherwise the key passes
    // on as usual.
    if (event->type() == QEvent::KeyPress && quit_ && !activeModalWidget()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Q && key->modifiers() == Qt::ControlModifier) {
            // Queued: the window that has the key may be closed by it.
            QMetaObject::invokeMethod(this, [this] { if (quit_) quit_(); }, Qt::QueuedConnection);
            // The key press is consumed, so the focused widget never sees it.
            return true;
        }
    }
    if (event->type() == QEvent::Show)
        if (auto* menu = qobject_cast<QMenu*>(watched)) AddMenuItemKeys(menu);
    return QApplication::eventFilter(watched, event);
}

QString OpenLogFilter() {
    // ";;" separates the three filters the dialog offers, logs first.
    return T(text::LogFiles) + QStringLiteral(" (*.txt *.TXT *.*PM *.*pm);;") + T(text::ZlgFiles) +
           QStringLiteral(" (*.zlg *.ZLG);;") + T(text::AllFiles) + QStringLiteral(" (*)");
}

void QuitProgram(QWidget* window) {
    if (auto* app = dynamic_cast<Application*>(QCoreApplication::instance()); app && app->Quit())
        app->Quit()();
    else if (window)
        window->close();
}

void AddMenuItemKeys(QMenu* menu) {
    // The text an item had before its letter was added, and the text with it, so that a text
    // set anew since is recognised.
    static const char* const plainKey = "dzPlainText";
    static const char* const markedKey = "dzMarkedText";
    std::vector<QAction*> items;
    std::vector<std::string> titles;
    for (QAction* a : menu->actions()) {
        if (a->isSeparator() || a->text().isEmpty()) continue;
        QString plain = a->text();
        // The text still equals what was set here last time: the stored plain text is the title.
        // New text that already holds an '&' is left untouched.
        if (a->property(markedKey).toString() == plain && !plain.isEmpty())
            plain = a->property(plainKey).toString();
        else if (plain.contains(QLatin1Char('&')))
            continue;
        items.push_back(a);
        titles.push_back(plain.toStdString());
    }
    // All titles are passed at once, so each letter is unique within this menu.
    const std::vector<std::string> marked = WithMnemonics(titles);
    for (size_t i = 0; i < items.size(); ++i) {
        const QString text = QString::fromStdString(marked[i]);
        items[i]->setProperty(plainKey, QString::fromStdString(titles[i]));
        items[i]->setProperty(markedKey, text);
        // Text is set only when it differs, which avoids needless change events on every show.
        if (items[i]->text() != text) items[i]->setText(text);
    }
}

// An exception escaping any handler is shown over the active window, and the event counts as
// unhandled.
bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        ReportException(activeWindow(), e);
    } catch (...) {
        ReportError(activeWindow(), "Unknown error");
    }
    return false;
}

void AddMenuKeys(QWidget* window, QMenuBar* bar) {
    // Alt+letter opens a menu: each title gets a letter of its own.
    std::vector<std::string> titles;
    for (const QAction* a : bar->actions()) titles.push_back(a->text().toStdString());
    // WithMnemonics returns one text per title, so index i matches the i-th menu action.
    const std::vector<std::string> marked = WithMnemonics(titles);
    for (qsizetype i = 0; i < bar->actions().size(); ++i)
        bar->actions()[i]->setText(QString::fromStdString(marked[static_cast<size_t>(i)]));
    // F10 opens the first menu; the arrow keys go on from there.
    auto* f10 = new QAction(window);
    f10->setObjectName(QStringLiteral("menuBarKeyAction"));
    f10->setShortcut(QKeySequence(Qt::Key_F10));
    f10->setShortcutContext(Qt::WindowShortcut);
    window->addAction(f10);
    QObject::connect(f10, &QAction::triggered, bar, [bar] {
        // F10 opens the first menu that is visible and enabled; hidden or disabled titles are
        // passed over.
        for (QAction* a : bar->actions())
            if (a->isVisible() && a->isEnabled()) {
                bar->setActiveAction(a);
                return;
            }
    });
}

} // namespace dz
