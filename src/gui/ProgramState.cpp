/*
 * Reads and changes the shared state file. ProgramState reads a fresh copy each time, and every
 * change goes through UpdateProgramState, which reads, changes and writes under StateFile::Update.
 * The recent file list and the last folder are stored under fixed keys on top of this.
 */
#include "gui/ProgramState.h"

#include "base/ConfigFolder.h"
#include "base/PathNames.h"

namespace dz {

namespace {

constexpr const char* kRecent = "recent";
constexpr const char* kLastFolder = "lastFolder";

} // namespace

StateFile ProgramState() {
    StateFile state;
    // Without a configuration folder, the state is empty and no file is read.
    if (!ConfigFolder().empty()) state.Load(StateFilePath());
    return state;
}

void UpdateProgramState(const std::function<void(StateFile&)>& change) {
    try {
        if (ConfigFolder().empty()) return;
        // The folder is created first, so the first update of a fresh setup can write the file.
        EnsureConfigFolder();
        StateFile::Update(StateFilePath(), change);
    } catch (const std::exception&) {
    }
}

RecentFiles RecentFileList() {
    return RecentFiles(ProgramState().GetList(kRecent));
}

void AddRecentFile(const std::string& path) {
    UpdateProgramState([&](StateFile& state) {
        RecentFiles list(state.GetList(kRecent));
        list.Add(path);
        state.SetList(kRecent, list.Paths());
    });
}

void RemoveRecentFile(const std::string& path) {
    UpdateProgramState([&](StateFile& state) {
        RecentFiles list(state.GetList(kRecent));
        // The file is written only when the path really was in the list.
        if (list.Remove(path)) state.SetList(kRecent, list.Paths());
    });
}

std::string LastFolder() {
    return ProgramState().Get(kLastFolder);
}

void RememberFolderOf(const std::string& path) {
    const std::string folder = ExtractFilePath(path);
    // An unchanged folder costs only a read, with no write under the lock.
    if (folder.empty() || folder == LastFolder()) return;
    UpdateProgramState([&](StateFile& state) { state.Set(kLastFolder, folder); });
}

} // namespace dz
