// placeholder, filled in later
#include "frame/DateTime.h"
namespace dz {
DateTimeParts DecodeDateTime(TDateTime) { return {}; }
} // namespace dz
