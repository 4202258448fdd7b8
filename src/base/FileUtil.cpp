/*
 * Writes files through a temporary sibling that replaces the target only on Commit, and offers
 * stdio whole-file reading, stat checks, '/'-based path splitting and ASCII case mapping. Write,
 * then Commit; without a successful Commit the destructor removes the temporary file and leaves
 * the target as it was.
 */
#include "base/FileUtil.h"

#include "base/Errors.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace dz {

namespace {

std::string ErrorText(const std::string& what, const std::string& path) {
    return what + " \"" + path + "\": " + std::strerror(errno);
}

} // namespace

AtomicFile::AtomicFile(std::string target) : target_(std::move(target)) {
    std::random_device rd;
    // O_EXCL never reuses an existing name; EEXIST draws another random suffix, up to 16 tries.
    for (int attempt = 0; attempt < 16 && !file_; ++attempt) {
        temp_ = target_ + ".tmp" + std::to_string(rd() % 1000000);
        int fd = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            throw EInOutError(ErrorText("Cannot create file", target_));
        }
        file_ = ::fdopen(fd, "wb");
        // The descriptor has no stream yet, so it is closed by hand and the empty temporary file
        // removed.
        if (!file_) {
            ::close(fd);
            ::unlink(temp_.c_str());
            throw EInOutError(ErrorText("Cannot create file", target_));
        }
    }
    if (!file_) throw EInOutError("Cannot create file \"" + target_ + "\"");
}

AtomicFile::~AtomicFile() {
    if (file_) std::fclose(file_);
    if (!committed_) ::unlink(temp_.c_str());
}

void AtomicFile::Write(std::string_view bytes) { Write(bytes.data(), bytes.size()); }

void AtomicFile::Write(const void* data, size_t size) {
    if (!file_) throw EInOutError("File \"" + target_ + "\" is closed");
    if (size && std::fwrite(data, 1, size, file_) != size)
        throw EInOutError(ErrorText("Cannot write file", target_));
}

void AtomicFile::Commit() {
    if (!file_) throw EInOutError("File \"" + target_ + "\" is closed");
    // Flush then fsync, so that the renamed file already holds all written bytes on disk.
    bool ok = std::fflush(file_) == 0 && ::fsync(::fileno(file_)) == 0;
    // Closed whatever ok is; on failure the destructor then removes the temporary file.
    int closeResult = std::fclose(file_);
    file_ = nullptr;
    if (!ok || closeResult != 0) throw EInOutError(ErrorText("Cannot write file", target_));
    // Keep the permissions of a file we replace.
    struct stat st {};
    // With no target yet, the temporary file keeps the mode from 0666 and the umask.
    if (::stat(target_.c_str(), &st) == 0) ::chmod(temp_.c_str(), st.st_mode & 07777);
    // The temporary name is the target's plus a suffix, so rename stays within one directory.
    if (::rename(temp_.c_str(), target_.c_str()) != 0)
        throw EInOutError(ErrorText("Cannot replace file", target_));
    committed_ = true;
}

void WriteFileAtomic(const std::string& path, std::string_view bytes) {
    AtomicFile f(path);
    f.Write(bytes);
    f.Commit();
}

std::string ReadFileBytes(const std::string& path, uint64_t maxBytes) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) throw EInOutError(ErrorText("Cannot open file", path));
    std::string out;
    char buf[1 << 16];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        // Checked before appending: maxBytes 100 fails on the first 64 KiB read of a larger file.
        if (out.size() + n > maxBytes) {
            std::fclose(f);
            throw EInOutError("File \"" + path + "\" is too large");
        }
        out.append(buf, n);
    }
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) throw EInOutError(ErrorText("Cannot read file", path));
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

std::string ExtractFilePath(std::string_view path) {
    size_t p = path.find_last_of('/');
    // Keeps the slash: "a/b/c.txt" gives "a/b/"; a name without '/' gives "".
    return p == std::string_view::npos ? std::string() : std::string(path.substr(0, p + 1));
}

std::string ExtractFileName(std::string_view path) {
    size_t p = path.find_last_of('/');
    return std::string(p == std::string_view::npos ? path : path.substr(p + 1));
}

std::string ExtractFileExt(std::string_view path) {
    std::string name = ExtractFileName(path);
    size_t p = name.find_last_of('.');
    // The extension includes its dot and comes from the name only: "x.tar.gz" gives ".gz", "d.v/f"
    // gives "".
    return p == std::string::npos ? std::string() : name.substr(p);
}

std::string UpperCase(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return r;
}

std::string LowerCase(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return r;
}

bool IsMultiPointFileName(std::string_view path) {
    const std::string ext = UpperCase(ExtractFileExt(path));
    // ext starts with the dot, so ext[2] and ext[3] are its second and third letters: ".mpm"
    // matches.
    return ext.size() >= 4 && ext[2] == 'P' && ext[3] == 'M';
}

} // namespace dz
