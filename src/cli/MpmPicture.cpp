/*
 * Draws the copy-all picture of multi-point data sets, writes it to a file, and installs that
 * writer in writeMpmPicture while the program starts. PNG goes through a raster image, while SVG
 * and PDF are painted as vectors by EncodePicture, which is also handed the file name. A set list
 * that gives an empty size is refused before anything is drawn.
 */
#include "cli/MpmPicture.h"

#include "base/Errors.h"
#include "base/PathNames.h"
#include "export/PictureFile.h"
#include "gui/QtText.h"
#include "mpm/MultiPointPaint.h"

#include <QByteArray>
#include <QImage>
#include <vector>

namespace dz::cli {

namespace {

void WriteMpmPicture(const TMPDataSets& sets, char decimalSeparator, const std::string& path) {
    std::vector<TMPDataSet*> pointers;
    for (const auto& ds : sets) pointers.push_back(ds.get());
    const QSize size = AllPicturesSize(pointers.size());
    if (size.isEmpty()) throw EOperationRefused("Nothing to draw: the file has no data sets");
    // An unknown extension falls back to PNG. The mpm command has already turned such names away.
    const PictureFormat format = PictureFormatOf(path).value_or(PictureFormat::Png);
    QByteArray bytes;
    if (format == PictureFormat::Png) {
        const QImage img = RenderAllPictures(pointers, decimalSeparator);
        if (img.isNull()) throw EOperationRefused("Nothing to draw: the file has no data sets");
        bytes = EncodePng(img);
    } else {
        bytes = EncodePicture(
            format, size, [&](QPainter& p) { PaintAllPictures(p, pointers, decimalSeparator); },
            Q(ExtractFileName(path)));
    }
    WriteBytes(path, bytes);
}

[[maybe_unused]] const bool registered = (writeMpmPicture = WriteMpmPicture, true);

} // namespace

} // namespace dz::cli
