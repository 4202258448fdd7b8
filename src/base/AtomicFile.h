#pragma once
// Saving files so that a failure at any moment leaves the old file as it was.
#include <cstdint>
#include <string>
#include <string_view>

namespace dz {

// Writes a file so that the target is either the old file or the complete new one, even when
// the process dies at any moment: the bytes go to an unnamed file in the target's folder
// (O_TMPFILE), which is synced and linked into place only on Commit(); the folder is synced
// after the rename. Where the file system has no unnamed files, a short hidden temporary name is
// used instead; it is removed on failure and on SIGTERM/SIGINT, and the next save of the same
// target removes one left by a killed process. A target that is a symbolic link stays a link:
// the file it points to is replaced. Destroying an uncommitted AtomicFile leaves the old file as
// it was and nothing beside it. Small writes are gathered in a buffer, large ones go to the file
// directly; the disk is set to work while writing goes on. Errors throw EInOutError.
class AtomicFile {
public:
    explicit AtomicFile(std::string target);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    void Write(std::string_view bytes);
    void Write(const void* data, size_t size);
    // Flushes, syncs and puts the file in place of the target.
    void Commit();
    const std::string& Target() const { return target_; }

private:
    void Flush();
    void WriteOut(const void* data, size_t size);
    void Discard() noexcept;

    std::string target_; // as given
    std::string final_;  // the file that gets replaced (symbolic links followed)
    std::string folder_;
    std::string temp_;   // the named temporary, when the file system needs one
    int fd_ = -1;
    int pendingSlot_ = -1; // the signal handler's entry for temp_
    bool unnamed_ = false;
    bool committed_ = false;
    std::string buffer_;
    uint64_t written_ = 0;     // bytes in the file
    uint64_t writtenBack_ = 0; // ... of which the system was asked to put on the disk
};

// The hidden temporary name AtomicFile uses for `target` (without folder) when it needs one:
// short, whatever the length of the target's name.
std::string TemporaryNameFor(std::string_view targetName);

namespace detail {
// Tests set this to exercise the named temporaries of file systems without O_TMPFILE.
extern bool forceNamedTemporaries;
} // namespace detail

// An AtomicFile with these bytes, committed.
void WriteFileAtomic(const std::string& path, std::string_view bytes);

} // namespace dz
