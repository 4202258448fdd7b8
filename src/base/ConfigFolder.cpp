/*
 * Finds the folder where the program writes its own files: an absolute XDG_CONFIG_HOME first,
 * otherwise HOME, otherwise the password database's entry for the real user ID. EnsureConfigFolder
 * builds on ConfigFolder and creates the folder on demand.
 */
#include "base/ConfigFolder.h"

#include "base/Errors.h"
#include "base/TextHelpers.h"

#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

namespace dz {

std::string ConfigFolder() {
    // The XDG rule: a relative XDG_CONFIG_HOME is ignored.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/')
        return std::string(xdg) + "/DIRidez/";
    // An empty HOME counts as unset. A home of "/home/u" gives "/home/u/.config/DIRidez/".
    std::string home;
    if (const char* h = std::getenv("HOME"); h && *h)
        home = h;
    else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir)
        home = pw->pw_dir;
    return home.empty() ? std::string() : home + "/.config/DIRidez/";
}

std::string EnsureConfigFolder() {
    const std::string folder = ConfigFolder();
    if (folder.empty()) throw EInOutError("Cannot find the configuration folder (HOME is not set)");
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // The is_directory check also refuses a path that exists but is something other than a folder.
    if (ec || !std::filesystem::is_directory(folder))
        throw EInOutError("Cannot create folder \"" + ReadableName(folder) + "\": " + ec.message());
    return folder;
}

} // namespace dz
