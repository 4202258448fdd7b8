/*
 * A save dialog for pictures only, which keeps its folder and format under two keys of the state
 * file. AskPictureFile reads both and opens the dialog there with that format's filter selected.
 * It takes the format from the chosen name's extension and stores the choices only for a name it
 * accepts. ExportPicture encodes the existing image or a fresh drawing and writes it. Paths travel
 * as QString here.
 */
#include "export/PictureFileDialog.h"

#include "base/ExportTexts.h"
#include "base/FileUtil.h"
#include "base/StateFile.h"
#include "gui/GuiSupport.h"
#include "gui/QtText.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace dz {

namespace {

constexpr const char* kFolderKey = "export.picture.folder";
constexpr const char* kFormatKey = "export.picture.format";

// The order must match PictureFormat: filters are indexed by the enum's value and mapped back to
// it.
const QStringList& Filters() {
    static const QStringList filters = {QStringLiteral("PNG (*.png)"), QStringLiteral("SVG (*.svg)"),
                                        QStringLiteral("PDF (*.pdf)")};
    return filters;
}

// The remembered choices must never stop an export: a state file that cannot be written is ignored.
void Remember(const QString& folder, PictureFormat format) {
    try {
        StateFile state;
        state.Load(StateFilePath());
        state.Set(kFolderKey, folder.toStdString());
        // Stored as the bare suffix, e.g. "svg"; on reading, a dot is put in front for
        // PictureFormatOf.
        state.Set(kFormatKey, PictureSuffix(format));
        state.Save(StateFilePath());
    } catch (const std::exception&) {
    }
}

} // namespace

std::optional<PictureFileChoice> AskPictureFile(QWidget* parent, const QString& caption,
                                                const QString& suggestion) {
    StateFile state;
    state.Load(StateFilePath());
    const PictureFormat lastFormat =
        PictureFormatOf("." + state.Get(kFormatKey, "png")).value_or(PictureFormat::Png);
    const QString folder = Q(state.Get(kFolderKey));

    QFileDialog dialog(parent, caption);
    dialog.setObjectName(QStringLiteral("PictureFileDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(Filters());
    const int lastFilter = static_cast<int>(lastFormat);
    dialog.selectNameFilter(Filters()[lastFilter]);
    dialog.setDefaultSuffix(PictureSuffix(lastFormat));
    // A name without extension gets the type chosen in the dialog.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
        // The filter's position is cast back to a PictureFormat; an unknown text leaves the suffix
        // unchanged.
        const qsizetype k = Filters().indexOf(filter);
        if (k >= 0) dialog.setDefaultSuffix(PictureSuffix(static_cast<PictureFormat>(k)));
    });
    QFileInfo suggested(suggestion);
    // A remembered folder that no longer exists gives way to the suggestion's absolute folder.
    const QString start = !folder.isEmpty() && QDir(folder).exists() ? folder : suggested.absolutePath();
    dialog.setDirectory(start);
    // Without extension, so that the type chosen in the dialog decides.
    dialog.selectFile(suggested.fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;

    PictureFileChoice choice;
    choice.Path = dialog.selectedFiles().first();
    // The extension decides the format. A name with another extension is refused with a warning,
    // and then nothing is remembered.
    const std::optional<PictureFormat> format = PictureFormatOf(S(choice.Path));
    if (!format) {
        QMessageBox::warning(parent, caption,
                             T(rows::UnknownPictureType).replace("%0", QFileInfo(choice.Path).suffix()));
        return std::nullopt;
    }
    choice.Format = *format;
    // Only an accepted name with a known extension updates the folder and format.
    Remember(QFileInfo(choice.Path).absolutePath(), choice.Format);
    return choice;
}

bool ExportPicture(QWidget* parent, const QString& caption, const QString& suggestion, QSize size,
                   const std::function<QImage()>& image, const PicturePainter& paint) {
    const std::optional<PictureFileChoice> choice = AskPictureFile(parent, caption, suggestion);
    if (!choice) return false;
    try {
        WaitCursor wait;
        const QByteArray bytes =
            choice->Format == PictureFormat::Png
                ? EncodePng(image())
                : EncodePicture(choice->Format, size, paint, QFileInfo(suggestion).fileName());
        WriteBytes(S(choice->Path), bytes);
    } catch (const std::exception& e) {
        ReportException(parent, e);
        return false;
    }
    return true;
}

} // namespace dz
