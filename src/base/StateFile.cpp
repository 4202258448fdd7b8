/*
 * Keeps string keys and values in a sorted map and turns them to and from "key=value" lines, with
 * control bytes, '%', DEL and, in keys, '=' written as %XX. Update serialises read, change and
 * write across processes with flock on a sibling lock file, then writes atomically. Lists are
 * spread over numbered keys key.0, key.1 and so on.
 */
#include "base/StateFile.h"

#include "base/AtomicFile.h"
#include "base/ConfigFolder.h"
#include "base/Errors.h"
#include "base/FileReading.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

namespace dz {

namespace {

bool NeedsEscape(unsigned char c, bool key) {
    return c < 0x20 || c == '%' || c == 0x7F || (key && c == '=');
}

std::string Escape(std::string_view s, bool key) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(s.size());
    for (unsigned char c : s) {
        if (NeedsEscape(c, key)) {
            out += '%';
            out += hex[c >> 4];
            // High nibble, then low nibble: a newline (0x0A) becomes "%0A".
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string Unescape(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        int hi, lo;
        // A '%' not followed by two hex digits is kept as written, so hand-edited text still
        // loads.
        if (s[i] == '%' && i + 2 < s.size() && (hi = HexValue(s[i + 1])) >= 0 &&
            (lo = HexValue(s[i + 2])) >= 0) {
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

} // namespace

void StateFile::Parse(std::string_view text) {
    values_.clear();
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        const size_t eq = line.find('=');
        // A line with no '=', or with an empty key, is skipped; only the first '=' splits, so a
        // value may hold '=' unescaped, and a later duplicate key overwrites an earlier one.
        if (eq == std::string_view::npos || eq == 0) continue;
        values_[Unescape(line.substr(0, eq))] = Unescape(line.substr(eq + 1));
    }
}

std::string StateFile::Text() const {
    std::string text;
    for (const auto& [key, value] : values_) text += Escape(key, true) + "=" + Escape(value, false) + "\n";
    return text;
}

void StateFile::Load(const std::string& path) {
    try {
        Parse(ReadFileBytes(path, 1 << 20));
    } catch (const EInOutError&) {
        values_.clear();
    }
}

void StateFile::Save(const std::string& path) const {
    WriteFileAtomic(path, Text(), AtomicFile::OtherTargets::Refuse);
}

void StateFile::Update(const std::string& path, const std::function<void(StateFile&)>& change) {
    struct stat st {};
    // An existing FIFO or folder is left alone before anything is opened; a missing path goes on
    // and is created by the save.
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return;
    // Without a lock file (a folder we may not write) the save below fails anyway.
    FileDescriptor lock(
        ::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600));
    // flock waits for the lock (no LOCK_NB) and is retried when a signal interrupts it; if the
    // lock file could not be opened, the update runs unlocked.
    if (lock.IsOpen())
        while (::flock(lock.Get(), LOCK_EX) != 0 && errno == EINTR) {
        }
    StateFile state;
    state.Load(path);
    change(state);
    state.Save(path);
}

std::string StateFile::Get(const std::string& key, const std::string& fallback) const {
    const auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

void StateFile::Set(const std::string& key, const std::string& value) {
    values_[key] = value;
}

std::vector<std::string> StateFile::GetList(const std::string& key) const {
    std::vector<std::string> list;
    // Reading stops at the first missing index, so key.0 and key.2 give a list of one.
    for (size_t i = 0;; ++i) {
        const auto it = values_.find(key + "." + std::to_string(i));
        if (it == values_.end()) return list;
        list.push_back(it->second);
    }
}

void StateFile::SetList(const std::string& key, const std::vector<std::string>& values) {
    // Old entries are erased up to the first gap before writing, so shrinking a list from 3 to 1
    // leaves no stale key.1 or key.2.
    for (size_t i = 0; values_.erase(key + "." + std::to_string(i)) > 0; ++i) {
    }
    for (size_t i = 0; i < values.size(); ++i) values_[key + "." + std::to_string(i)] = values[i];
}

std::string StateFilePath() {
    return ConfigFolder() + "state.txt";
}

} // namespace dz
