#pragma once
// Room for the rows of a log while it is read. The arrays of the recording (times, values,
// invalid marks) grow with an estimate of the rows in the file - rows read so far over bytes
// read so far - so that growing copies only what was read, the end seldom needs another copy,
// and a file of garbage after its header allocates nothing for rows it does not have.
#include "base/LargeArrayAllocator.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

namespace dz {

// Sample indices are Int32.
constexpr int32_t kMaxLogRows = std::numeric_limits<int32_t>::max() - 2;

// The room to start with, right after the header.
int64_t InitialRowCapacity(int64_t fileSize);

// The room needed before the row with index `row` is stored: `capacity` when it suffices.
// `bytesRead` counts the bytes up to this row's line with two per line end, `fileSize` is the
// size of the file, at least bytesRead. Of the line only its length counts, and only when the
// line feeds the estimate (FeedsRowEstimate).
int64_t NeededRowCapacity(int32_t row, int64_t bytesRead, int64_t fileSize, int64_t capacity,
                          uint64_t lineSize, bool feedsEstimate);
// Early lines longer than 40 bytes that are no description tell how many rows the file holds.
inline bool FeedsRowEstimate(std::string_view line) {
    return line.size() > 40 && line[0] != '#';
}
inline int64_t NeededRowCapacity(int32_t row, int64_t bytesRead, int64_t fileSize, int64_t capacity,
                                 std::string_view line) {
    return NeededRowCapacity(row, bytesRead, fileSize, capacity, line.size(), FeedsRowEstimate(line));
}
// The same, asked for every line: most lines find the estimate below the capacity, checked here
// without dividing.
inline int64_t NeededRowCapacityAtLine(int32_t row, int64_t bytesRead, int64_t fileSize, int64_t capacity,
                                       uint64_t lineSize, bool feedsEstimate) {
    if (fileSize > 0 && row > 100 && bytesRead > 100 && row < capacity - 1 &&
        static_cast<double>(row) * static_cast<double>(fileSize) <
            static_cast<double>(capacity) * static_cast<double>(bytesRead))
        return capacity;
    return NeededRowCapacity(row, bytesRead, fileSize, capacity, lineSize, feedsEstimate);
}
inline int64_t NeededRowCapacityAtLine(int32_t row, int64_t bytesRead, int64_t fileSize, int64_t capacity,
                                       std::string_view line) {
    return NeededRowCapacityAtLine(row, bytesRead, fileSize, capacity, line.size(), FeedsRowEstimate(line));
}

// Gives room left over from the estimate back, unless it is small: giving it back means copying
// every row once more. A small rest is kept as room, but its pages - up to the end of the block -
// go back to the system (a huge page that the last rows only began is otherwise kept whole).
template <typename T> void FitRows(std::vector<T, LargeArrayAllocator<T>>& v, size_t rows) {
    if (v.capacity() - rows > rows / 16) {
        v.shrink_to_fit();
    } else if (v.data()) {
        ReleasePages(v.data() + v.size(), LargeBlockBytes(v.capacity() * sizeof(T)) - v.size() * sizeof(T));
    }
}

} // namespace dz
