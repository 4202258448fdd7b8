#pragma once
// Where the program keeps what it writes for itself (presets, the language file): the XDG
// configuration folder, ~/.config/DIRidez unless XDG_CONFIG_HOME says otherwise. Never beside
// the program, which an installed program cannot write.
#include <string>

namespace dz {

// The folder, whether or not it exists yet; with a final '/'. Empty when neither
// XDG_CONFIG_HOME nor a home folder is known.
std::string ConfigFolder();
// The folder, created (with its parents) when missing; EInOutError when that fails.
std::string EnsureConfigFolder();

} // namespace dz
