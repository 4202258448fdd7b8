#pragma once
// The parts of a path: folder, file name, extension. Paths are bytes; '/' separates folders.
#include <string>
#include <string_view>

namespace dz {

// Folder part including the final '/', empty when there is none.
std::string ExtractFilePath(std::string_view path);
// File name without folder.
std::string ExtractFileName(std::string_view path);
// Extension including the dot, as written ("" when there is none).
std::string ExtractFileExt(std::string_view path);

} // namespace dz
