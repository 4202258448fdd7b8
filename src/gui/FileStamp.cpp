/*
 * Stamps a file with stat on its path bytes: size and modification time in nanoseconds; an empty
 * path or a failing stat gives the default stamp, Exists false.
 */
#include "gui/FileStamp.h"

#include <sys/stat.h>

namespace dz {

FileStamp StampOfFile(const std::string& path) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return {};
    return {true, static_cast<int64_t>(st.st_size),
            static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + static_cast<int64_t>(st.st_mtim.tv_nsec)};
}

} // namespace dz
