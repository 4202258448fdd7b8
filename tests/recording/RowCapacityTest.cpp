#include "recording/RowCapacity.h"

#include <gtest/gtest.h>
#include <string>

using namespace dz;

TEST(RowCapacity, AlwaysRoomForTheRowAndTheNext) {
    const std::string shortLine(30, '0'), longLine(60, '0'), description = "#" + std::string(60, 'C');
    for (int32_t row : {0, 1, 100, 101, 4094, 5000, 1000000})
        for (int64_t read : {0L, 100L, 101L, 5000L, 60000000L})
            for (int64_t size : {0L, 101L, 60000000L, 6000000000L})
                for (int64_t capacity : {1L, 2L, 4096L, 1000001L})
                    for (const std::string* line : {&shortLine, &longLine, &description}) {
                        if (read > size) continue;
                        const int64_t needed = NeededRowCapacity(row, read, size, capacity, *line);
                        // The quick check for every line answers exactly as the full one.
                        EXPECT_EQ(NeededRowCapacityAtLine(row, read, size, capacity, *line), needed);
                        EXPECT_GE(needed, capacity);
                        EXPECT_GE(needed, int64_t{row} + 2);
                        EXPECT_LE(needed, int64_t{kMaxLogRows} + 1);
                    }
}

TEST(RowCapacity, GrowsWithTheEstimateInFewSteps) {
    // Rows of one length: the estimate is right from the first long line, so the arrays grow once
    // and end up a little larger than needed. Rows twice as long in the first tenth of the file
    // make the estimate creep upwards; growing by an eighth at least keeps the copies few.
    struct Case {
        int64_t rows;
        size_t firstLength, laterLength;
        int maxGrowths;
    } cases[] = {
        {1, 48, 48, 1},
        {1000, 48, 48, 1},
        {1000000, 48, 48, 1},
        {1000000, 96, 48, 8},
    };
    for (const auto& c : cases) {
        const std::string first(c.firstLength, '0'), later(c.laterLength, '0');
        const int64_t tenth = c.rows / 10;
        const int64_t size = 30 + tenth * static_cast<int64_t>(c.firstLength + 2) +
                             (c.rows - tenth) * static_cast<int64_t>(c.laterLength + 2);
        int64_t read = 30, capacity = InitialRowCapacity(size);
        int growths = 0;
        for (int32_t row = 0; row < c.rows; ++row) {
            const std::string& line = row < tenth ? first : later;
            read += static_cast<int64_t>(line.size()) + 2;
            const int64_t needed = NeededRowCapacityAtLine(row, read, size, capacity, line);
            if (needed != capacity) ++growths;
            capacity = needed;
        }
        EXPECT_LE(growths, c.maxGrowths) << c.rows << ' ' << c.firstLength;
        EXPECT_LE(capacity, c.rows + c.rows / 32 + 2) << c.rows << ' ' << c.firstLength;
    }
}
