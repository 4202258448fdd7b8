#include "base/AtomicFile.h"

#include "base/Errors.h"
#include "base/PathNames.h"
#include "base/SignalCleanup.h"
#include "base/TextHelpers.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace dz {

namespace {

std::string ErrorText(const std::string& what, const std::string& path) {
    return FileErrorText(what, path, errno);
}

// ---- Names -----------------------------------------------------------------------------------

std::string FolderOf(const std::string& path) {
    const std::string folder = ExtractFilePath(path);
    return folder.empty() ? std::string("./") : folder;
}

// The open descriptor a path names (/dev/stdout, /dev/stderr, /dev/fd/N, /proc/self/fd/N), -1 for
// any other path.
int DescriptorNamed(std::string_view path) {
    if (path == "/dev/stdout") return 1;
    if (path == "/dev/stderr") return 2;
    for (const std::string_view folder : {std::string_view("/dev/fd/"), std::string_view("/proc/self/fd/")}) {
        if (!path.starts_with(folder)) continue;
        const std::string_view digits = path.substr(folder.size());
        if (digits.empty() || digits.size() > 9) return -1;
        int fd = 0;
        for (char c : digits) {
            if (c < '0' || c > '9') return -1;
            fd = fd * 10 + (c - '0');
        }
        return fd;
    }
    return -1;
}

// The file a save to `path` replaces: symbolic links followed (a dangling one names the file
// to create), at most 40 of them as the system allows. A link to an open descriptor's name ends
// the walk there.
std::string FollowLinks(std::string path) {
    for (int hops = 0; hops < 40; ++hops) {
        if (DescriptorNamed(path) >= 0) return path;
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        std::string link(static_cast<size_t>(st.st_size > 0 ? st.st_size : PATH_MAX), '\0');
        const ssize_t n = ::readlink(path.c_str(), link.data(), link.size());
        if (n < 0) return path;
        link.resize(static_cast<size_t>(n));
        path = link.starts_with('/') ? link : ExtractFilePath(path) + link;
    }
    errno = ELOOP;
    throw EInOutError(ErrorText("Cannot create file", path));
}

std::string RandomSuffix() {
    static thread_local std::mt19937 rng{std::random_device{}()};
    static const char hex[] = "0123456789abcdef";
    std::string s(6, '0');
    for (char& c : s) c = hex[rng() % 16];
    return s;
}

constexpr size_t kSuffixSize = 6;

// A name this writer gives a temporary of the target `stem` stands for: the stem, then exactly
// the six hexadecimal digits of RandomSuffix.
bool IsOwnTemporaryName(std::string_view entry, std::string_view stem) {
    if (entry.size() != stem.size() + kSuffixSize || !entry.starts_with(stem)) return false;
    for (char c : entry.substr(stem.size()))
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// Removes the temporaries of `name` that a killed save left in `folder`. Only what is provably
// one of ours goes: a regular file with no other name whose name is our temporary name for this
// target. A temporary whose writer still runs is locked by it and stays.
void RemoveLeftovers(const std::string& folder, const std::string& name) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    const std::string stem = TemporaryNameFor(name);
    while (const dirent* e = ::readdir(dir)) {
        if (!IsOwnTemporaryName(e->d_name, stem)) continue;
        const std::string path = folder + e->d_name;
        struct stat named {};
        if (::lstat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode)) continue;
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) continue;
        struct stat opened {};
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
            opened.st_nlink == 1 && opened.st_ino == named.st_ino && opened.st_dev == named.st_dev)
            ::unlink(path.c_str());
        ::close(fd);
    }
    ::closedir(dir);
}

void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd); // some file systems refuse to sync a folder; the rename stands either way
    ::close(fd);
}

// A large file a save replaces, open for reading until ReleaseLater (or closed at once on failure).
// Small files are freed in no time: they are not held.
class OldFile {
public:
    explicit OldFile(const std::string& path) {
        constexpr off_t kLarge = 8 << 20;
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < kLarge) return;
        fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd_ >= 0 && (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode))) Close();
    }
    ~OldFile() { Close(); }
    OldFile(const OldFile&) = delete;
    OldFile& operator=(const OldFile&) = delete;
    void ReleaseLater() noexcept {
        if (fd_ < 0) return;
        try {
            std::thread([fd = fd_] { ::close(fd); }).detach();
            fd_ = -1;
        } catch (...) {
            Close();
        }
    }

private:
    void Close() noexcept {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    int fd_ = -1;
};

bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

