#pragma once
// Edge detection: sudden rises of a channel's values, marked per pixel column of the graph.
#include "recording/Channel.h"

#include <cstdint>

namespace dz {

// 10 ms in days: below this sample interval no slope is computed.
constexpr double MinSlopeInterval = 0.01 / 86400.0;

// Whether the step from p (earlier) to c (later) is an edge for the criterion in params.
// interval is the channel's SampleInterval in days (used by kritSlope only).
bool IsEdge(const TChannelStatParams& params, double p, double c, double interval);

// The edge pass over values[FromIndex..ToIndex] of params: fills EdgeMarks (Columns entries),
// EdgesPerHour (left as it was for a sample interval of 1e-10 days or less) and PeakMean.
// The caller guarantees 0 <= FromIndex < ToIndex < the number of values.
void DetectEdges(const float* values, const TChannelStatParams& params, double interval,
                 TChannelStats& stats);

} // namespace dz
