/*
 * Three tables indexed by combo position: text rows and full scales for the range list, and
 * voltages for the output list. The item builders read them in order. The lookups return 0 for an
 * index outside a table, which makes HfFactor 0.
 */
#include "analysis/HFUnits.h"

#include "base/Conversions.h"
#include "base/Language.h"

namespace dz {

namespace {

constexpr int kRangeTexts[HFRangeCount] = {202, 203, 204, 205, 206, 275, 276};
constexpr double kFullScale[HFRangeCount] = {2, 20, 200, 2000, 20000, 200000, 2000000};
constexpr double kOutputVolts[HFOutputCount] = {2, 1};

} // namespace

std::vector<std::string> HFRangeItems() {
    std::vector<std::string> items;
    for (int row : kRangeTexts) items.push_back(text(row));
    return items;
}

double HFRangeFullScale(int index) {
    return index >= 0 && index < HFRangeCount ? kFullScale[index] : 0;
}

std::vector<std::string> HFOutputItems(const FormatSettings& fs) {
    std::vector<std::string> items;
    for (double v : kOutputVolts) items.push_back(FloatToStr(v, fs.DecimalSeparator) + " V");
    return items;
}

double HFOutputVoltage(int index) {
    return index >= 0 && index < HFOutputCount ? kOutputVolts[index] : 0;
}

// For example, range 1 (full scale 20) with output 0 (2 V) gives 20 / (1000 * 2) = 0.01 per mV. A
// bad output index returns 0 before any division can happen.
double HfFactor(int rangeIndex, int outputIndex) {
    const double volts = HFOutputVoltage(outputIndex);
    if (volts <= 0) return 0;
    return HFRangeFullScale(rangeIndex) / (1000 * volts);
}

} // namespace dz