constexpr size_t kBufferSize = 1 << 20;
// Writes of this size and more go to the file directly, without a copy into the buffer.
constexpr size_t kDirectWrite = 64 << 10;
// After this many bytes written the system is asked to start putting them on the disk, so that
// the disk works while the rest is produced and the sync at the end has little left to wait for.
constexpr uint64_t kWritebackStep = 2 << 20;

} // namespace

namespace detail {
bool forceNamedTemporaries = false;
} // namespace detail

std::string TemporaryNameFor(std::string_view targetName) {
    // A readable start of the name (whole UTF-8 characters), then a hash of all of it.
    size_t keep = std::min<size_t>(targetName.size(), 40);
    while (keep > 0 && keep < targetName.size() && (static_cast<unsigned char>(targetName[keep]) & 0xC0) == 0x80)
        --keep;
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : targetName) h = (h ^ c) * 1099511628211ull;
    static const char hex[] = "0123456789abcdef";
    std::string hash(16, '0');
    for (int i = 15; i >= 0; --i, h >>= 4) hash[static_cast<size_t>(i)] = hex[h & 15];
    return ".~" + std::string(targetName.substr(0, keep)) + "." + hash + ".";
}

AtomicFile::AtomicFile(std::string target, OtherTargets others) : target_(std::move(target)) {
    final_ = FollowLinks(target_);
    if (const int fd = DescriptorNamed(final_); fd >= 0 && others == OtherTargets::WriteInto) {
        OpenStream(::fcntl(fd, F_DUPFD_CLOEXEC, 3));
        return;
    }
    struct stat st {};
    if (::stat(target_.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            errno = EISDIR;
            throw EInOutError(ErrorText("Cannot create file", target_));
        }
        if (!S_ISREG(st.st_mode) && others == OtherTargets::Refuse)
            throw EInOutError("Cannot create file \"" + ReadableName(target_) + "\": not a regular file");
        if (!S_ISREG(st.st_mode)) {
            // A FIFO, a terminal, a device: written into as a plain write would (a FIFO waits for
            // its reader here), never replaced.
            int fd;
            do {
                fd = ::open(target_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
            } while (fd < 0 && errno == EINTR);
            if (fd >= 0 && ::fstat(fd, &st) == 0 && !S_ISREG(st.st_mode)) {
                OpenStream(fd);
                return;
            }
            // Replaced by a regular file meanwhile: that one is saved atomically, as any other.
            if (fd < 0) throw EInOutError(ErrorText("Cannot create file", target_));
            ::close(fd);
        }
        if (st.st_nlink > 1)
            throw EInOutError("Cannot replace file \"" + ReadableName(target_) + "\": it has " +
                              std::to_string(st.st_nlink) +
                              " names (hard links), and a save would leave the others with the old content");
        // What the user may not write is not replaced either, even where the folder allows it.
        if (::faccessat(AT_FDCWD, final_.c_str(), W_OK, AT_EACCESS) != 0)
            throw EInOutError(ErrorText("Cannot create file", target_));
    }
    folder_ = FolderOf(final_);
    OpenTemporary();
}

void AtomicFile::OpenStream(int fd) {
    if (fd < 0) throw EInOutError(ErrorText("Cannot create file", target_));
    fd_ = fd;
    stream_ = true;
}

void AtomicFile::OpenTemporary() {
    const std::string name = ExtractFileName(final_);
    RemoveLeftovers(folder_, name);

    if (!detail::forceNamedTemporaries && ::access("/proc/self/fd", X_OK) == 0) {
        fd_ = ::open(folder_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (fd_ >= 0) {
            unnamed_ = true;
        } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
            throw EInOutError(ErrorText("Cannot create file", target_));
        }
    }
    for (int attempt = 0; fd_ < 0 && attempt < 16; ++attempt) {
        temp_ = folder_ + TemporaryNameFor(name) + RandomSuffix();
        fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0 && errno != EEXIST) throw EInOutError(ErrorText("Cannot create file", target_));
    }
    if (fd_ < 0) throw EInOutError("Cannot create file \"" + ReadableName(target_) + "\"");
    // The lock tells a later save that this temporary is still being written.
    ::flock(fd_, LOCK_EX);
    if (!unnamed_) pending_ = PendingTemporary(temp_);
}

AtomicFile::~AtomicFile() { Discard(); }

void AtomicFile::Discard() noexcept {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!committed_ && !temp_.empty()) ::unlink(temp_.c_str());
    pending_.Forget();
}

