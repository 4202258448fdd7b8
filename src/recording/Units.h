#pragma once
// The units of a channel: the one-letter codes of the logs ('E' V/m, 'B' nT, 'b' mG, ...), their
// texts, and the values at which the assessment colours of each unit change.
#include <string>
#include <string_view>

namespace dz {

// Unit code <-> unit text ('E' "V/m", 'B' "nT", 'b' "mG", ...). Unknown codes give "",
// unknown texts give '_'.
std::string UnitTextOf(char code);
char UnitCodeOf(std::string_view text);

// Colour thresholds per unit code, levels 0..2; 0 for any other code or level.
double ColourThreshold(char code, int level);

} // namespace dz
