#pragma once
// Small fixtures for the recording tests: a temporary folder and WAV files built byte by byte.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace dz::test {

class TempDir {
public:
    TempDir() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() /
                ("diridez-rec-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string File(const std::string& name) const { return (path_ / name).string(); }
    std::string Write(const std::string& name, const std::string& bytes) const {
        std::string p = File(name);
        std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return p;
    }
    static std::string Read(const std::string& path) {
        std::ifstream f(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    }

private:
    std::filesystem::path path_;
};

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