void AtomicFile::Write(std::string_view bytes) { Write(bytes.data(), bytes.size()); }

void AtomicFile::Write(const void* data, size_t size) {
    if (fd_ < 0) throw EInOutError("File \"" + ReadableName(target_) + "\" is closed");
    if (size < kDirectWrite && buffer_.size() + size <= kBufferSize) {
        if (buffer_.capacity() < kBufferSize) buffer_.reserve(kBufferSize);
        buffer_.append(static_cast<const char*>(data), size);
        return;
    }
    Flush();
    if (size >= kDirectWrite) {
        WriteOut(data, size);
    } else {
        buffer_.append(static_cast<const char*>(data), size);
    }
}

void AtomicFile::Flush() {
    WriteOut(buffer_.data(), buffer_.size());
    buffer_.clear();
}

void AtomicFile::WriteOut(const void* data, size_t size) {
    if (!WriteAll(fd_, static_cast<const char*>(data), size)) throw EInOutError(ErrorText("Cannot write file", target_));
    written_ += size;
    if (!stream_ && written_ - writtenBack_ >= kWritebackStep) {
        // Only a start: errors, if any, come from the sync in Commit.
        ::sync_file_range(fd_, static_cast<off_t>(writtenBack_), static_cast<off_t>(written_ - writtenBack_),
                          SYNC_FILE_RANGE_WRITE);
        writtenBack_ = written_;
    }
}

void AtomicFile::TakeOverOwnerAndMode() {
    struct stat old {}, fresh {};
    if (::stat(final_.c_str(), &old) != 0 || !S_ISREG(old.st_mode) || ::fstat(fd_, &fresh) != 0) return;
    if (old.st_nlink > 1)
        throw EInOutError("Cannot replace file \"" + ReadableName(target_) + "\": it has " +
                          std::to_string(old.st_nlink) +
                          " names (hard links), and a save would leave the others with the old content");
    // Owner and group first, as far as the process may set them (a user may give the file any of
    // their groups, only root another owner); a change of owner clears the set-ID bits.
    if ((old.st_uid != fresh.st_uid || old.st_gid != fresh.st_gid) && ::fchown(fd_, old.st_uid, old.st_gid) != 0)
        (void)!::fchown(fd_, static_cast<uid_t>(-1), old.st_gid);
    ::fchmod(fd_, old.st_mode & 07777);
}

void AtomicFile::Commit() {
    if (fd_ < 0) throw EInOutError("File \"" + ReadableName(target_) + "\" is closed");
    Flush();
    if (stream_) {
        committed_ = true;
        const int closeResult = ::close(fd_);
        fd_ = -1;
        if (closeResult != 0 && errno != EINTR) throw EInOutError(ErrorText("Cannot write file", target_));
        return;
    }
    TakeOverOwnerAndMode();
    if (::fsync(fd_) != 0) throw EInOutError(ErrorText("Cannot write file", target_));
    if (unnamed_) {
        // A name for the finished file, then the rename puts it in place of the target.
        const std::string name = ExtractFileName(final_);
        const std::string proc = "/proc/self/fd/" + std::to_string(fd_);
        for (int attempt = 0; attempt < 16; ++attempt) {
            temp_ = folder_ + TemporaryNameFor(name) + RandomSuffix();
            pending_ = PendingTemporary(temp_);
            if (::linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, temp_.c_str(), AT_SYMLINK_FOLLOW) == 0) break;
            const int error = errno;
            pending_.Forget();
            temp_.clear();
            errno = error;
            if (error != EEXIST) throw EInOutError(ErrorText("Cannot write file", target_));
        }
        if (temp_.empty()) throw EInOutError("Cannot write file \"" + ReadableName(target_) + "\"");
    }
    // The file replaced is held open over the rename: freeing its blocks, tens of milliseconds for
    // a large file, then waits for our close, which runs on a thread of its own once we are done.
    OldFile old(final_);
    if (::rename(temp_.c_str(), final_.c_str()) != 0) throw EInOutError(ErrorText("Cannot replace file", target_));
    committed_ = true;
    pending_.Forget();
    SyncFolder(folder_);
    old.ReleaseLater();
    const int closeResult = ::close(fd_);
    fd_ = -1;
    if (closeResult != 0 && errno != EINTR) throw EInOutError(ErrorText("Cannot write file", target_));
}

void WriteFileAtomic(const std::string& path, std::string_view bytes, AtomicFile::OtherTargets others) {
    AtomicFile f(path, others);
    f.Write(bytes);
    f.Commit();
}

} // namespace dz
