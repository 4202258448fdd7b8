#pragma once
// Pictures as files. A PNG is the white RGB32 image the clipboard gets; SVG and PDF are vector
// pictures of the same size whose unit is the image's pixel, so that texts set in points keep the
// size they have in the PNG. An SVG is well-formed XML whatever the texts drawn into it: characters
// XML forbids are left out of it (XmlText). Files are written atomically.
#include "export/PictureFormat.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <functional>
#include <string>

class QPainter;

namespace dz {

// Draws the picture; the area is already white.
using PicturePainter = std::function<void(QPainter&)>;

// The dots per inch of the images the program draws into: what a point of a font measures in them.
int PictureDpi();

// `paint` drawn into a picture of `size` pixels, encoded in `format`. A PDF has one page of that
// size. EInOutError when the encoding fails.
QByteArray EncodePicture(PictureFormat format, QSize size, const PicturePainter& paint,
                         const QString& title = {});
// An image that exists already (the graph as last painted on the screen) as PNG.
QByteArray EncodePng(const QImage& image);

// Writes bytes to `path` atomically (EInOutError on failure).
void WriteBytes(const std::string& path, const QByteArray& bytes);

} // namespace dz
