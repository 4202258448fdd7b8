// Any bytes as a device log or a multi-point file, drawn as an SVG picture with a file name from
// the input in its title: the picture must be XML that a strict reader takes whole, whatever the
// texts of the input hold. Qt's reader checks every character against XML 1.0; pugixml would not.
//   byte 0: bit 0 a multi-point file (else a log), bits 1-2 the log's picture (graph, the
//           copy-all picture, the histograms), bits 3-4 the multi-point file's name extension
//   byte 1: the length of the file name that follows (at most 31 bytes); the rest is the file.
#include "base/Errors.h"
#include "export/PictureFile.h"
#include "mpm/MPMFile.h"
#include "mpm/MultiPointPaint.h"
#include "recording/LogReader.h"
#include "analysis/Stats.h"
#include "viewer/ViewerPictures.h"

#include <QGuiApplication>
#include <QXmlStreamReader>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace {

void RequireWellFormed(const QByteArray& svg) {
    QXmlStreamReader xml(svg);
    while (!xml.atEnd()) xml.readNext();
    if (xml.hasError()) std::abort();
}

QByteArray LogPicture(std::string_view bytes, const std::string& name, int picture) {
    dz::TRecording rec;
    dz::LoadOptions options;
    options.Threads = 1;
    try {
        if (dz::LoadLogFromBuffer(rec, "/nonexistent-folder/" + name, bytes, options) != dz::LoadOutcome::Loaded)
            return {};
    } catch (const std::exception&) {
        return {};
    }
    if (rec.SampleCount() == 0) return {};
    rec.ApplyChannelTree(rec.BuildChannelTree());
    for (int32_t i = 0; i < rec.ChannelCount() && i < dz::MaxChannels; ++i)
        rec.ChannelShown[static_cast<size_t>(i)] = true;
    dz::PictureContext pc;
    pc.Edges = picture != 0;
    pc.Font = QGuiApplication::font();
    QSize size(400, 300);
    dz::PicturePainter paint;
    if (picture == 0) {
        dz::makestats(rec, pc.Edges, size.width());
        paint = [&](QPainter& p) { dz::PaintGraphPicture(p, rec, pc, size, true); };
    } else if (picture == 1) {
        dz::makestats(rec, pc.Edges, size.width());
        size = dz::CopyAllSize(rec);
        paint = [&](QPainter& p) { dz::PaintCopyAll(p, rec, pc, 200, 1000); };
    } else {
        dz::makestats(rec, true, size.width());
        size = dz::CopyHistogramsSize(rec, 200);
        paint = [&](QPainter& p) { dz::PaintCopyHistograms(p, rec, pc, 200); };
    }
    dz::CompleteShownStats(rec);
    if (size.isEmpty()) return {};
    return dz::EncodePicture(dz::PictureFormat::Svg, size, paint, QString::fromUtf8(name.data(), name.size()));
}

QByteArray MultiPointPicture(std::string_view bytes, const std::string& name) {
    dz::TMPDataSets sets;
    try {
        dz::ReadMPM(bytes, name, sets);
    } catch (const dz::EFileFormatError&) {
    }
    std::vector<dz::TMPDataSet*> pointers;
    for (const auto& ds : sets) pointers.push_back(ds.get());
    const QSize size = dz::AllPicturesSize(pointers.size());
    if (size.isEmpty()) return {};
    return dz::EncodePicture(
        dz::PictureFormat::Svg, size, [&](QPainter& p) { dz::PaintAllPictures(p, pointers, '.'); },
        QString::fromUtf8(name.data(), name.size()));
}

} // namespace

// Fontconfig keeps its caches to the end of the process: not a leak of ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static int argc = 1;
    static char name0[] = "fuzz_picture";
    static char* argv[] = {name0, nullptr};
    static const bool offscreen = qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
    (void)offscreen;
    if (size < 2) return 0;
    const size_t nameLength = std::min<size_t>(data[1] % 32, size - 2);
    const std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);
    std::string name(rest.substr(0, nameLength));
    const std::string_view file = rest.substr(nameLength);
    QByteArray svg;
    if (data[0] & 1) {
        static const char* const kExtensions[] = {".4PM", ".6PM", ".9PM", ".5pm"};
        svg = MultiPointPicture(file, name + kExtensions[(data[0] >> 3) % 4]);
    } else {
        svg = LogPicture(file, name + ".txt", (data[0] >> 1) % 3);
    }
    if (!svg.isEmpty()) RequireWellFormed(svg);
    return 0;
}
