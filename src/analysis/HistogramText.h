#pragma once
// The text of "copy histogram data": per channel its name, then one line per histogram bin with
// the lower and upper bound, the count and the running count.
#include "base/FormatSettings.h"
#include "recording/Recording.h"

#include <cstdint>
#include <string>
#include <vector>

namespace dz {

// Indices of the channels whose ChannelShown flag is set, in channel order.
std::vector<int32_t> ShownChannelIndices(const TRecording& rec);

// The statistics as they stand (nothing is recomputed). Lines end with CR LF; no channel gives the
// empty text, a channel without histogram only its name line. Indices outside the list are skipped.
// A name that a spreadsheet would take for a formula is written as text (SpreadsheetText).
std::string HistogramText(const TRecording& rec, const std::vector<int32_t>& channels,
                          const FormatSettings& fs);

} // namespace dz
