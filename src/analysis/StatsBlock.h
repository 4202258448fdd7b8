#pragma once
// The texts of a channel's statistics block: label and value per row.
#include "base/FormatSettings.h"
#include "recording/Channel.h"

#include <string>
#include <vector>

namespace dz {

struct StatsBlockRow {
    int Row = 0;       // 0..7; row 6 (criterion) and row 7 (average of peaks) may be missing
    std::string Label; // translation text followed by ":"
    std::string Value; // right-aligned in the block
};

// Minimum, maximum, mean, standard deviation, 95th percentile (with "(+-bin width)" while it is
// below ten bin widths), edges per hour, the criterion (rows for kinds 0..3 only) and the average of
// peaks (only when it is above 0). Values with two decimals, a blank and the channel's unit.
std::vector<StatsBlockRow> StatsBlockRows(const TChannel& k, const FormatSettings& fs);

// Text rows above the histogram: 8 with the average of peaks, else 7.
int StatsBlockRowCount(const TChannel& k);

} // namespace dz
