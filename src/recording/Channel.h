#pragma once
// One channel of a recording: its unit, colour, samples, invalid marks, sum children and
// statistics.
#include "base/LargeArrayAllocator.h"
#include "recording/Units.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dz {

using TColor = uint32_t; // $00BBGGRR, red in the low byte

// An array of samples (times, values, invalid marks): a vector whose blocks of megabytes lie on
// huge pages, which the loading fills at a fraction of the page faults (LargeArrayAllocator.h).
template <typename T> using SampleArray = std::vector<T, LargeArrayAllocator<T>>;

// Edge-criterion kinds.
enum TKritArt : int32_t { kritAbsoluteRise = 0, kritRelativeRise = 1, kritSlope = 2, kritThreshold = 3 };

// Parameters of one statistics computation; two records are compared field by field.
struct TChannelStatParams {
    int32_t FromIndex = 0;
    int32_t ToIndex = 0;
    int32_t Columns = 0;
    double KritWert = -1.0;
    int32_t KritArt = 0;
    bool operator==(const TChannelStatParams&) const = default;
};

// Results of the last computation.
struct TChannelStats {
    std::vector<int32_t> Histo;
    std::vector<uint8_t> EdgeMarks; // one entry per marker column, 1 = edge
    double Min = 0, Max = 0, Mean = 0, StdDev = 0, P95 = 0, BinWidth = 0;
    double EdgesPerHour = 0;
    double PeakMean = 0;
    TChannelStatParams Computed{0, 0, 0, 0.0, 0};
};

class TChannel {
public:
    TChannel(std::string name, char unitCode);

    std::string UnitText;
    char UnitCode = '_';
    bool StatsOK = false;
    TColor Color = 0;
    SampleArray<float> Values;
    // The channels a sum channel is computed from: members of the same recording, not owned.
    // The recording removes a channel from every Children list before freeing it.
    std::vector<TChannel*> Children;
    SampleArray<uint8_t> Invalid; // 1 = sample of an error row
    std::string Name;
    TChannelStats Stats;
    TChannelStatParams StatParams{0, 0, 0, -1.0, 0};
    double SampleInterval = 0; // days between two samples of the analysed range

    void SetSampleCount(int32_t n);
    int32_t SampleCount() const { return static_cast<int32_t>(Values.size()); }
    void SetUnitCode(char c);
    void SetUnitText(std::string s);
    // Name, except "3D", which is shown as text 78 ("Summe" / "Total").
    std::string DisplayName() const;
    void SetName(std::string s) { Name = std::move(s); }
    // "#C" description: Name, DisplayName, KritArt, KritWert as comma text.
    std::string InfoText() const;
    void ParseInfo(std::string_view s);
    void AddChild(TChannel* c);
    void CalcSum();
    int32_t DescendantCount() const;

    // Statistics (analysis/): CalcStats when StatParams differ from Stats.Computed.
    void UpdateStats();
    void CalcStats();
};

} // namespace dz
