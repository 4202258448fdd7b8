/*
 * Sorts dropped paths into a plan. KindOfDroppedPath classifies each path; PlanDrop asks isFile
 * once per non-empty path, collects every multi-point file and every non-file, keeps the first GPX
 * track when one is wanted (otherwise a GPX counts as a log), and keeps the last log.
 */
#include "gui/DropPlan.h"

#include "base/PathNames.h"
#include "base/TextHelpers.h"
#include "recording/FileKinds.h"

namespace dz {

DroppedKind KindOfDroppedPath(std::string_view path, bool regularFile) {
    if (!regularFile) return DroppedKind::NotAFile;
    if (IsMultiPointFileName(path)) return DroppedKind::MultiPoint;
    // The extension is upper-cased first, so "track.gpx" and "TRACK.Gpx" both count; a multi-point
    // name is decided before this check.
    if (UpperCase(ExtractFileExt(path)) == ".GPX") return DroppedKind::Track;
    return DroppedKind::Log;
}

DropPlan PlanDrop(const std::vector<std::string>& paths,
                  const std::function<bool(const std::string&)>& isFile, bool trackWanted) {
    DropPlan plan;
    for (const std::string& path : paths) {
        if (path.empty()) continue;
        switch (KindOfDroppedPath(path, isFile(path))) {
        case DroppedKind::MultiPoint:
            plan.MultiPoint.push_back(path);
            break;
        case DroppedKind::Track:
            if (trackWanted) {
                if (plan.Track.empty()) plan.Track = path;
                break;
            }
            // With no track wanted, a GPX path replaces any earlier log, just as a log does.
            plan.Log = path;
            break;
        case DroppedKind::Log:
            plan.Log = path; // the last one, as on the command line
            break;
        case DroppedKind::NotAFile:
            plan.NotFiles.push_back(path);
            break;
        }
    }
    return plan;
}

} // namespace dz
