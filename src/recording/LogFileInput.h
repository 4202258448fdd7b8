#pragma once
// The bytes of a log: a file read block by block, or bytes the caller holds. (A log ends at its
// first Ctrl-Z: the line scanners see to that.)
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dz {

// Bytes from malloc, grown with realloc: a large buffer grows where it is (the system moves its
// pages instead of copying them), and its pages count only once they are written - a line of
// hundreds of megabytes needs little more memory than its bytes.
class ByteBuffer {
public:
    ByteBuffer() = default;
    ~ByteBuffer();
    ByteBuffer(ByteBuffer&& other) noexcept;
    ByteBuffer& operator=(ByteBuffer&& other) noexcept;
    ByteBuffer(const ByteBuffer&) = delete;
    ByteBuffer& operator=(const ByteBuffer&) = delete;

    char* data() const { return data_; }
    size_t size() const { return size_; }
    // Keeps the bytes up to the smaller size; the bytes added are not set. Throws std::bad_alloc.
    void Resize(size_t size);
    void Free();

private:
    char* data_ = nullptr;
    size_t size_ = 0;
};

class LogFileInput {
public:
    // The bytes given, all at once; they must outlive the input.
    static LogFileInput FromBytes(std::string_view bytes) { return LogFileInput(bytes); }
    // The file at `path`, read on demand. EInOutError when it cannot be opened or is no regular
    // file.
    static LogFileInput OpenFile(const std::string& path) { return LogFileInput(path); }

    LogFileInput(const LogFileInput&) = delete;
    LogFileInput& operator=(const LogFileInput&) = delete;

    // The bytes read so far, up to End().
    const char* Data() const { return data_; }
    size_t End() const { return end_; }
    // Memory after Data() that may be read, at least End(): whole blocks can be scanned at once
    // without looking at the end of the line first.
    size_t Readable() const { return readable_; }
    // True when End() is the end of the log.
    bool AtEnd() const { return eof_; }
    // The size of the file (of the bytes), for estimating its rows.
    int64_t Size() const { return size_; }
    // Where Data() lies in the log.
    int64_t Offset() const { return offset_; }

    // The bytes given to FromBytes, all of them (nullptr for a file).
    const char* Bytes() const { return file_.Open() ? nullptr : data_; }
    // Reads up to `count` bytes of the file from `offset` on into `out`, fewer only at the file's
    // end; for any thread, independent of Refill. EInOutError when the file cannot be read.
    size_t ReadAt(int64_t offset, char* out, size_t count) const;
    // Gives back the buffer of the block reading.
    void Release();

    // Reads the next block. The bytes from `keep` on stay and move to the front; the return
    // value is how far they moved. The buffer grows when `keep` is 0 and it is full, so a line
    // may be longer than a block; the small first block doubles at each read up to a MiB.
    // EInOutError when the file cannot be read.
    size_t Refill(size_t keep);

private:
    explicit LogFileInput(std::string_view bytes);
    explicit LogFileInput(const std::string& path);

    class FileHandle {
    public:
        ~FileHandle();
        bool Open() const { return fd >= 0; }
        int fd = -1;
    };

    FileHandle file_;
    std::string path_;
    ByteBuffer storage_;
    const char* data_ = nullptr;
    size_t end_ = 0;
    size_t readable_ = 0;
    int64_t size_ = 0;
    int64_t offset_ = 0;
    bool eof_ = false;
};

} // namespace dz
