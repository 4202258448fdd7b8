#include "base/LargeAllocations.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <sys/mman.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define DZ_SANITIZER_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define DZ_SANITIZER_ALLOCATOR 1
#endif
#endif

namespace dz {

bool LargeAllocationsOnHugePages() {
#ifdef DZ_SANITIZER_ALLOCATOR
    return false;
#else
    return true;
#endif
}

} // namespace dz

#ifndef DZ_SANITIZER_ALLOCATOR
// Every program links this file (the link options of diridez_base ask for operator new), so that
// all of its blocks come from here and go back through free.
void* operator new(std::size_t bytes) {
    using dz::kHugePageBytes;
    constexpr size_t kNearlyWhole = kHugePageBytes / 4 * 3;
    for (;;) {
        void* p = nullptr;
        const size_t tail = bytes % kHugePageBytes;
        if (bytes >= kNearlyWhole) {
            // The block starts a huge page: each whole 2 MiB of it can be one page (only address
            // space is spent on the alignment). A last, partial huge page that the block fills
            // to three quarters or more is taken whole; a smaller one keeps small pages, so that
            // little memory is spent on pages the block does not use.
            const size_t whole = tail >= kNearlyWhole ? bytes - tail + kHugePageBytes : bytes - tail;
            if (::posix_memalign(&p, kHugePageBytes, std::max(bytes, whole)) != 0) p = nullptr;
            if (p && whole > 0) ::madvise(p, whole, MADV_HUGEPAGE);
        } else {
            p = std::malloc(bytes ? bytes : 1);
        }
        if (p) return p;
        const std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

void operator delete(void* p) noexcept {
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#endif
