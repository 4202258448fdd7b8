#pragma once
// Texts the graph writes besides the comment labels: title lines, value-scale labels and units,
// and the hover read-out of the time under the mouse.
#include "base/DateTime.h"
#include "base/FormatSettings.h"

#include <string>
#include <string_view>
#include <vector>

namespace dz {

// The title lines (the title is kept as comma text).
std::vector<std::string> TitleLines(std::string_view title);
// A value-scale label: five characters wide, one decimal when the scale spans less than 20
// units, else none.
std::string ValueLabelText(double value, double top, double bottom, const FormatSettings& fs,
                           int minDecimals = 0);
// A unit (or units joined by ", ") as the value axis shows it: "uW/m^2" as "µW/m²" (exponents
// raised, a 'u' that starts a unit before its letter as micro); other units as they are stored.
std::string UnitLabelText(std::string_view unit);
// The time of the sample under the mouse with its tenth of a second: "01.03.2012 12:00:05,3".
std::string HoverTimeText(TDateTime t, const FormatSettings& fs);

} // namespace dz
