#pragma once
// The track preview of the KML export dialog: the whole track, north up, with the part during
// which the recording ran (after the time shift) in green and the rest in red.
#include "base/DateTime.h"

#include <QRect>
#include <string>

class QPainter;

namespace dz {

class TGpsTrack;

struct TrackPreviewState {
    const TGpsTrack* Track = nullptr;
    TDateTime StartTime = 0;     // first sample of the recording
    TDateTime EndTime = 0;       // last sample
    double TimeShift = 0;        // days, the recording's clock minus the GPS clock
    std::string WithDataText;    // legend "with data"
    std::string WithoutDataText; // legend "without data"
};

// Draws into r; the background is left as it is.
void paintTrackPreview(QPainter& p, QRect r, const TrackPreviewState& s);

} // namespace dz
