#pragma once
// What the program remembers between runs (window geometry, splitter positions, the last
// folder, the recent files), kept as "key=value" lines in a text file of the configuration
// folder. Several windows and programs share the file: a change is read, made and written under a
// lock (Update), so that none writes back an old copy over another's entries. Values are bytes: a path in any
// encoding, even with line breaks, comes back as it was (bytes below 0x20, '%' and DEL, and '=' in keys, are
// written as %XX).
#include <functional>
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
    // Reads the file (a missing or unreadable one, or one that is not a regular file, gives an
    // empty state) / writes it atomically (EInOutError when that fails).
    void Load(const std::string& path);
    void Save(const std::string& path) const;
    // Reads the file at `path`, applies `change` and writes the result back, all under an exclusive
    // lock on "PATH.lock" beside it (the file itself is replaced by every save, so it cannot carry
    // the lock). A `path` that exists and is not a regular file (a FIFO, say) is neither read nor
    // written. EInOutError when the file cannot be written.
    static void Update(const std::string& path, const std::function<void(StateFile&)>& change);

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
