#include "gui/UserGuide.h"

#include "base/Language.h"
#include "gui/FilePaths.h"
#include "gui/QtText.h"
#include "gui/UserGuidePage.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QUrl>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace dz {
namespace {

// The guide's two messages, German, English, French and Spanish; %1 is a list of folders or a
// page. They stand here beside the one place that shows them.
constexpr std::array<const char*, 4> kNotInstalled = {
    "Das Benutzerhandbuch ist nicht installiert. Gesucht in:\n%1",
    "The user guide is not installed. Looked in:\n%1",
    "Le guide de l'utilisateur n'est pas installé. Dossiers consultés :\n%1",
    "La guía del usuario no está instalada. Carpetas consultadas:\n%1",
};
constexpr std::array<const char*, 4> kNoBrowser = {
    "Das Benutzerhandbuch konnte nicht im Browser geöffnet werden:\n%1",
    "The user guide could not be opened in the web browser:\n%1",
    "Le guide de l'utilisateur n'a pas pu être ouvert dans le navigateur :\n%1",
    "No se pudo abrir la guía del usuario en el navegador:\n%1",
};

QString Message(const std::array<const char*, 4>& texts) {
    const int language = LanguageIndex();
    return QString::fromUtf8(language >= 0 && language < 4 ? texts[static_cast<size_t>(language)] : texts[1]);
}

// Where an installation keeps the guide: beside the program (an installation moved as a whole),
// where it was installed, and the source tree of a program run from its build folder.
std::vector<std::filesystem::path> GuideFolders() {
    const std::filesystem::path programFolder = PathFromQt(QCoreApplication::applicationDirPath());
    return {programFolder / DIRIDEZ_GUIDE_FROM_PROGRAM, DIRIDEZ_GUIDE_INSTALLED, DIRIDEZ_GUIDE_SOURCE};
}

} // namespace

void OpenUserGuide(QWidget* parent) {
    const std::vector<std::filesystem::path> folders = GuideFolders();
    const auto page = FindUserGuidePage(LanguageIndex(), folders);
    if (!page) {
        QStringList looked;
        for (const auto& folder : folders) looked << ReadablePath(folder.lexically_normal().string());
        looked.removeDuplicates();
        QMessageBox::information(parent, QStringLiteral("DIRidez"), Message(kNotInstalled).arg(looked.join('\n')));
        return;
    }
    if (!QDesktopServices::openUrl(UrlFromPath(page->string())))
        QMessageBox::warning(parent, QStringLiteral("DIRidez"), Message(kNoBrowser).arg(ReadablePath(page->string())));
}

} // namespace dz
