#pragma once
// The two lists of the HF unit dialog and the conversion factor HfFactor they give.
#include "base/FormatSettings.h"

#include <string>
#include <vector>

namespace dz {

constexpr int HFRangeCount = 7;
constexpr int HFRangeDefault = 1; // "HF 20,00 µW/m²"
constexpr int HFOutputCount = 2;
constexpr int HFOutputDefault = 0; // 2 V

// Items of HFCombo (the measuring range set on the analyser) and their full scale in uW/m^2.
std::vector<std::string> HFRangeItems();
double HFRangeFullScale(int index);
// Items of ASCombo (output voltage at full scale: "2 V", "1 V") and their voltage.
std::vector<std::string> HFOutputItems(const FormatSettings& fs);
double HFOutputVoltage(int index);

// full scale / (1000 * output voltage): turns a voltage in mV into a power density in uW/m^2.
// 0 for an index outside the lists.
double HfFactor(int rangeIndex, int outputIndex);

} // namespace dz
