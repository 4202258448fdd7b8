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
    QString Path;
    int Type = 0; // index into the types offered
};

// The save dialog. `suggestion` is a path without extension; its folder is used until a file of
// this `kind` ("picture", "report", ...) has been written. nullopt when cancelled.
std::optional<ExportFileChoice> AskExportFile(QWidget* parent, const QString& caption,
                                              const QString& suggestion,
                                              const std::vector<ExportFileType>& types,
                                              const std::string& kind);

// The save dialog for a picture: its type follows the name's extension (.png, .svg or .pdf) or, for
// a name without one, the type chosen in the dialog. nullopt when cancelled, or for a name of
// another type (after saying so).
struct PictureFileChoice {
    QString Path;
    PictureFormat Format = PictureFormat::Png;
};
std::optional<PictureFileChoice> AskPictureFile(QWidget* parent, const QString& caption,
                                                const QString& suggestion);

// Asks, then writes: `image` gives the PNG, `paint` draws the SVG or PDF of `size`. Errors are
// shown in the standard error report. True when the file was written.
bool ExportPicture(QWidget* parent, const QString& caption, const QString& suggestion, QSize size,
                   const std::function<QImage()>& image, const PicturePainter& paint);

} // namespace dz
