#pragma once
// Where the time grid lines and labels of the graph go. Ticks are whole days, hours, quarter
// hours, minutes, quarter minutes and seconds counted from midnight of the first visible
// sample's day; a level is used only when its ticks are more than 16 pixels apart, and labelled
// only when its label fits between two ticks.
#include "base/DateTime.h"
#include "base/FormatSettings.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace dz {

constexpr int TimeTickLevels = 6;

struct TimeTick {
    int32_t X = 0; // pixels from the plot's left edge
    int Level = 0; // 0 day .. 5 second
    bool Label = false;
    std::string Text; // the label, when Label is set
    // The date of the tick (short date format) on the first labelled tick only: the axis says
    // which day it shows.
    std::string Date;
};

// Step of a level in tenths of a second.
int64_t TimeTickStep(int level);
// Grey value (0..255) of a level's grid line.
int TimeTickGrey(int level);

// The ticks of a plot `width` pixels wide from tFirst to tLast. `digitWidth` is the width of "0",
// `textWidth` measures a label. With `labels` false no texts are made. A span that is zero,
// negative or not finite gives no ticks.
std::vector<TimeTick> ComputeTimeTicks(int width, TDateTime tLast, TDateTime tFirst, bool labels,
                                       int digitWidth,
                                       const std::function<int(const std::string&)>& textWidth,
                                       const FormatSettings& fs);

} // namespace dz
