/*
 * Maps file names to picture formats by extension and formats to their bare suffixes; for the
 * three formats the two are inverse.
 */
#include "export/PictureFormat.h"

#include "base/PathNames.h"
#include "base/TextHelpers.h"

namespace dz {

std::optional<PictureFormat> PictureFormatOf(std::string_view path) {
    // Lowercased, so "graph.PNG" counts as PNG; the extension is compared with its dot.
    const std::string ext = LowerCase(ExtractFileExt(path));
    if (ext == ".png") return PictureFormat::Png;
    if (ext == ".svg") return PictureFormat::Svg;
    if (ext == ".pdf") return PictureFormat::Pdf;
    return std::nullopt;
}

// Png, and any value outside the three cases, gives "png".
const char* PictureSuffix(PictureFormat format) {
    switch (format) {
    case PictureFormat::Svg:
        return "svg";
    case PictureFormat::Pdf:
        return "pdf";
    case PictureFormat::Png:
        break;
    }
    return "png";
}

} // namespace dz
