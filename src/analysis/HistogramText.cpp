/*
 * Formats histogram data as text. ShownChannelIndices picks the channels, and HistogramText writes
 * each channel's name followed by one line per bin, with bounds spread evenly from Stats.Min to
 * Stats.Max.
 */
#include "analysis/HistogramText.h"

#include "base/Conversions.h"
#include "export/SpreadsheetText.h"

namespace dz {

namespace {

// Right-aligned in a field of `width` characters; a longer text widens its field.
std::string PadLeft(std::string s, size_t width) {
    if (s.size() < width) s.insert(0, width - s.size(), ' ');
    return s;
}

} // namespace

std::vector<int32_t> ShownChannelIndices(const TRecording& rec) {
    std::vector<int32_t> shown;
    // i is bounded by both the channel count and MaxChannels, so ChannelShown is never read past
    // index MaxChannels-1.
    for (int32_t i = 0; i < rec.ChannelCount() && i < MaxChannels; ++i)
        if (rec.ChannelShown[static_cast<size_t>(i)]) shown.push_back(i);
    return shown;
}

std::string HistogramText(const TRecording& rec, const std::vector<int32_t>& channels,
                          const FormatSettings& fs) {
    std::string out;
    const char sep = fs.DecimalSeparator;
    for (int32_t index : channels) {
        const TChannel* k = rec.Channel(index);
        if (!k) continue;
        out += SpreadsheetText(k->DisplayName()) + "\r\n"; // pasted into spreadsheets
        const auto& histo = k->Stats.Histo;
        if (histo.empty()) continue;
        const double w = (k->Stats.Max - k->Stats.Min) / double(histo.size());
        double lo = k->Stats.Min;
        double hi = k->Stats.Min + w;
        // The running count is 64-bit, so summing many 32-bit bin counts cannot overflow it.
        int64_t cum = 0;
        for (int32_t count : histo) {
            cum += count;
            out += PadLeft(FormatFixed(lo, 2, sep), 10) + " " + PadLeft(FormatFixed(hi, 2, sep), 10) + " " +
                   PadLeft(std::to_string(count), 10) + " " + PadLeft(std::to_string(cum), 10) + "\r\n";
            lo = hi;
            hi = hi + w;
        }
    }
    return out;
}

} // namespace dz
