#pragma once
// Whether a file changed since it was read: its size and modification time, by its path's bytes
// (no text round trip, so any name works).
#include <cstdint>
#include <string>

namespace dz {

struct FileStamp {
    bool Exists = false;
    int64_t Size = 0;
    int64_t ModifiedNs = 0;
    bool operator==(const FileStamp&) const = default;
};

FileStamp StampOfFile(const std::string& path);

} // namespace dz
