// make-icons FOLDER: the program icon for the desktop's icon theme, drawn by the program's own
// icon code: a scalable SVG and PNGs of 48, 128 and 256 pixels.
#include "app/StartPicture.h"
#include "base/AtomicFile.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>
#include <cstdio>
#include <exception>
#include <string>

// Writes the program icon into the folder given as the only argument: a scalable SVG painted by
// PaintProgramIcon on a 64 by 64 canvas into an in-memory buffer, then PNGs of 48, 128 and 256
// pixels from ProgramIconImage, each saved with WriteFileAtomic. Without a display it uses the
// offscreen platform, and any exception, including a PNG that cannot be encoded, is reported with
// exit code 1.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-icons FOLDER\n");
        return 1;
    }
    // Must come before QGuiApplication is constructed, since the platform is chosen then; a value
    // the caller already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // A trailing slash is added, so "icons" gives "icons/diridez-48.png".
    const std::string folder = std::string(argv[1]) + "/";
    try {
        QBuffer svg;
        svg.open(QIODevice::WriteOnly);
        QSvgGenerator generator;
        generator.setOutputDevice(&svg);
        generator.setSize(QSize(64, 64));
        generator.setViewBox(QRect(0, 0, 64, 64));
        generator.setTitle(QStringLiteral("DIRidez"));
        QPainter painter(&generator);
        dz::PaintProgramIcon(painter, 64);
        // Ending the painter finishes the SVG document, so the buffer holds the complete text
        // before it is written.
        painter.end();
        dz::WriteFileAtomic(folder + "diridez.svg", svg.data().toStdString());
        for (int size : {48, 128, 256}) {
            QBuffer png;
            png.open(QIODevice::WriteOnly);
            if (!dz::ProgramIconImage(size).save(&png, "PNG"))
                throw std::runtime_error("cannot encode a PNG");
            dz::WriteFileAtomic(folder + "diridez-" + std::to_string(size) + ".png",
                                png.data().toStdString());
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make-icons: %s\n", e.what());
        return 1;
    }
    return 0;
}
