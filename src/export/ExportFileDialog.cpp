#include "export/ExportFileDialog.h"

#include "base/ConfigFolder.h"
#include "base/ExportTexts.h"
#include "base/StateFile.h"
#include "gui/GuiSupport.h"
#include "gui/QtText.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace dz {

namespace {

std::string FolderKey(const std::string& kind) {
    return "export." + kind + ".folder";
}

std::string TypeKey(const std::string& kind) {
    return "export." + kind + ".type";
}

} // namespace

std::string RememberedChoice(const std::string& key, const std::string& fallback) {
    StateFile state;
    state.Load(StateFilePath());
    return state.Get(key, fallback);
}

void RememberChoices(const std::vector<std::pair<std::string, std::string>>& values) {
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
                                              const QString& suggestion,
                                              const std::vector<ExportFileType>& types,
                                              const std::string& kind) {
    const QString folder = Q(RememberedChoice(FolderKey(kind)));
    const QString lastSuffix = Q(RememberedChoice(TypeKey(kind)));
    QStringList filters;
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
    const QFileInfo suggested(suggestion);
    dialog.setDirectory(!folder.isEmpty() && QDir(folder).exists() ? folder : suggested.absolutePath());
    // Without extension, so that the type chosen in the dialog decides.
    dialog.selectFile(suggested.fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;

    ExportFileChoice choice;
    choice.Path = dialog.selectedFiles().first();
    choice.Type = std::max(0, static_cast<int>(filters.indexOf(dialog.selectedNameFilter())));
    if (!types.empty())
        RememberChoices({{FolderKey(kind), S(QFileInfo(choice.Path).absolutePath())},
                         {TypeKey(kind), S(types[static_cast<size_t>(choice.Type)].Suffix)}});
    return choice;
}

std::optional<PictureFileChoice> AskPictureFile(QWidget* parent, const QString& caption,
                                                const QString& suggestion) {
    static const std::vector<ExportFileType> types = {{QStringLiteral("PNG (*.png)"), QStringLiteral("png")},
                                                      {QStringLiteral("SVG (*.svg)"), QStringLiteral("svg")},
                                                      {QStringLiteral("PDF (*.pdf)"), QStringLiteral("pdf")}};
    const std::optional<ExportFileChoice> chosen =
        AskExportFile(parent, caption, suggestion, types, "picture");
    if (!chosen) return std::nullopt;
    const std::optional<PictureFormat> format = PictureFormatOf(S(chosen->Path));
    if (!format) {
        QMessageBox::warning(parent, caption,
                             T(rows::UnknownPictureType).replace("%0", QFileInfo(chosen->Path).suffix()));
        return std::nullopt;
    }
    return PictureFileChoice{chosen->Path, *format};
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
