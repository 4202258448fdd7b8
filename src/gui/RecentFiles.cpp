/*
 * Keeps a newest-first list of non-empty paths with no repeats, capped at MaxCount. Add reuses
 * Remove so that a path already in the list moves to the front.
 */
#include "gui/RecentFiles.h"

#include <algorithm>

namespace dz {

RecentFiles::RecentFiles(const std::vector<std::string>& paths) {
    for (const std::string& p : paths)
        if (!p.empty() && std::find(paths_.begin(), paths_.end(), p) == paths_.end()) paths_.push_back(p);
    if (paths_.size() > MaxCount) paths_.resize(MaxCount);
}

void RecentFiles::Add(const std::string& path) {
    if (path.empty()) return;
    Remove(path);
    paths_.insert(paths_.begin(), path);
    // Trimming drops the oldest entries: with 10 stored, adding an eleventh new path pushes out
    // the last one.
    if (paths_.size() > MaxCount) paths_.resize(MaxCount);
}

bool RecentFiles::Remove(const std::string& path) {
    const auto it = std::find(paths_.begin(), paths_.end(), path);
    if (it == paths_.end()) return false;
    paths_.erase(it);
    return true;
}

} // namespace dz
