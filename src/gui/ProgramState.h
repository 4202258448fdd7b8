#pragma once
// What the windows remember between runs, in the state file of the configuration folder: the
// recent files, window geometry, splitter positions and the last folder. Read once on first use,
// written at once after every change (atomically; a state that cannot be written is not worth a
// message, the program works the same without it).
#include "base/StateFile.h"
#include "gui/RecentFiles.h"

#include <string>

namespace dz {

StateFile& ProgramState();
void SaveProgramState();
// Forgets what was read, so that the next use reads the file again (tests with a configuration
// folder of their own).
void ReloadProgramState();

RecentFiles RecentFileList();
// Puts the path at the front of the list / takes it out, and saves.
void AddRecentFile(const std::string& path);
void RemoveRecentFile(const std::string& path);

// The folder the open dialogs start in, with its final '/'; empty when none is known.
std::string LastFolder();
// Remembers the folder of `path` (a file's path).
void RememberFolderOf(const std::string& path);

} // namespace dz
