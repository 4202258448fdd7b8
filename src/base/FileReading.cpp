#include "base/FileReading.h"

#include "base/Errors.h"
#include "base/TextHelpers.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dz {

namespace {

EInOutError NotARegularFile(const std::string& path) {
    return EInOutError("Cannot open file \"" + ReadableName(path) + "\": not a regular file");
}

} // namespace

FileDescriptor::~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.Release();
    }
    return *this;
}

FileDescriptor OpenRegularFileForReading(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) throw EInOutError(FileErrorText("Cannot open file", path, errno));
    if (!S_ISREG(st.st_mode)) throw NotARegularFile(path);
    // The name may have been given to a FIFO since: non-blocking, the open cannot wait for a
    // writer, and what was opened is checked again.
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) throw EInOutError(FileErrorText("Cannot open file", path, errno));
    FileDescriptor file(fd);
    if (::fstat(fd, &st) != 0) throw EInOutError(FileErrorText("Cannot open file", path, errno));
    if (!S_ISREG(st.st_mode)) throw NotARegularFile(path);
    // A regular file's reads never wait; the flag goes, so that nobody sees it.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return file;
}

FileStream OpenRegularFileStream(const std::string& path) {
    FileDescriptor file = OpenRegularFileForReading(path);
    std::FILE* f = ::fdopen(file.Get(), "rb");
    if (!f) throw EInOutError(FileErrorText("Cannot open file", path, errno));
    file.Release();
    return FileStream(f);
}

std::string ReadFileBytes(const std::string& path, uint64_t maxBytes) {
    const FileDescriptor file = OpenRegularFileForReading(path);
    std::string out;
    // Room for the whole file at once: a string growing by doubling would briefly need three
    // times a large file's size. A file that grows meanwhile is still read to its end.
    struct stat st {};
    if (::fstat(file.Get(), &st) == 0 && st.st_size > 0 && static_cast<uint64_t>(st.st_size) <= maxBytes)
        out.reserve(static_cast<size_t>(st.st_size));
    char buf[1 << 16];
    while (true) {
        const ssize_t n = ::read(file.Get(), buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw EInOutError(FileErrorText("Cannot read file", path, errno));
        if (n == 0) break;
        if (out.size() + static_cast<size_t>(n) > maxBytes)
            throw EInOutError("File \"" + ReadableName(path) + "\" is too large");
        out.append(buf, static_cast<size_t>(n));
    }
    return out;
}

bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

int64_t FileSize(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return -1;
    return static_cast<int64_t>(st.st_size);
}

} // namespace dz
