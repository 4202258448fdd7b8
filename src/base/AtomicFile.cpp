#include "base/AtomicFile.h"

#include "base/Errors.h"
#include "base/PathNames.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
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
    return what + " \"" + path + "\": " + std::strerror(errno);
}

// ---- Named temporaries that a signal must not leave behind -----------------------------------

// A fixed table, so that the signal handler touches nothing but plain memory and unlink().
struct PendingTemp {
    std::atomic<int> state{0}; // 0 free, 1 being filled, 2 holds a path
    char path[PATH_MAX];
};
PendingTemp pendingTemps[16];
struct sigaction previousTerm, previousInt;

void RemovePendingTemps(int sig) {
    for (PendingTemp& t : pendingTemps)
        if (t.state.load() == 2) ::unlink(t.path);
    // Then what would have happened without us.
    const struct sigaction& previous = sig == SIGTERM ? previousTerm : previousInt;
    ::sigaction(sig, &previous, nullptr);
    ::raise(sig);
}

void InstallSignalCleanup() {
    static const bool installed = [] {
        struct sigaction sa {};
        sa.sa_handler = RemovePendingTemps;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESETHAND;
        ::sigaction(SIGTERM, &sa, &previousTerm);
        ::sigaction(SIGINT, &sa, &previousInt);
        return true;
    }();
    (void)installed;
}

// A slot for `path`, or -1 when all are taken (the next save still removes a leftover).
int RememberTemp(const std::string& path) {
    if (path.size() >= PATH_MAX) return -1;
    InstallSignalCleanup();
    for (int i = 0; i < 16; ++i) {
        int expected = 0;
        if (pendingTemps[i].state.compare_exchange_strong(expected, 1)) {
            std::memcpy(pendingTemps[i].path, path.c_str(), path.size() + 1);
            pendingTemps[i].state.store(2);
            return i;
        }
    }
    return -1;
}

void ForgetTemp(int slot) {
    if (slot >= 0) pendingTemps[slot].state.store(0);
}

// ---- Names -----------------------------------------------------------------------------------

std::string FolderOf(const std::string& path) {
    const std::string folder = ExtractFilePath(path);
    return folder.empty() ? std::string("./") : folder;
}

// The file a save to `path` replaces: symbolic links followed (a dangling one names the file
// to create), at most 40 of them as the system allows.
std::string FollowLinks(std::string path) {
    for (int hops = 0; hops < 40; ++hops) {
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

// A temporary named by an older version of the program: TARGET.tmp and up to six digits.
bool IsOldTemporaryOf(std::string_view entry, std::string_view name) {
    if (!entry.starts_with(name) || entry.substr(name.size(), 4) != ".tmp") return false;
    const std::string_view digits = entry.substr(name.size() + 4);
    if (digits.empty() || digits.size() > 6) return false;
    for (char c : digits)
        if (c < '0' || c > '9') return false;
    return true;
}

// Removes the temporaries of `name` that a killed save left in `folder`. A temporary whose
// writer still runs is locked by it and stays.
void RemoveLeftovers(const std::string& folder, const std::string& name) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    const std::string stem = TemporaryNameFor(name);
    while (const dirent* e = ::readdir(dir)) {
        const std::string_view entry = e->d_name;
        const std::string path = folder + std::string(entry);
        if (IsOldTemporaryOf(entry, name)) {
            struct stat st {};
            if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(path.c_str());
            continue;
        }
        if (!entry.starts_with(stem)) continue;
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) continue;
        struct stat opened {}, named {};
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 &&
            ::lstat(path.c_str(), &named) == 0 && opened.st_ino == named.st_ino && opened.st_dev == named.st_dev)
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

AtomicFile::AtomicFile(std::string target) : target_(std::move(target)) {
    final_ = FollowLinks(target_);
    folder_ = FolderOf(final_);
    struct stat st {};
    if (::stat(final_.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        errno = EISDIR;
        throw EInOutError(ErrorText("Cannot create file", target_));
    }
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
    if (fd_ < 0) throw EInOutError("Cannot create file \"" + target_ + "\"");
    // The lock tells a later save that this temporary is still being written.
    ::flock(fd_, LOCK_EX);
    if (!unnamed_) pendingSlot_ = RememberTemp(temp_);
}

AtomicFile::~AtomicFile() { Discard(); }

void AtomicFile::Discard() noexcept {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!committed_ && !temp_.empty()) ::unlink(temp_.c_str());
    ForgetTemp(pendingSlot_);
    pendingSlot_ = -1;
}

void AtomicFile::Write(std::string_view bytes) { Write(bytes.data(), bytes.size()); }

void AtomicFile::Write(const void* data, size_t size) {
    if (fd_ < 0) throw EInOutError("File \"" + target_ + "\" is closed");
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
    if (written_ - writtenBack_ >= kWritebackStep) {
        // Only a start: errors, if any, come from the sync in Commit.
        ::sync_file_range(fd_, static_cast<off_t>(writtenBack_), static_cast<off_t>(written_ - writtenBack_),
                          SYNC_FILE_RANGE_WRITE);
        writtenBack_ = written_;
    }
}

void AtomicFile::Commit() {
    if (fd_ < 0) throw EInOutError("File \"" + target_ + "\" is closed");
    Flush();
    // Keep the permissions of a file we replace.
    struct stat st {};
    if (::stat(final_.c_str(), &st) == 0) ::fchmod(fd_, st.st_mode & 07777);
    if (::fsync(fd_) != 0) throw EInOutError(ErrorText("Cannot write file", target_));
    if (unnamed_) {
        // A name for the finished file, then the rename puts it in place of the target.
        const std::string name = ExtractFileName(final_);
        const std::string proc = "/proc/self/fd/" + std::to_string(fd_);
        for (int attempt = 0; attempt < 16; ++attempt) {
            temp_ = folder_ + TemporaryNameFor(name) + RandomSuffix();
            pendingSlot_ = RememberTemp(temp_);
            if (::linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, temp_.c_str(), AT_SYMLINK_FOLLOW) == 0) break;
            const int error = errno;
            ForgetTemp(pendingSlot_);
            pendingSlot_ = -1;
            temp_.clear();
            errno = error;
            if (error != EEXIST) throw EInOutError(ErrorText("Cannot write file", target_));
        }
        if (temp_.empty()) throw EInOutError("Cannot write file \"" + target_ + "\"");
    }
    // The file replaced is held open over the rename: freeing its blocks, tens of milliseconds for
    // a large file, then waits for our close, which runs on a thread of its own once we are done.
    OldFile old(final_);
    if (::rename(temp_.c_str(), final_.c_str()) != 0) throw EInOutError(ErrorText("Cannot replace file", target_));
    committed_ = true;
    ForgetTemp(pendingSlot_);
    pendingSlot_ = -1;
    SyncFolder(folder_);
    old.ReleaseLater();
    const int closeResult = ::close(fd_);
    fd_ = -1;
    if (closeResult != 0 && errno != EINTR) throw EInOutError(ErrorText("Cannot write file", target_));
}

void WriteFileAtomic(const std::string& path, std::string_view bytes) {
    AtomicFile f(path);
    f.Write(bytes);
    f.Commit();
}

} // namespace dz
