#pragma once
// Which audio note may be handed to the system's associated program. A click on a note box runs
// whatever program the system associates with the file, so only a sound file of the log's own
// folder is handed on: a plain ".wav" name (any case), inside that folder also after resolving
// links, and still a RIFF/WAVE file at the moment of the click.
#include <string>
#include <string_view>

namespace dz {

// The resolved path to open, or "" when the note must not be opened. `logFolder` is the folder the
// log (and so its notes) was read from.
std::string AudioNoteToOpen(std::string_view noteFile, std::string_view logFolder);

// ".wav" at the end of the name, in any case.
bool HasWavExtension(std::string_view name);

} // namespace dz
