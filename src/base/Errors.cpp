#include "base/Errors.h"

#include "base/TextHelpers.h"

#include <cstring>

namespace dz {

std::string FileErrorText(std::string_view what, std::string_view path, int error) {
    return std::string(what) + " \"" + ReadableName(path) + "\": " + std::strerror(error);
}

} // namespace dz
