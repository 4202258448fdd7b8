#pragma once
// Saving files so that a failure at any moment leaves the old file as it was.
#include "base/SignalCleanup.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace dz {

// Writes a file so that the target is either the old file or the complete new one, even when
// the process dies at any moment: the bytes go to an unnamed file in the target's folder
// (O_TMPFILE), which is synced and linked into place only on Commit(); the folder is synced
// after the rename. Where the file system has no unnamed files, a short hidden temporary name is
// used instead (TemporaryNameFor); it is removed on failure, on SIGTERM/SIGINT when the program
// asked for that (SignalCleanup.h), and by the next save of the same target when a killed process
// left it. Nothing else in the folder is ever removed. Destroying an uncommitted AtomicFile leaves
// the old file as it was and nothing beside it. Small writes are gathered in a buffer, large ones
// go to the file directly; the disk is set to work while writing goes on. Errors throw
// EInOutError, whose message names the target.
//
// The target is replaced only where a plain write would change it:
// - A symbolic link stays a link: the file it points to is replaced.
// - A file the user may not write (a read-only file, say) is refused with the system's message,
//   as a shell's redirection is.
// - The new file keeps the old one's permissions, and its owner and group where the process may
//   set them.
// - A file with more than one name (hard links) is refused: replacing it would leave the other
//   names with the old content, and writing it in place would not be atomic.
// - A folder is refused.
// - Anything else that exists - a FIFO, a terminal, a device - is not replaced but written into as
//   a stream, as cp and tee do; so are the names of open descriptors (/dev/stdout, /dev/stderr,
//   /dev/fd/N), which write to the descriptor as the program has it. A stream cannot be atomic:
//   what was written before a failure stays written.
class AtomicFile {
public:
    // What becomes of a target that exists and is neither a regular file nor a folder. The
    // program's own files (its state, its presets) refuse it: a FIFO there would stop the program
    // until something reads it.
    enum class OtherTargets { WriteInto, Refuse };

    explicit AtomicFile(std::string target, OtherTargets others = OtherTargets::WriteInto);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    void Write(std::string_view bytes);
    void Write(const void* data, size_t size);
    // Flushes, syncs and puts the file in place of the target (a stream: flushes and closes).
    void Commit();
    const std::string& Target() const { return target_; }
    // Whether the target is written into as a stream rather than replaced.
    bool Streaming() const { return stream_; }

private:
    void OpenStream(int fd);
    void OpenTemporary();
    void Flush();
    void WriteOut(const void* data, size_t size);
    void TakeOverOwnerAndMode();
    void Discard() noexcept;

    std::string target_; // as given
    std::string final_;  // the file that gets replaced (symbolic links followed)
    std::string folder_;
    std::string temp_; // the named temporary, when the file system needs one
    int fd_ = -1;
    PendingTemporary pending_; // temp_, for the signal handlers the program installed
    bool unnamed_ = false;
    bool stream_ = false;
    bool committed_ = false;
    std::string buffer_;
    uint64_t written_ = 0;     // bytes in the file
    uint64_t writtenBack_ = 0; // ... of which the system was asked to put on the disk
};

// The hidden temporary name AtomicFile uses for `target` (without folder) when it needs one:
// short, whatever the length of the target's name; six random hexadecimal digits follow it. The
// hash of the whole target name in it is the mark by which a later save knows a leftover as its
// own.
std::string TemporaryNameFor(std::string_view targetName);

namespace detail {
// Tests set this to exercise the named temporaries of file systems without O_TMPFILE.
extern bool forceNamedTemporaries;
} // namespace detail

// An AtomicFile with these bytes, committed.
void WriteFileAtomic(const std::string& path, std::string_view bytes,
                     AtomicFile::OtherTargets others = AtomicFile::OtherTargets::WriteInto);

} // namespace dz
