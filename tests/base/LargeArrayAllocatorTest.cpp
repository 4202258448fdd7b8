#include "base/LargeArrayAllocator.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <new>
#include <vector>

using namespace dz;

#if defined(__SANITIZE_ADDRESS__)
#define DIRIDEZ_ASAN
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DIRIDEZ_ASAN
#endif
#endif

namespace {
constexpr size_t kMiB = size_t{1} << 20;
}

// Blocks of megabytes start a huge page and own the last huge page they fill to three quarters;
// a smaller rest keeps small pages. Every byte a block claims to own can be written.
TEST(LargeArrayAllocator, LargeBlocksStartHugePagesAndOwnTheirLastOneWhenNearlyFull) {
    const struct {
        size_t bytes;
        size_t owned;
    } cases[] = {
        {kMiB / 2 * 3, 2 * kMiB},        // three quarters of a huge page: the page
        {2 * kMiB, 2 * kMiB},            // exactly one
        {3 * kMiB, 3 * kMiB},            // half a page after a whole one: small pages
        {3 * kMiB + kMiB / 2, 4 * kMiB}, // three quarters after a whole one: the page
        {40 * kMiB + 4096, 40 * kMiB + 4096},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(LargeBlockBytes(c.bytes), c.owned);
        auto* block = static_cast<unsigned char*>(AllocateLargeBlock(c.bytes));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % kHugePageBytes, 0u);
        block[0] = 1;
        block[c.owned - 1] = 2;
        FreeLargeBlock(block);
    }
    // Small blocks are the C library's as they are.
    EXPECT_EQ(LargeBlockBytes(100), 100u);
    void* small = AllocateLargeBlock(100);
    ASSERT_NE(small, nullptr);
    FreeLargeBlock(small);
}

// A vector with the allocator grows, shrinks and fails as any vector does.
TEST(LargeArrayAllocator, ArraysBehaveAsVectors) {
    std::vector<double, LargeArrayAllocator<double>> v;
    for (int i = 0; i < 500000; ++i) v.push_back(i);
    EXPECT_EQ(v[499999], 499999.0);
    v.resize(10);
    v.shrink_to_fit();
    EXPECT_EQ(v.capacity(), 10u);
    EXPECT_EQ(v.back(), 9.0);

    LargeArrayAllocator<double> a;
    EXPECT_THROW((void)a.allocate(std::numeric_limits<size_t>::max() / 4), std::bad_array_new_length);
#ifndef DIRIDEZ_ASAN // AddressSanitizer ends the process on a request it cannot meet
    EXPECT_THROW((void)a.allocate(std::numeric_limits<size_t>::max() / 16), std::bad_alloc);
#endif
}

// The rest of a block past the rows kept goes back to the system and reads as zeros.
TEST(LargeArrayAllocator, ReleasedPagesReadAsZeros) {
    const size_t bytes = 4 * kMiB;
    auto* block = static_cast<unsigned char*>(AllocateLargeBlock(bytes));
    ASSERT_NE(block, nullptr);
    for (size_t i = 0; i < bytes; ++i) block[i] = 0xAB;
    ReleasePages(block + 100, bytes - 100);
    EXPECT_EQ(block[99], 0xAB);
    EXPECT_EQ(block[4095], 0xAB); // the page the kept bytes end in stays whole
    EXPECT_EQ(block[4096], 0);
    EXPECT_EQ(block[bytes - 1], 0);
    FreeLargeBlock(block);
}
