#pragma once
// What the windows remember between runs, in the state file of the configuration folder: the
// recent files, window geometry, splitter positions and the last folder. Other parts keep their
// own entries in the same file (the export dialogs' choices), and other windows of the program
// share it too, so every read takes the file as it is now and every change reads it, changes it
// and writes it under a lock (StateFile::Update): nobody writes back an old copy over another's
// entries. A state that cannot be written is not worth a message;
// the program works the same without it.
#include "base/StateFile.h"
#include "gui/RecentFiles.h"

#include <functional>
#include <string>

namespace dz {

// The file as it is now; empty when there is none (or no configuration folder).
StateFile ProgramState();
// Reads the file, applies `change` and writes it.
void UpdateProgramState(const std::function<void(StateFile&)>& change);

RecentFiles RecentFileList();
// Puts the path at the front of the list / takes it out, and saves.
void AddRecentFile(const std::string& path);
void RemoveRecentFile(const std::string& path);

// The folder the open dialogs start in, with its final '/'; empty when none is known.
std::string LastFolder();
// Remembers the folder of `path` (a file's path).
void RememberFolderOf(const std::string& path);

} // namespace dz
