#pragma once
// The bridge between the Qt session and the core: format settings from the system locale.
#include "frame/FormatSettings.h"

class QLocale;

namespace dz {

// Decimal separator, date and time patterns and day names of a Qt locale, in the core's
// Pascal-style pattern letters.
FormatSettings FormatSettingsFromLocale(const QLocale& locale);

} // namespace dz
