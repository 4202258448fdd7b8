#pragma once
// Channel statistics over the visible range: min, max, mean, standard deviation, 95th percentile,
// histogram and edge marks. TChannel::UpdateStats and TChannel::CalcStats are defined here.
#include "recording/Channel.h"
#include "recording/Recording.h"

namespace dz {

// Fewest and most histogram bins; the bin count follows the value range in the channel's unit.
constexpr int32_t MinHistoBins = 10;
constexpr int32_t MaxHistoBins = 399;

// Prepares StatParams and SampleInterval of the channels for the visible range
// (ViewStart..ViewEnd) and brings their statistics up to date. With all = false only the shown
// channels are updated. width is the graph's width in pixels, capped at the number of sample steps.
// Does nothing for an empty or single-sample view. Errors of a channel's computation are passed on.
void makestats(TRecording& rec, bool all, int width);
// The part of makestats a picture of the view waits for: the parameters for the view and, for every
// channel whose statistics are not yet for them, Stats.Min and Stats.Max over the view (the graph's
// scale follows them) - the latter only when makestats has at least `fromSamples` samples left to
// go through for these channels. The rest stays due until makestats. Returns those samples.
int64_t UpdateViewExtremes(TRecording& rec, bool all, int width, int64_t fromSamples = 0);
// Brings the statistics of the shown channels up to date where they are incomplete (StatsOK
// false), as the statistics block does before it is drawn. Errors are left to makestats to report.
void CompleteShownStats(TRecording& rec);

// Nearest integer of x, halves to even, for |x| < 2^51 (the histogram and marker arithmetic). This
// is the well-known "magic number" rounding: adding 1.5 * 2^52 leaves no fraction bits, so the
// default rounding of the FPU (to nearest, ties to even) does the work without a library call. The
// sum must be rounded on its own (no fused multiply-add with a product before it): the build turns
// contraction off.
constexpr double kRoundShift = 6755399441055744.0;
inline double RoundHalfEvenSmall(double x) {
    return (x + kRoundShift) - kRoundShift;
}

} // namespace dz
