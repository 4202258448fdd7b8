/*
 * Splits a path at its last '/'; the extension is searched in the file name alone, so a dot in a
 * folder name never counts.
 */
#include "base/PathNames.h"

namespace dz {

std::string ExtractFilePath(std::string_view path) {
    size_t p = path.find_last_of('/');
    // For "dir/x.log", p is 3, giving "dir/".
    return p == std::string_view::npos ? std::string() : std::string(path.substr(0, p + 1));
}

std::string ExtractFileName(std::string_view path) {
    size_t p = path.find_last_of('/');
    return std::string(p == std::string_view::npos ? path : path.substr(p + 1));
}

std::string ExtractFileExt(std::string_view path) {
    std::string name = ExtractFileName(path);
    size_t p = name.find_last_of('.');
    return p == std::string::npos ? std::string() : name.substr(p);
}

} // namespace dz
