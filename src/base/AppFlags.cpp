#include "base/AppFlags.h"

namespace dz {

bool ShowHiddenSettings = false;

} // namespace dz
