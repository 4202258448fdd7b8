#include "gui/ProgramState.h"

#include "base/ConfigFolder.h"
#include "base/FileUtil.h"

#include <memory>

namespace dz {

namespace {

std::unique_ptr<StateFile>& Loaded() {
    static std::unique_ptr<StateFile> state;
    return state;
}

constexpr const char* kRecent = "recent";
constexpr const char* kLastFolder = "lastFolder";

} // namespace

StateFile& ProgramState() {
    auto& state = Loaded();
    if (!state) {
        state = std::make_unique<StateFile>();
        if (!ConfigFolder().empty()) state->Load(StateFilePath());
    }
    return *state;
}

void SaveProgramState() {
    try {
        if (ConfigFolder().empty()) return;
        EnsureConfigFolder();
        ProgramState().Save(StateFilePath());
    } catch (const std::exception&) {
    }
}

void ReloadProgramState() {
    Loaded().reset();
}

RecentFiles RecentFileList() {
    return RecentFiles(ProgramState().GetList(kRecent));
}

void AddRecentFile(const std::string& path) {
    RecentFiles list = RecentFileList();
    list.Add(path);
    ProgramState().SetList(kRecent, list.Paths());
    SaveProgramState();
}

void RemoveRecentFile(const std::string& path) {
    RecentFiles list = RecentFileList();
    if (!list.Remove(path)) return;
    ProgramState().SetList(kRecent, list.Paths());
    SaveProgramState();
}

std::string LastFolder() {
    return ProgramState().Get(kLastFolder);
}

void RememberFolderOf(const std::string& path) {
    const std::string folder = ExtractFilePath(path);
    if (folder.empty() || folder == LastFolder()) return;
    ProgramState().Set(kLastFolder, folder);
    SaveProgramState();
}

} // namespace dz
