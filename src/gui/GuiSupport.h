#pragma once
// The bridge between the Qt session and the core: format settings from the system locale, the
// process-wide format settings the windows use, and the application's standard error report.
#include "base/FormatSettings.h"

#include <QApplication>
#include <exception>
#include <string>

class QLocale;
class QMenuBar;
class QWidget;

namespace dz {

// Decimal separator, date and time patterns and day names of a Qt locale, in the core's
// Pascal-style pattern letters.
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
};

} // namespace dz
