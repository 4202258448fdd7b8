#pragma once
// Small fixtures for the recording tests: files in a temporary folder and WAV files built byte by
// byte.
#include "base/AtomicFile.h"
#include "base/FileReading.h"
#include "support/TempDir.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dz::test {

// Writes `bytes` as the file `name` in `dir` and returns its path.
inline std::string PutFile(const TempDir& dir, std::string_view name, std::string_view bytes) {
    std::string path = dir.file(name);
    WriteFileAtomic(path, bytes);
    return path;
}

inline void PutLe32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>(v >> (8 * i) & 0xFF));
}
inline void PutLe16(std::string& s, uint16_t v) {
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>(v >> 8));
}

inline std::string Chunk(const std::string& id, const std::string& content) {
    std::string s = id;
    PutLe32(s, static_cast<uint32_t>(content.size()));
    return s + content;
}

inline std::string FmtContent(uint16_t channels, uint32_t rate, uint16_t bits, uint16_t tag = 1) {
    std::string s;
    PutLe16(s, tag);
    PutLe16(s, channels);
    PutLe32(s, rate);
    PutLe32(s, rate * channels * (bits / 8));
    PutLe16(s, static_cast<uint16_t>(channels * (bits / 8)));
    PutLe16(s, bits);
    return s;
}

// "RIFF", size, "WAVE" and the chunks given.
inline std::string Riff(const std::string& chunks) {
    std::string s = "RIFF";
    PutLe32(s, static_cast<uint32_t>(chunks.size() + 4));
    return s + "WAVE" + chunks;
}

inline std::string Wav8(const std::vector<uint8_t>& samples, uint32_t rate = 8000, uint16_t channels = 1) {
    return Riff(Chunk("fmt ", FmtContent(channels, rate, 8)) +
                Chunk("data", std::string(samples.begin(), samples.end())));
}

} // namespace dz::test
