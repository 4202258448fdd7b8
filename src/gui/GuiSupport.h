#pragma once
// The bridge between the Qt session and the core: format settings from the system locale, the
// process-wide format settings the windows use, and the application's standard error report.
#include "base/FormatSettings.h"

#include <QApplication>
#include <functional>
#include <exception>
#include <string>

class QLocale;
class QMenu;
class QMenuBar;
class QWidget;

namespace dz {

// Decimal separator, date and time patterns and day names of a Qt locale, in the core's
// pattern letters (FormatDateTime's: n for minutes, z for milliseconds).
FormatSettings FormatSettingsFromLocale(const QLocale& locale);
// The locale's short date pattern (Qt letters), with four year digits.
QString FourDigitYearDateFormat(const QLocale& locale);

// The locale as the language choice reads it: the language ("de") and the language with the
// country ("de_DE").
struct LocaleCodes {
    std::string Language;
    std::string Combined;
};
LocaleCodes SystemLocaleCodes(const QLocale& locale);

// The process's format settings: filled from the system locale at program start (main), the
// fixed English ones until then. Windows read them for every text meant for people.
const FormatSettings& AppFormatSettings();
void SetAppFormatSettings(const FormatSettings& fs);

// The application's standard error report: a message box with the error's text.
void ReportException(QWidget* parent, const std::exception& e);
void ReportError(QWidget* parent, const std::string& message);

// Mnemonics for the titles of a window's menu bar (Alt+letter opens a menu) and F10 to open its
// first menu; the arrow keys go on from there.
void AddMenuKeys(QWidget* window, QMenuBar* bar);
// Gives the items of a menu letters of their own (Alt+letter or the letter alone while the menu is
// open), their first letter where it is still free; separators are skipped, and an item whose text
// holds an '&' of its own (a file name, say, escaped as "&&") keeps it. Texts set since the last
// call are taken afresh, so a menu retexted for another language gets new letters. The program's
// application object does this for every menu as it is shown.
void AddMenuItemKeys(QMenu* menu);

// The file types of the open dialogs for logs and multi-point files, in the chosen language.
QString OpenLogFilter();

// Ends the program as Ctrl+Q does (see Application::SetQuit); where nothing ends the program (a
// window on its own, as in the tests), closes `window`.
void QuitProgram(QWidget* window);

// The hourglass while some work runs; the normal cursor returns however the work ends.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// The application object of the program: an exception that escapes an event handler ends up in
// the standard error report instead of ending the program.
class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    // What ends the program (closing the start window, which first closes the others, each asking
    // about its unsaved work). Ctrl+Q calls it from any window while no dialog is open.
    void SetQuit(std::function<void()> quit) { quit_ = std::move(quit); }
    const std::function<void()>& Quit() const { return quit_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> quit_;
};

} // namespace dz
