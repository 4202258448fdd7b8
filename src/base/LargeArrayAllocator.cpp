#include "base/LargeArrayAllocator.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

namespace dz {

namespace {

// A last, partial huge page that a block fills to this much is taken whole; a smaller one keeps
// small pages, so that little memory goes to pages the block does not use.
constexpr size_t kNearlyWhole = kHugePageBytes / 4 * 3;

// The part of a large block that is made of whole huge pages.
size_t HugePart(size_t bytes) {
    const size_t tail = bytes % kHugePageBytes;
    return tail >= kNearlyWhole ? bytes - tail + kHugePageBytes : bytes - tail;
}

} // namespace

void* AllocateLargeBlock(size_t bytes) noexcept {
    if (bytes < kNearlyWhole) return std::malloc(bytes ? bytes : 1);
    // Aligned, each whole 2 MiB of the block can be one page (only address space is spent on the
    // alignment).
    const size_t huge = HugePart(bytes);
    void* block = nullptr;
    if (::posix_memalign(&block, kHugePageBytes, std::max(bytes, huge)) != 0) return nullptr;
    if (huge > 0) ::madvise(block, huge, MADV_HUGEPAGE);
    return block;
}

void FreeLargeBlock(void* block) noexcept {
    std::free(block);
}

size_t LargeBlockBytes(size_t bytes) {
    return bytes < kNearlyWhole ? bytes : std::max(bytes, HugePart(bytes));
}

void ReleasePages(const void* from, size_t bytes) noexcept {
    const uintptr_t page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto begin = (reinterpret_cast<uintptr_t>(from) + page - 1) & ~(page - 1);
    const auto end = (reinterpret_cast<uintptr_t>(from) + bytes) & ~(page - 1);
    if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
}

} // namespace dz
