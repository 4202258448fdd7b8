#pragma once
// Opening a device log the way the viewer does, for the commands that work on a recording.
#include "recording/Recording.h"

#include <QCommandLineParser>

#include <memory>
#include <string>

namespace dz::cli {

// Loads the log, computes the load-time statistics and applies the channel tree (shown flags and
// selected channel) as the viewer does after opening. A ZLG file gives the empty recording the
// viewer shows. Refused files throw with the program's own text ("Invalid file", a row error);
// a multi-point file is refused with a pointer to the mpm command. Default colours are fixed so
// that the output does not change from run to run.
std::unique_ptr<TRecording> OpenLogAsViewer(const std::string& path);

// --from I --to J: the visible range (UsageError unless 0 <= I < J <= the last index).
void ApplyViewOption(const QCommandLineParser& p, TRecording& rec);
// --shown LIST|all: the channels shown instead of the viewer's (UsageError for a channel the log
// does not have).
void ApplyShownOption(const QCommandLineParser& p, TRecording& rec);

} // namespace dz::cli
