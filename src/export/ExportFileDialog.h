#pragma once
// Asking where an exported file goes, for the windows' export commands: pictures, the report, CSV.
// The dialog starts in the folder last used for the same kind of file and with the type last chosen.
#include "export/PictureFile.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QWidget;

namespace dz {

// The export dialogs' remembered choices ("export.<kind>.<what>" keys of the state file). Saving
// never fails an export: a state file that cannot be written is left as it is.
std::string RememberedChoice(const std::string& key, const std::string& fallback = {});
void RememberChoices(const std::vector<std::pair<std::string, std::string>>& values);

struct ExportFileType {
    QString Filter; // "PDF (*.pdf)"
    QString Suffix; // "pdf": added to a name without extension while this type is chosen
};

struct ExportFileChoice {
    std::string Path; // the file system's bytes
    int Type = 0; // index into the types offered
};

// The path an export proposes: beside `file` (a path, as bytes) with its name and `what` after a
// dash, no extension ("/data/night-graph"); `fallbackFolder` and `fallbackName` when there is no
// file.
std::string ExportSuggestion(const std::string& file, const std::string& fallbackFolder,
                             const std::string& fallbackName, const std::string& what);

// The save dialog. `suggestion` is a path without extension, as bytes; its folder is used until a
// file of this `kind` ("picture", "report", ...) has been written. The chosen path keeps the
// suggestion's bytes where the user kept its name, so a name that is no valid UTF-8 survives the
// dialog. nullopt when cancelled.
std::optional<ExportFileChoice> AskExportFile(QWidget* parent, const QString& caption,
                                              const std::string& suggestion,
                                              const std::vector<ExportFileType>& types,
                                              const std::string& kind);

// The save dialog for a picture: its type follows the name's extension (.png, .svg or .pdf) or, for
// a name without one, the type chosen in the dialog. nullopt when cancelled, or for a name of
// another type (after saying so).
struct PictureFileChoice {
    std::string Path;
    PictureFormat Format = PictureFormat::Png;
};
std::optional<PictureFileChoice> AskPictureFile(QWidget* parent, const QString& caption,
                                                const std::string& suggestion);

// Asks, then writes: `image` gives the PNG, `paint` draws the SVG or PDF of `size`. Errors are
// shown in the standard error report. True when the file was written.
bool ExportPicture(QWidget* parent, const QString& caption, const std::string& suggestion, QSize size,
                   const std::function<QImage()>& image, const PicturePainter& paint);

} // namespace dz
