#include "analysis/StatsBlock.h"

#include "base/Conversions.h"
#include "base/Language.h"

namespace dz {

std::vector<StatsBlockRow> StatsBlockRows(const TChannel& k, const FormatSettings& fs) {
    const TChannelStats& st = k.Stats;
    const char sep = fs.DecimalSeparator;
    auto fmt = [&](double x) { return FormatFixed(x, 2, sep) + " " + k.UnitText; };
    std::vector<StatsBlockRow> rows;
    auto add = [&](int row, text::Id label, std::string value) {
        rows.push_back({row, Text(label) + ":", std::move(value)});
    };
    add(0, text::Minimum, fmt(st.Min));
    add(1, text::Maximum, fmt(st.Max));
    add(2, text::Average, fmt(st.Mean));
    add(3, text::StandardDeviation, fmt(st.StdDev));
    std::string perz = fmt(st.P95);
    if (st.P95 < 10 * st.BinWidth) perz += " (+-" + FormatFixed(st.BinWidth, 1, sep) + ")";
    add(4, text::Percentile95, perz);
    add(5, text::EdgesPerHour, FormatFixed(st.EdgesPerHour, 1, sep) + " /h");
    const double krit = k.StatParams.KritWert;
    switch (k.StatParams.KritArt) {
    case kritAbsoluteRise:
        add(6, text::AbsIncrement, fmt(krit));
        break;
    case kritRelativeRise:
        add(6, text::RelIncrement, FormatFixed(krit, 1, sep));
        break;
    case kritSlope:
        add(6, text::Slope, fmt(krit) + "/s");
        break;
    case kritThreshold:
        add(6, text::AbsThreshold, fmt(krit));
        break;
    default:
        break;
    }
    if (st.PeakMean > 0) add(7, text::AverageOfPeaks, fmt(st.PeakMean));
    return rows;
}

int StatsBlockRowCount(const TChannel& k) {
    return k.Stats.PeakMean > 0 ? 8 : 7;
}

} // namespace dz
