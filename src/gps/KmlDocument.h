#pragma once
// The KML document of an export: a recording's channel lines and comment pins in a TGpsTrack's
// document (the TGpsTrack members for KML live in KmlDocument.cpp), made while it is written.
#include "base/DateTime.h"
#include "gps/GpsTrack.h"
#include "recording/Recording.h"

#include <cstdint>

namespace dz {

// One LineString holds at most this many coordinate lines; longer lines continue in further
// placemarks of the same style and name.
constexpr int32_t KmlLinesPerPlacemark = 31999;

// The export's choices, already mapped to numbers (KmlExportForm maps the dialog's).
struct KmlExportOptions {
    bool AllChannels = true;       // all channels, else those with ChannelShown set
    double Scaling = 1;            // metres of height per unit of the value
    int32_t ValueChoice = 1;       // 0 minimum, 1 maximum, 2 average
    double TimeStep = 0.1 / 86400; // days
    double TimeShift = 0;          // days: the recording's clock minus the GPS clock
};

// Whether there is anything to export: samples in the recording and two timed track points.
bool CanExportKml(const TRecording& rec, const TGpsTrack& pos);

// The channel lines and the comment pins of the recording, in that order. The recording must stay
// as it is until the document is written.
void AddRecordingToKml(TGpsTrack& pos, const TRecording& rec, const KmlExportOptions& options);
void AddRecordingToKml(TGpsTrack&, TRecording&&, const KmlExportOptions&) = delete;

} // namespace dz
