#pragma once
// Blocks of megabytes - a recording's arrays of millions of samples, above all - start on a huge
// page and ask the system for huge pages (this program's operator new, LargeAllocations.cpp).
// Such an array is filled once from start to end right after it is allocated, and with 4 KiB
// pages every 4 KiB of it costs a page fault: on a virtual machine about 3 us each, a third of the
// time a log takes to load. A huge page costs one fault for 2 MiB.
#include <cstddef>

namespace dz {

constexpr size_t kHugePageBytes = size_t{2} << 20;

// Whether operator new puts large blocks on huge pages in this build (not in sanitizer builds,
// whose own operator new keeps track of every block).
bool LargeAllocationsOnHugePages();

} // namespace dz
