/*
 * Save dialogs for exports, and the choices they remember in the state file. AskExportFile reads
 * the folder and suffix last saved for a kind and opens a save dialog there, with that type
 * preselected. It maps the answer back to path bytes through ChosenPath, then stores the new
 * folder and type with RememberChoices. AskPictureFile runs it with the three picture types and
 * takes the format from the chosen name's extension. ExportPicture then encodes and writes the
 * file, and ExportSuggestion builds the extension-less path these dialogs start from.
 */
#include "export/ExportFileDialog.h"

#include "base/ConfigFolder.h"
#include "base/PathNames.h"
#include "base/StateFile.h"
#include "gui/FilePaths.h"
#include "gui/GuiSupport.h"
#include "gui/QtText.h"

#include <QFileDialog>
#include <QMessageBox>
#include <filesystem>
#include <system_error>

namespace dz {

namespace {

// Each kind keeps its own keys, so picture, report and CSV exports remember separate folders: kind
// "picture" gives "export.picture.folder".
std::string FolderKey(const std::string& kind) {
    return "export." + kind + ".folder";
}

std::string TypeKey(const std::string& kind) {
    return "export." + kind + ".type";
}

// The folder of a path as an absolute path without the separator at its end.
std::string AbsoluteFolder(const std::string& path) {
    std::error_code ec;
    // A relative path is resolved against the current directory; if that fails, the folder is cut
    // from the path as given.
    const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    return ec ? ExtractFilePath(path) : absolute.parent_path().string();
}

// The bytes of what the dialog returned. The dialog only knows text: where the user kept the
// proposed name (with any of the offered extensions), the proposal's own bytes stand for it.
std::string ChosenPath(const QString& chosen, const std::string& folder, const std::string& name,
                       const std::vector<ExportFileType>& types) {
    // The dialog was seeded with this folder and name, so a kept name equals the proposal plus one
    // offered suffix: "/data/night-graph" with "png" matches "/data/night-graph.png", and those
    // bytes come back unchanged.
    const std::string proposal = folder + "/" + name;
    for (const ExportFileType& type : types) {
        const std::string withSuffix = proposal + "." + S(type.Suffix);
        if (PathToQt(withSuffix) == chosen) return withSuffix;
    }
    return PathFromDialog(chosen, proposal);
}

} // namespace

std::string ExportSuggestion(const std::string& file, const std::string& fallbackFolder,
                             const std::string& fallbackName, const std::string& what) {
    std::string folder = fallbackFolder, base = fallbackName;
    if (!file.empty()) {
        folder = AbsoluteFolder(file);
        base = ExtractFileName(file);
        // Removes the extension by its length: "night.log" minus ".log" leaves "night", so
        // "/data/night.log" with what "graph" gives "/data/night-graph".
        base.resize(base.size() - ExtractFileExt(base).size());
    }
    if (!what.empty()) base += "-" + what;
    std::error_code ec;
    // A folder that is empty or no existing directory is dropped, leaving a bare name, which
    // AbsoluteFolder later resolves against the current directory.
    return !folder.empty() && std::filesystem::is_directory(folder, ec) ? folder + "/" + base : base;
}

std::string RememberedChoice(const std::string& key, const std::string& fallback) {
    StateFile state;
    state.Load(StateFilePath());
    return state.Get(key, fallback);
}

void RememberChoices(const std::vector<std::pair<std::string, std::string>>& values) {
    // Loads before setting, so the file's other keys are saved along with these. Any exception,
    // from creating the folder to saving, is swallowed.
    try {
        EnsureConfigFolder();
        StateFile state;
        state.Load(StateFilePath());
        for (const auto& [key, value] : values) state.Set(key, value);
        state.Save(StateFilePath());
    } catch (const std::exception&) {
    }
}

std::optional<ExportFileChoice> AskExportFile(QWidget* parent, const QString& caption,
                                              const std::string& suggestion,
                                              const std::vector<ExportFileType>& types,
                                              const std::string& kind) {
    const std::string remembered = RememberedChoice(FolderKey(kind));
    const QString lastSuffix = Q(RememberedChoice(TypeKey(kind)));
    QStringList filters;
    // Index of the remembered type; it stays 0, the first type, when nothing is remembered or
    // nothing matches.
    int last = 0;
    for (size_t k = 0; k < types.size(); ++k) {
        filters << types[k].Filter;
        if (types[k].Suffix == lastSuffix) last = static_cast<int>(k);
    }

    QFileDialog dialog(parent, caption);
    dialog.setObjectName(QStringLiteral("ExportFileDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(filters);
    if (!types.empty()) {
        dialog.selectNameFilter(filters[last]);
        dialog.setDefaultSuffix(types[static_cast<size_t>(last)].Suffix);
    }
    // A name without extension gets the type chosen in the dialog.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog, &filters, &types](const QString& f) {
                         const qsizetype k = filters.indexOf(f);
                         if (k >= 0) dialog.setDefaultSuffix(types[static_cast<size_t>(k)].Suffix);
                     });
    std::error_code ec;
    const std::string folder = !remembered.empty() && std::filesystem::is_directory(remembered, ec)
                                   ? remembered
                                   : AbsoluteFolder(suggestion);
    const std::string name = ExtractFileName(suggestion);
    dialog.setDirectory(PathToQt(folder));
    // Without extension, so that the type chosen in the dialog decides.
    dialog.selectFile(PathToQt(name));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;

    ExportFileChoice choice;
    choice.Path = ChosenPath(dialog.selectedFiles().first(), folder, name, types);
    // indexOf gives -1 for a filter text not in the list, and max turns that into the first type.
    choice.Type = std::max(0, static_cast<int>(filters.indexOf(dialog.selectedNameFilter())));
    // Needs at least one type for the index. The folder saved is that of the final path, which may
    // differ from the start folder.
    if (!types.empty())
        RememberChoices({{FolderKey(kind), AbsoluteFolder(choice.Path)},
                         {TypeKey(kind), S(types[static_cast<size_t>(choice.Type)].Suffix)}});
    return choice;
}

std::optional<PictureFileChoice> AskPictureFile(QWidget* parent, const QString& caption,
                                                const std::string& suggestion) {
    static const std::vector<ExportFileType> types = {{QStringLiteral("PNG (*.png)"), QStringLiteral("png")},
                                                      {QStringLiteral("SVG (*.svg)"), QStringLiteral("svg")},
                                                      {QStringLiteral("PDF (*.pdf)"), QStringLiteral("pdf")}};
    const std::optional<ExportFileChoice> chosen =
        AskExportFile(parent, caption, suggestion, types, "picture");
    if (!chosen) return std::nullopt;
    // The extension decides, not the filter: "x.pdf" typed under the PNG filter yields a PDF.
    const std::optional<PictureFormat> format = PictureFormatOf(chosen->Path);
    if (!format) {
        // For "x.jpg" the warning shows "jpg". AskExportFile has already remembered the folder and
        // type, although nothing is written.
        std::string suffix = ExtractFileExt(chosen->Path);
        if (!suffix.empty()) suffix.erase(0, 1); // the dot
        QMessageBox::warning(parent, caption,
                             T(text::UnknownPictureType).replace("%0", ReadablePath(suffix)));
        return std::nullopt;
    }
    return PictureFileChoice{chosen->Path, *format};
}

bool ExportPicture(QWidget* parent, const QString& caption, const std::string& suggestion, QSize size,
                   const std::function<QImage()>& image, const PicturePainter& paint) {
    const std::optional<PictureFileChoice> choice = AskPictureFile(parent, caption, suggestion);
    if (!choice) return false;
    try {
        WaitCursor wait;
        // PNG encodes the existing image, so `size` is unused for it. SVG and PDF are drawn afresh
        // at `size`, titled with the suggestion's file name.
        const QByteArray bytes =
            choice->Format == PictureFormat::Png
                ? EncodePng(image())
                : EncodePicture(choice->Format, size, paint, ReadablePath(ExtractFileName(suggestion)));
        WriteBytes(choice->Path, bytes);
    } catch (const std::exception& e) {
        ReportException(parent, e);
        return false;
    }
    return true;
}

} // namespace dz
