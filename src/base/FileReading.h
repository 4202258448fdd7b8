#pragma once
// Reading whole small files, and asking whether a file is there.
#include <cstdint>
#include <string>

namespace dz {

// The whole file; EInOutError when it cannot be read or is larger than maxBytes.
std::string ReadFileBytes(const std::string& path, uint64_t maxBytes = UINT64_MAX);
bool FileExists(const std::string& path);
// Size in bytes, -1 when the file does not exist.
int64_t FileSize(const std::string& path);

} // namespace dz
