/*
 * Encodes drawings as PNG, SVG or PDF bytes in memory and writes them to files atomically. Each
 * encoder fills its area white and then calls the painter. EncodePicture picks the encoder by
 * format after raising each side to at least one pixel. SVG and PDF take PictureDpi as their
 * resolution, so one painter unit is one pixel of the PNG.
 */
#include "export/PictureFile.h"

#include "base/AtomicFile.h"
#include "base/Errors.h"
#include "export/XmlText.h"
#include "gui/QtText.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <string_view>

namespace dz {

namespace {

QByteArray EncodeRaster(QSize size, const PicturePainter& paint) {
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        // The painter has to end, here by leaving the scope, before the image is encoded.
        QPainter p(&img);
        paint(p);
    }
    return EncodePng(img);
}

QByteArray EncodeSvg(QSize size, const PicturePainter& paint, const QString& title) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setResolution(PictureDpi());
    // The generator writes the title as it is, markup included: it holds a mark that the title
    // replaces below.
    static const QByteArray kTitleMark = "DIRidezTitleMark";
    if (!title.isEmpty()) svg.setTitle(QString::fromLatin1(kTitleMark));
    QPainter p;
    if (!p.begin(&svg)) throw EInOutError("Cannot draw the picture as SVG");
    p.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    paint(p);
    p.end();
    // The generator writes drawn texts as they are, a control character in a comment too; XML
    // forbids those, and a reader would refuse the whole picture.
    const std::string_view written(bytes.constData(), static_cast<size_t>(bytes.size()));
    // A cleaned copy is made only when the output holds characters that XML forbids.
    if (!IsXmlText(written)) {
        const std::string clean = XmlText(written);
        bytes = QByteArray(clean.data(), static_cast<qsizetype>(clean.size()));
    }
    // Done after the XmlText pass, so the title is never cleaned; it goes in through
    // XmlElementText instead of as raw markup.
    if (!title.isEmpty())
        bytes.replace("<title>" + kTitleMark + "</title>",
                      "<title>" + QByteArray::fromStdString(XmlElementText(S(title))) + "</title>");
    return bytes;
}

QByteArray EncodePdf(QSize size, const PicturePainter& paint, const QString& title) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    pdf.setTitle(title);
    pdf.setCreator(QStringLiteral("DIRidez"));
    pdf.setResolution(PictureDpi());
    const double dpi = PictureDpi();
    // Page size in inches is pixels over dpi: 960×480 at 96 dpi gives a 10×5 inch page with no
    // margins, so the white fill covers the whole page.
    pdf.setPageLayout(QPageLayout(QPageSize(QSizeF(size.width() / dpi, size.height() / dpi), QPageSize::Inch,
                                            QString(), QPageSize::ExactMatch),
                                  QPageLayout::Portrait, QMarginsF()));
    QPainter p;
    if (!p.begin(&pdf)) throw EInOutError("Cannot draw the picture as PDF");
    p.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    paint(p);
    p.end();
    return bytes;
}

} // namespace

int PictureDpi() {
    // Measured once from a 1×1 image and kept; every SVG and PDF uses the same value.
    static const int dpi = QImage(1, 1, QImage::Format_RGB32).logicalDpiY();
    return dpi;
}

QByteArray EncodePicture(PictureFormat format, QSize size, const PicturePainter& paint,
                         const QString& title) {
    // A side of zero or less becomes 1, e.g. 0×300 becomes 1×300, so no encoder gets an empty
    // area.
    size = size.expandedTo(QSize(1, 1));
    switch (format) {
    case PictureFormat::Svg:
        return EncodeSvg(size, paint, title);
    case PictureFormat::Pdf:
        return EncodePdf(size, paint, title);
    case PictureFormat::Png:
        // PNG falls through to the raster encoder after the switch.
        break;
    }
    return EncodeRaster(size, paint);
}

QByteArray EncodePng(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Throws instead of returning empty bytes, so a failed encoding never reaches WriteBytes.
    if (!image.save(&buffer, "PNG")) throw EInOutError("Cannot encode the picture as PNG");
    return bytes;
}

void WriteBytes(const std::string& path, const QByteArray& bytes) {
    WriteFileAtomic(path, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

} // namespace dz
