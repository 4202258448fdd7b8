#pragma once
// File access shared by every reader and writer.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace dz {

// Writes a file so that the target is either the old file or the complete new one: the bytes go
// to a temporary file next to the target, which replaces the target only on Commit().
// Destroying an uncommitted AtomicFile removes the temporary file. Errors throw EInOutError.
class AtomicFile {
public:
    explicit AtomicFile(std::string target);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    void Write(std::string_view bytes);
    void Write(const void* data, size_t size);
    // Flushes, syncs and renames over the target.
    void Commit();
    const std::string& Target() const { return target_; }

private:
    std::string target_;
    std::string temp_;
    std::FILE* file_ = nullptr;
    bool committed_ = false;
};

void WriteFileAtomic(const std::string& path, std::string_view bytes);
// The whole file; EInOutError when it cannot be read or is larger than maxBytes.
std::string ReadFileBytes(const std::string& path, uint64_t maxBytes = UINT64_MAX);
bool FileExists(const std::string& path);
// Size in bytes, -1 when the file does not exist.
int64_t FileSize(const std::string& path);
// Folder part including the final '/', empty when there is none.
std::string ExtractFilePath(std::string_view path);
// File name without folder.
std::string ExtractFileName(std::string_view path);
// Extension including the dot, as written ("" when there is none).
std::string ExtractFileExt(std::string_view path);
std::string UpperCase(std::string_view s); // ASCII letters only
std::string LowerCase(std::string_view s); // ASCII letters only
// A file of the multi-point kind: its extension, dot included and upper-cased, has "PM" as its
// 3rd and 4th characters (".4PM", ".6pm"; not ".PM" or ".10PM").
bool IsMultiPointFileName(std::string_view path);

} // namespace dz
