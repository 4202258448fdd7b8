/*
 * Builds the messages of file and memory errors, naming the file the way ReadableName shows it.
 */
#include "base/Errors.h"

#include "base/Language.h"
#include "base/TextHelpers.h"

#include <cstring>

namespace dz {

std::string FileErrorText(std::string_view what, std::string_view path, int error) {
    return std::string(what) + " \"" + ReadableName(path) + "\": " + std::strerror(error);
}

EOutOfMemory::EOutOfMemory(std::string_view path) : message_(Text(text::NotEnoughMemoryToRead)) {
    const size_t at = message_.find("%0");
    // Only the first %0 is replaced; a text without one stays unchanged.
    if (at != std::string::npos) message_.replace(at, 2, "\"" + ReadableName(path) + "\"");
}

std::string NotEnoughMemoryText() {
    return Text(text::NotEnoughMemory);
}

} // namespace dz
