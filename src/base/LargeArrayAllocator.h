#pragma once
// The allocator of a recording's sample arrays (Channel.h). Such an array holds millions of
// samples and is filled once from start to end right after it is allocated; with 4 KiB pages
// every 4 KiB of it costs a page fault - on a virtual machine about 3 us each, a third of the time
// a log takes to load. A block of 1.5 MiB or more therefore starts on a huge page and asks the
// system for huge pages, one fault per 2 MiB. Smaller blocks are malloc's as usual.
#include <cstddef>
#include <limits>
#include <new>

namespace dz {

constexpr size_t kHugePageBytes = size_t{2} << 20;

// A block of `bytes` bytes, nullptr when there is no memory; FreeLargeBlock gives it back.
void* AllocateLargeBlock(size_t bytes) noexcept;
void FreeLargeBlock(void* block) noexcept;
// The bytes that a block of `bytes` bytes owns from its start: a large block that fills its last
// huge page to three quarters or more owns that page whole.
size_t LargeBlockBytes(size_t bytes);
// Gives the memory of [from, from + bytes) back to the system; the bytes read as zeros afterwards.
// The whole pages inside only.
void ReleasePages(const void* from, size_t bytes) noexcept;

template <typename T> class LargeArrayAllocator {
public:
    using value_type = T;

    LargeArrayAllocator() noexcept = default;
    template <typename U> LargeArrayAllocator(const LargeArrayAllocator<U>&) noexcept {}

    T* allocate(size_t n) {
        if (n > std::numeric_limits<size_t>::max() / sizeof(T)) throw std::bad_array_new_length();
        if (void* block = AllocateLargeBlock(n * sizeof(T))) return static_cast<T*>(block);
        throw std::bad_alloc();
    }
    void deallocate(T* block, size_t) noexcept { FreeLargeBlock(block); }

    template <typename U> bool operator==(const LargeArrayAllocator<U>&) const noexcept { return true; }
};

} // namespace dz
