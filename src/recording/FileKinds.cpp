/*
 * Sorts a path by its upper-cased extension, dot included: "PM" at index 2 and 3 marks multi-point
 * files.
 */
#include "recording/FileKinds.h"

#include "base/PathNames.h"
#include "base/TextHelpers.h"

namespace dz {

bool IsMultiPointFileName(std::string_view path) {
    const std::string ext = UpperCase(ExtractFileExt(path));
    return ext.size() >= 4 && ext[2] == 'P' && ext[3] == 'M';
}

bool IsZlgFileName(std::string_view path) {
    return UpperCase(ExtractFileExt(path)) == ".ZLG";
}

} // namespace dz
