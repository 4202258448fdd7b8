#include "frame/AppFlags.h"

namespace dz {

bool ShowHiddenSettings = false;

} // namespace dz
