#pragma once
// Asking where a picture goes and writing it there, for the windows' export commands. The file
// type follows the name's extension (.png, .svg or .pdf) or, for a name without one, the type
// chosen in the dialog. The folder and the type are remembered for the next export.
#include "export/PictureFile.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace dz {

struct PictureFileChoice {
    QString Path;
    PictureFormat Format = PictureFormat::Png;
};

// The save dialog; `suggestion` is a path without extension whose folder is used until an export
// has been made. nullopt when cancelled, or for a name of another type (after saying so).
std::optional<PictureFileChoice> AskPictureFile(QWidget* parent, const QString& caption,
                                                const QString& suggestion);

// Asks, then writes: `image` gives the PNG, `paint` draws the SVG or PDF of `size`. Errors are
// shown in the standard error report. True when the file was written.
bool ExportPicture(QWidget* parent, const QString& caption, const QString& suggestion, QSize size,
                   const std::function<QImage()>& image, const PicturePainter& paint);

} // namespace dz
