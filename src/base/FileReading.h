#pragma once
// Opening files for reading, reading whole small files, and asking whether a file is there.
//
// Every reader opens its file through OpenRegularFileForReading (or a function here that calls
// it): only a regular file is read. A FIFO, a terminal, a device, a socket or a folder is refused
// before it is opened for reading, so that no reader waits for ever on a FIFO nobody writes, or
// takes the data of a device.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace dz {

// An open file descriptor, closed with the object.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor();
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.Release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }
    // Hands the descriptor over; the object no longer closes it.
    int Release() noexcept {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_ = -1;
};

// Opens `path` for reading if it is a regular file (symbolic links followed). Throws EInOutError
// naming the file when it cannot be opened, and "Cannot open file "NAME": not a regular file" for
// anything else; what is not a regular file is never opened.
FileDescriptor OpenRegularFileForReading(const std::string& path);

struct FileStreamCloser {
    void operator()(std::FILE* f) const noexcept { std::fclose(f); }
};
using FileStream = std::unique_ptr<std::FILE, FileStreamCloser>;
// The same, as a C stream for reading ("rb").
FileStream OpenRegularFileStream(const std::string& path);

// The whole file, a regular one; EInOutError when it cannot be read or is larger than maxBytes.
std::string ReadFileBytes(const std::string& path, uint64_t maxBytes = UINT64_MAX);
// Whether `path` is a regular file (symbolic links followed).
bool FileExists(const std::string& path);
// Size in bytes, -1 when the file does not exist.
int64_t FileSize(const std::string& path);

} // namespace dz
