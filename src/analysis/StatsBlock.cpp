/*
 * Builds the label and value texts of a channel's statistics block from its Stats and StatParams,
 * formatting numbers with the settings' decimal separator. StatsBlockRowCount must stay in step
 * with the rows returned here, since both test PeakMean > 0.
 */
#include "analysis/StatsBlock.h"

#include "base/Conversions.h"
#include "base/Language.h"

namespace dz {

std::vector<StatsBlockRow> StatsBlockRows(const TChannel& k, const FormatSettings& fs) {
    const TChannelStats& st = k.Stats;
    const char sep = fs.DecimalSeparator;
    auto fmt = [&](double x) { return FormatFixed(x, 2, sep) + " " + k.UnitText; };
    std::vector<StatsBlockRow> rows;
    auto add = [&](int row, int label, std::string value) {
        rows.push_back({row, text(label) + ":", std::move(value)});
    };
    add(0, 3, fmt(st.Min));
    add(1, 4, fmt(st.Max));
    add(2, 5, fmt(st.Mean));
    add(3, 6, fmt(st.StdDev));
    std::string perz = fmt(st.P95);
    // For example, P95 = 3 with BinWidth 0.5 is below 5, so the value gains " (+-0.5)".
    if (st.P95 < 10 * st.BinWidth) perz += " (+-" + FormatFixed(st.BinWidth, 1, sep) + ")";
    add(4, 7, perz);
    add(5, 8, FormatFixed(st.EdgesPerHour, 1, sep) + " /h");
    const double krit = k.StatParams.KritWert;
    switch (k.StatParams.KritArt) {
    case kritAbsoluteRise:
        add(6, 9, fmt(krit));
        break;
    case kritRelativeRise:
        // A relative rise carries no unit, so it gets one decimal and no unit text.
        add(6, 10, FormatFixed(krit, 1, sep));
        break;
    case kritSlope:
        add(6, 11, fmt(krit) + "/s");
        break;
    case kritThreshold:
        add(6, 12, fmt(krit));
        break;
    default:
        break;
    }
    if (st.PeakMean > 0) add(7, 305, fmt(st.PeakMean));
    return rows;
}

int StatsBlockRowCount(const TChannel& k) {
    return k.Stats.PeakMean > 0 ? 8 : 7;
}

} // namespace dz
