#pragma once
// Program-wide switches.

namespace dz {

// Set by a click on the start window's version label; the configurator then shows and writes
// its hidden settings.
extern bool ShowHiddenSettings;

} // namespace dz
