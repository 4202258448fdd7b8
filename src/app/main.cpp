// DIRidez: the language is chosen and the locale's formats are taken before any window exists;
// then the start window runs the command line and the event loop.
#include "configurator/ConfiguratorWindow.h"
#include "app/StartWindow.h"
#include "gui/GuiSupport.h"
#include "base/Language.h"
#include "app/StartWindowLogic.h"
#include "app/StartPicture.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QStringList>
#include <QTranslator>
#include <exception>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    dz::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("DIRidez"));

    // Qt has taken its own options (-platform, -style, ...) out of the list by now.
    std::vector<std::string> args;
    const QStringList arguments = QCoreApplication::arguments();
    for (qsizetype i = 1; i < arguments.size(); ++i) args.push_back(arguments[i].toStdString());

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
    try {
        start.FormCreate(dz::ParseStartOptions(args));
    } catch (const std::exception& e) {
        dz::ReportException(nullptr, e);
    }
    start.ShowStartWindow();
    return app.exec();
}
