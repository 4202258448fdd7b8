#include "recording/LogFileInput.h"

#include "base/Errors.h"
#include "base/FileReading.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace dz {

namespace {

constexpr int64_t kBlock = 1 << 20;
constexpr int64_t kFirstBlock = 64 << 10;
constexpr int64_t kSmallestBlock = 4096;

std::string IoErrorText(const char* what, const std::string& path) {
    return FileErrorText(what, path, errno);
}

} // namespace

ByteBuffer::~ByteBuffer() {
    std::free(data_);
}

ByteBuffer::ByteBuffer(ByteBuffer&& other) noexcept : data_(other.data_), size_(other.size_) {
    other.data_ = nullptr;
    other.size_ = 0;
}

ByteBuffer& ByteBuffer::operator=(ByteBuffer&& other) noexcept {
    if (this != &other) {
        std::free(data_);
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

void ByteBuffer::Resize(size_t size) {
    if (size == 0) {
        Free();
        return;
    }
    void* grown = std::realloc(data_, size);
    if (!grown) throw std::bad_alloc();
    data_ = static_cast<char*>(grown);
    size_ = size;
}

void ByteBuffer::Free() {
    std::free(data_);
    data_ = nullptr;
    size_ = 0;
}

LogFileInput::LogFileInput(std::string_view bytes)
    : data_(bytes.data()), end_(bytes.size()), readable_(bytes.size()),
      size_(static_cast<int64_t>(bytes.size())), eof_(true) {}

LogFileInput::LogFileInput(const std::string& path) : path_(path) {
    // Only a regular file: a FIFO or a device is refused before it is opened.
    file_.fd = OpenRegularFileForReading(path).Release();
    struct stat st {};
    if (::fstat(file_.fd, &st) != 0) throw EInOutError(IoErrorText("Cannot open file", path));
    size_ = static_cast<int64_t>(st.st_size);
    // The first block is small: a small file needs no block of a MiB (its fresh pages would cost
    // more than reading the file), and a large one is read on several threads from its first row
    // on. One byte more than the file lets the first read take all of it. The blocks grow to a
    // MiB as the reading goes on.
    storage_.Resize(static_cast<size_t>(std::clamp<int64_t>(size_ + 1, kSmallestBlock, kFirstBlock)));
    data_ = storage_.data();
    readable_ = storage_.size();
}

LogFileInput::FileHandle::~FileHandle() {
    if (fd >= 0) ::close(fd);
}

size_t LogFileInput::ReadAt(int64_t offset, char* out, size_t count) const {
    size_t done = 0;
    while (done < count) {
        const ssize_t n = ::pread(file_.fd, out + done, count - done,
                                  static_cast<off_t>(offset) + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw EInOutError(IoErrorText("Cannot read file", path_));
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    return done;
}

void LogFileInput::Release() {
    if (!file_.Open()) return;
    storage_.Free();
    data_ = nullptr;
    end_ = readable_ = 0;
}

size_t LogFileInput::Refill(size_t keep) {
    if (keep > 0) {
        std::memmove(storage_.data(), storage_.data() + keep, end_ - keep);
        end_ -= keep;
        offset_ += static_cast<int64_t>(keep);
    }
    if (end_ == storage_.size())
        storage_.Resize(storage_.size() * 2);
    else if (storage_.size() < static_cast<size_t>(kBlock))
        storage_.Resize(std::min(storage_.size() * 2, static_cast<size_t>(kBlock)));
    data_ = storage_.data();
    readable_ = storage_.size();
    ssize_t n;
    do {
        n = ::read(file_.fd, storage_.data() + end_, storage_.size() - end_);
    } while (n < 0 && errno == EINTR);
    if (n < 0) throw EInOutError(IoErrorText("Cannot read file", path_));
    if (n == 0) {
        eof_ = true;
        return keep;
    }
    end_ += static_cast<size_t>(n);
    return keep;
}

} // namespace dz
