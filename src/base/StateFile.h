#pragma once
// What the program remembers between runs (window geometry, splitter positions, the last
// folder, the recent files), kept as "key=value" lines in a text file of the configuration
// folder. Values are bytes: a path in any encoding, even with line breaks, comes back as it
// was (bytes below 0x20, '%' and DEL, and '=' in keys, are written as %XX).
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace dz {

class StateFile {
public:
    // The file's text; lines that are not "key=value" are ignored.
    void Parse(std::string_view text);
    std::string Text() const;
    // Reads the file (a missing or unreadable one gives an empty state) / writes it atomically
    // (EInOutError when that fails).
    void Load(const std::string& path);
    void Save(const std::string& path) const;

    // The value of key, or `fallback` when there is none.
    std::string Get(const std::string& key, const std::string& fallback = {}) const;
    void Set(const std::string& key, const std::string& value);
    // A list is stored as key.0, key.1, ...
    std::vector<std::string> GetList(const std::string& key) const;
    void SetList(const std::string& key, const std::vector<std::string>& values);

private:
    std::map<std::string, std::string> values_;
};

// The state file of this program: "state.txt" in ConfigFolder().
std::string StateFilePath();

} // namespace dz
