#pragma once
// The kinds of picture file the program writes, told apart by the file name's extension.
#include <optional>
#include <string_view>

namespace dz {

enum class PictureFormat { Png, Svg, Pdf };

// .png, .svg or .pdf, in any case; nullopt for any other name.
std::optional<PictureFormat> PictureFormatOf(std::string_view path);
// "png", "svg" or "pdf".
const char* PictureSuffix(PictureFormat format);

} // namespace dz
