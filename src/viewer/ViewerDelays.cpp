/*
 * Waits half the last paint time, rounded, kept within MinRepaintMs..MaxRepaintMs. For example, a
 * 35 ms paint gives 18 ms.
 */
#include "viewer/ViewerDelays.h"

#include <algorithm>
#include <cmath>

namespace dz {

int NextRepaintDelay(double lastPaintMs, const ViewerDelays& delays) {
    const double half = std::clamp(lastPaintMs * 0.5, 0.0, 1e9);
    return std::clamp(static_cast<int>(std::lround(half)), delays.MinRepaintMs,
                      std::max(delays.MinRepaintMs, delays.MaxRepaintMs));
}

} // namespace dz
