#include "recording/LogFileInput.h"

#include "base/Errors.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dz {

namespace {

constexpr char kCtrlZ = 26;
constexpr int64_t kBlock = 1 << 20;
constexpr int64_t kSmallestBlock = 4096;

std::string IoErrorText(const char* what, const std::string& path) {
    return std::string(what) + " \"" + path + "\": " + std::strerror(errno);
}

} // namespace

LogFileInput::LogFileInput(std::string_view bytes)
    : data_(bytes.data()), end_(bytes.size()), readable_(bytes.size()),
      size_(static_cast<int64_t>(bytes.size())), eof_(true) {
    StopAtCtrlZ(0);
}

LogFileInput::LogFileInput(const std::string& path) : path_(path) {
    int& fd = file_.fd;
    do {
        // Non-blocking: a FIFO must not hang the open; it is refused below anyway.
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) throw EInOutError(IoErrorText("Cannot open file", path));
    struct stat st {};
    if (::fstat(fd, &st) != 0) throw EInOutError(IoErrorText("Cannot open file", path));
    if (!S_ISREG(st.st_mode)) throw EInOutError("Cannot open file \"" + path + "\": not a regular file");
    size_ = static_cast<int64_t>(st.st_size);
    // A small file needs no block of a MiB: zeroing it would cost more than reading the file. One
    // byte more than the file lets the first read take all of it.
    storage_.resize(static_cast<size_t>(std::clamp<int64_t>(size_ + 1, kSmallestBlock, kBlock)));
    data_ = storage_.data();
    readable_ = storage_.size();
}

LogFileInput::FileHandle::~FileHandle() {
    if (fd >= 0) ::close(fd);
}

void LogFileInput::StopAtCtrlZ(size_t from) {
    if (from >= end_) return;
    if (const void* z = std::memchr(data_ + from, kCtrlZ, end_ - from)) {
        end_ = static_cast<size_t>(static_cast<const char*>(z) - data_);
        eof_ = true;
    }
}

size_t LogFileInput::Refill(size_t keep) {
    if (keep > 0) {
        std::memmove(storage_.data(), storage_.data() + keep, end_ - keep);
        end_ -= keep;
    }
    if (end_ == storage_.size()) storage_.resize(storage_.size() * 2);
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
    const size_t fresh = end_;
    end_ += static_cast<size_t>(n);
    StopAtCtrlZ(fresh);
    return keep;
}

} // namespace dz
