// DIRidez: the language is chosen and the locale's formats are taken before any window exists;
// then the start window runs the command line and the event loop.
#include "app/StartPicture.h"
#include "app/StartWindow.h"
#include "app/StartWindowLogic.h"
#include "base/Language.h"
#include "base/SignalCleanup.h"
#include "configurator/Presets.h"
#include "gui/GuiSupport.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QStringList>
#include <QTranslator>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char* kUsage =
    "Usage: diridez [OPTION]... [FILE]...\n"
    "The desktop companion of the ZEM field analysers: opens device logs (*.txt, *.zlg) in the\n"
    "viewer DEZire and multi-point files (*.4PM, *.6PM, *.9PM) in floor-plan windows, and prepares\n"
    "the device's settings file CONFIG.ZEM in the configurator VADidi.\n"
    "\n"
    "Options:\n"
    "  -e, --see               show the open dialog at start\n"
    "  -t, --set               open the configurator at start\n"
    "  -s PATH, --settime=PATH\n"
    "                          write CONFIG.ZEM to PATH unattended, then close the configurator\n"
    "  SL de|en|fr|es          as the first two arguments: the language of the program's texts\n"
    "                          instead of the system's\n"
    "  -h, --help              show this help and exit\n"
    "      --version           show the version and exit\n"
    "\n"
    "Files:\n"
    "  ~/.config/DIRidez/DIRidez.ini\n"
    "                          the presets of the configurator (in $XDG_CONFIG_HOME/DIRidez when set)\n"
    "\n"
    "The batch tool diridez-cli does the same work without a window.\n";

} // namespace

int main(int argc, char** argv) {
    // An interrupted save leaves no temporary file behind.
    const dz::TemporariesRemovedOnSignals removeTemporaries;

    // Answered before the window machinery starts, so they need no display.
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--version") {
            std::printf("DIRidez %s\n", DIRIDEZ_VERSION);
            return 0;
        }
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
    }

    dz::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("DIRidez"));
    QApplication::setApplicationVersion(QStringLiteral(DIRIDEZ_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.diridez.DIRidez"));

    // Qt has taken its own options (-platform, -style, ...) out of argv by now. The rest stay the
    // bytes the system gave, so that a file name in any encoding opens.
    const std::vector<std::string> args(argv + 1, argv + argc);

    const QLocale locale = QLocale::system();
    const dz::LocaleCodes codes = dz::SystemLocaleCodes(locale);
    dz::SetLanguageIndex(dz::ChooseLanguage(codes.Combined, codes.Language, args));
    dz::SetAppFormatSettings(dz::FormatSettingsFromLocale(locale));

    // Qt's own texts (file dialogs, message box buttons) in the chosen language, when installed.
    static const char* const qtLanguage[] = {"de", "en", "fr", "es"};
    QTranslator qtTexts;
    const int lang = dz::LanguageIndex();
    if (lang >= 0 && lang < 4 &&
        qtTexts.load(QStringLiteral("qtbase_") + QLatin1String(qtLanguage[lang]),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTexts);

    // The presets take their factory names from the language just chosen.
    try {
        dz::LoadProgramPresets();
    } catch (const std::exception& e) {
        dz::ReportException(nullptr, e);
    }

    QApplication::setWindowIcon(dz::ProgramIcon());

    dz::StartWindow start;
    // The start window ends the program, even while other windows are still open.
    QApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(&start, &dz::StartWindow::closed, &app, &QApplication::quit, Qt::QueuedConnection);
    // Ctrl+Q and the viewer's File -> Quit end the program as closing the start window does.
    app.SetQuit([&start] { start.close(); });
    try {
        start.ActOnCommandLine(dz::ParseStartOptions(args));
    } catch (const std::exception& e) {
        dz::ReportException(nullptr, e);
    }
    start.ShowStartWindow();
    return app.exec();
}
