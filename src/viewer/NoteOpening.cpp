#include "viewer/NoteOpening.h"

#include "base/PathNames.h"
#include "base/TextHelpers.h"
#include "recording/LogReader.h"

#include <filesystem>
#include <fstream>

namespace dz {

namespace fs = std::filesystem;

bool HasWavExtension(std::string_view name) {
    return name.size() > 4 && LowerCase(name.substr(name.size() - 4)) == ".wav";
}

std::string AudioNoteToOpen(std::string_view noteFile, std::string_view logFolder) {
    if (noteFile.empty() || logFolder.empty()) return {};
    const std::string name = ExtractFileName(noteFile);
    if (!IsSafeNoteFileName(name) || !HasWavExtension(name)) return {};
    std::error_code ec;
    const fs::path folder = fs::canonical(fs::path(std::string(logFolder)), ec);
    if (ec) return {};
    const fs::path file = fs::canonical(fs::path(std::string(noteFile)), ec);
    if (ec) return {};
    // A link may lead elsewhere: what is opened is the resolved file, and it must still be a
    // ".wav" file of the log's folder.
    if (file.parent_path() != folder || !HasWavExtension(file.filename().string())) return {};
    if (!fs::is_regular_file(file, ec) || ec) return {};
    char head[12] = {};
    std::ifstream in(file, std::ios::binary);
    if (!in.read(head, sizeof head)) return {};
    if (std::string_view(head, 4) != "RIFF" || std::string_view(head + 8, 4) != "WAVE") return {};
    return file.string();
}

} // namespace dz
