/*
 * Hands out large blocks, from mmap with a huge-page hint on Linux and from new[] elsewhere, and
 * records each so the destructor frees them all. A text is written by BeginText, any number of
 * Append calls, then EndText. start_ to used_ marks the open text inside block_. Blocks are never
 * reused or freed early, so finished texts keep their place.
 */
#include "gps/BigText.h"

#include <algorithm>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace dz {

char* BigTextStore::NewBlock(size_t size) {
#if defined(__linux__)
    void* p = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    // Only a hint; without huge pages everything works the same, just slower.
    (void)::madvise(p, size, MADV_HUGEPAGE);
    char* data = static_cast<char*>(p);
#else
    char* data = new char[size];
#endif
    // If recording the block throws, it is freed here so that it does not leak.
    try {
        blocks_.push_back({data, size});
    } catch (...) {
#if defined(__linux__)
        ::munmap(data, size);
#else
        delete[] data;
#endif
        throw;
    }
    return data;
}

BigTextStore::~BigTextStore() {
    for (const Block& b : blocks_) {
#if defined(__linux__)
        ::munmap(b.data, b.size);
#else
        delete[] b.data;
#endif
    }
}

void BigTextStore::BeginText(size_t expectedBytes) {
    start_ = used_;
    // A fresh block is taken only when the expected size does not fit in what is left: with 10 MB
    // of 32 MB used, expecting 30 MB opens a new block.
    if (used_ + expectedBytes > capacity_) {
        block_ = NewBlock(std::max(BlockBytes, expectedBytes));
        capacity_ = blocks_.back().size;
        start_ = used_ = 0;
    }
}

void BigTextStore::MakeRoom(size_t size) {
    // The current text outgrew its block: move it to a larger one.
    size_t text = used_ - start_;
    size_t need = text + size;
    // Twice the need, e.g. 30 MB of text plus a 5 MB append gives a 70 MB block. The old copy
    // stays behind unused.
    char* data = NewBlock(std::max(BlockBytes, 2 * need));
    if (text > 0) std::memcpy(data, block_ + start_, text);
    block_ = data;
    capacity_ = blocks_.back().size;
    start_ = 0;
    used_ = text;
}

std::string_view BigTextStore::EndText() {
    // Before the first BeginText there is no block, and the text is empty.
    std::string_view text(block_ ? block_ + start_ : "", used_ - start_);
    start_ = used_;
    return text;
}

} // namespace dz
