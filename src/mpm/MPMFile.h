#pragma once
// Multi-point measurement files (.4PM, .6PM, .9PM, ...): a ';'-separated header with the unit
// letters and the names of the quantities, then one line per measurement point.
#include "mpm/MultiPointDataSet.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dz {

using TMPDataSets = std::vector<std::unique_ptr<TMPDataSet>>;

// More quantities than any device or recording has; a header with more columns is refused.
constexpr int32_t MaxMPDataSets = 128;
// Larger files cannot be MPM files (at most 11 lines of at most this many columns).
constexpr uint64_t MaxMPMFileBytes = 64u << 20;

// Reads the text of an MPM file into `dataSets` (emptied first). `fileName` decides the point
// count (".4PM" 4, ".6PM" 6, else the number of data lines). Throws EFileFormatError with
// "Bad Header ...", "not enought points", "to many points" or a message naming a data line with
// too few fields; the data sets read so far stay in `dataSets`.
void ReadMPM(std::string_view text, std::string_view fileName, TMPDataSets& dataSets);

// Reads the file (EInOutError when it cannot be read) and then as ReadMPM. A name that is not
// an MPM file name does nothing and returns false.
bool LoadMPMFile(const std::string& fileName, TMPDataSets& dataSets);

// A field of a data line as a number: commas become full stops; optional sign, digits, optional
// fraction, optional exponent. Anything else, and a number beyond the range of Double, gives 0.
double ReadMPMValue(std::string_view field);

// The nT <-> mG switch of the MPM window. toMilliGauss: every 'B' data set is scaled by 0.01 and
// becomes 'b' with "[mG]" in place of "[nT]"; else the reverse.
void SwitchMagneticUnit(TMPDataSets& dataSets, bool toMilliGauss);
// HF voltages (unit letter 'U') to power density ('P', "HF uW/m^2") with the factor of the HF
// unit dialog. Returns the number of data sets converted.
int32_t ConvertHFDataSets(TMPDataSets& dataSets, double factor);

} // namespace dz
