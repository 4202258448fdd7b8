#include "base/LargeAllocations.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <malloc.h>
#include <memory>
#include <new>

using namespace dz;

// Blocks of megabytes start a huge page and own the last huge page they fill to three quarters;
// the memory stays what the block asks for otherwise, and every block goes back through delete.
TEST(LargeAllocations, LargeBlocksStartHugePagesAndOwnTheirLastOneWhenNearlyFull) {
    if (!LargeAllocationsOnHugePages()) GTEST_SKIP() << "the sanitizers' operator new is in use";
    constexpr size_t kMiB = size_t{1} << 20;
    const struct {
        size_t bytes;
        size_t atLeast; // usable bytes
    } cases[] = {
        {kMiB / 2 * 3, 2 * kMiB},        // three quarters of a huge page: the page
        {2 * kMiB, 2 * kMiB},            // exactly one
        {3 * kMiB, 3 * kMiB},            // half a page after a whole one: small pages
        {3 * kMiB + kMiB / 2, 4 * kMiB}, // three quarters after a whole one: the page
        {40 * kMiB + 4096, 40 * kMiB + 4096},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        const std::unique_ptr<char[]> block(new char[c.bytes]);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block.get()) % kHugePageBytes, 0u);
        EXPECT_GE(malloc_usable_size(block.get()), c.atLeast);
        block[0] = 1;
        block[c.bytes - 1] = 2;
    }
    // Small blocks are the C library's as they are.
    const std::unique_ptr<char[]> small(new char[100]);
    EXPECT_GE(malloc_usable_size(small.get()), 100u);
    EXPECT_THROW((void)::operator new(SIZE_MAX / 2), std::bad_alloc);
}
