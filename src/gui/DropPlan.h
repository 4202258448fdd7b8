#pragma once
// What becomes of files dropped on a window: they open as they would from the command line.
// Every multi-point file gets a window of its own, the viewer takes the last log, and a GPX track
// dropped on the viewer while it shows a recording goes to the KML export. Whatever is no file
// gets the open dialog's message; any other file is offered to the log reader, which tells.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace dz {

enum class DroppedKind { MultiPoint, Track, Log, NotAFile };

// The kind of a dropped path; `regularFile` says whether the path names a regular file.
DroppedKind KindOfDroppedPath(std::string_view path, bool regularFile);

struct DropPlan {
    std::vector<std::string> MultiPoint; // each in a window of its own
    std::string Log;                     // for the viewer; empty when none
    std::string Track;                   // a GPX file for the KML export; empty when none
    std::vector<std::string> NotFiles;   // folders and vanished paths
};

// `trackWanted`: the drop target is the viewer with a recording; otherwise a GPX file is offered
// to the log reader like any other file.
DropPlan PlanDrop(const std::vector<std::string>& paths,
                  const std::function<bool(const std::string&)>& isFile, bool trackWanted);

} // namespace dz
