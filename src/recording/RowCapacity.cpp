#include "recording/RowCapacity.h"

#include <algorithm>
#include <cmath>

namespace dz {

namespace {

// The arrays start small and grow with the estimate.
constexpr int64_t kInitialCapacityLimit = 4096;

} // namespace

int64_t InitialRowCapacity(int64_t fileSize) {
    return std::max<int64_t>(1, std::min(fileSize / 128, kInitialCapacityLimit));
}

int64_t NeededRowCapacity(int32_t row, int64_t bytesRead, int64_t fileSize, int64_t capacity,
                          uint64_t lineSize, bool feedsEstimate) {
    const double i = static_cast<double>(row);
    const double read = static_cast<double>(bytesRead);
    const double size = static_cast<double>(fileSize);
    const double cap = static_cast<double>(capacity);
    double e = 0;
    if (fileSize > 0 && row > 100 && bytesRead > 100) {
        // Most lines: the estimate stays below the capacity (checked without dividing).
        if (row < capacity - 1 && i * size < cap * read) return capacity;
        e = std::nearbyint(i / read * size); // halves to even
    } else if (feedsEstimate) {
        e = static_cast<double>(fileSize / (static_cast<int64_t>(lineSize) + 2));
    }
    if (row < capacity - 1 && e <= cap) return capacity;
    double nc = cap;
    if (bytesRead != 0 && row != 0 && fileSize != 0) nc = std::max(nc, std::nearbyint(size / (read / i)));
    // A little more than the estimate: running short near the end would copy every row once more.
    nc = std::max(nc, std::nearbyint(e * 1.02));
    if (i >= nc) nc = std::nearbyint((nc - 1) * 1.5);
    // Always room for this row and the next; and grow by at least an eighth, so that an estimate
    // creeping upwards line by line does not copy the arrays at every line.
    nc = std::max({nc, i + 2, cap + std::floor(cap / 8) + 1});
    return static_cast<int64_t>(std::min(nc, static_cast<double>(kMaxLogRows + 1)));
}

} // namespace dz
