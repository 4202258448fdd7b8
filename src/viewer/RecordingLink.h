#pragma once
// Reading and writing device logs as the viewer's open and save commands need them.
#include <functional>
#include <string>

namespace dz {

class TRecording;

enum class LogReadOutcome { Loaded, InvalidFile };

// Reads the log at `path` into `rec` (channels, times, comments, audio notes, title, view).
// InvalidFile when the first line is no log header: the old recording stays. Errors throw.
LogReadOutcome ReadLogInto(TRecording& rec, const std::string& path,
                           const std::function<void(double)>& progress);
// Writes `rec` as a log to `path` (atomically). Errors throw.
void WriteLogFile(const TRecording& rec, const std::string& path,
                  const std::function<void(double)>& progress);

} // namespace dz
