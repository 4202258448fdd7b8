#pragma once
// File → Recent files: the logs and multi-point files opened last, newest first, each once.
#include <cstddef>
#include <string>
#include <vector>

namespace dz {

class RecentFiles {
public:
    static constexpr size_t MaxCount = 10;

    RecentFiles() = default;
    // A stored list: empty entries and repeats go, the newest MaxCount stay.
    explicit RecentFiles(const std::vector<std::string>& paths);

    // To the front; a path already in the list moves there.
    void Add(const std::string& path);
    // False when the path was not in the list.
    bool Remove(const std::string& path);
    const std::vector<std::string>& Paths() const { return paths_; }

private:
    std::vector<std::string> paths_;
};

} // namespace dz
