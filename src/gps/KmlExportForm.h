#pragma once
// The KML export dialog's form without its widgets: the choices of its lists, its time-shift edit
// with the proposed shift, and the export options they give. The dialog fills one from its
// controls, the batch tool's kml command from its options, so both export the same file.
#include "base/DateTime.h"
#include "gps/GpsTrack.h"
#include "gps/KmlDocument.h"
#include "recording/Recording.h"

#include <vector>

namespace dz {

// The list items of the dialog and what they stand for.
extern const char* const ScalingItems[9];  // "0.0001m" .. "10000m"
extern const char* const TimeStepItems[3]; // "10s", "1s", "0,1s"
// Items 0..8 give 0.0001 .. 10000; anything else (no selection) gives 1.
double ScalingOfIndex(int index);
// Item 0 gives 10 s, item 1 gives 1 s, every other index 0.1 s; in days.
double TimeStepOfIndex(int index);

// The time-shift edit takes seconds from -MaxShiftSeconds to MaxShiftSeconds.
constexpr double MaxShiftSeconds = 1000000;
// What the time-shift edit holds after being given `seconds`: the value within its range with one
// decimal, where a half (of the exact binary value) goes away from zero; NaN, which the edit
// cannot show, ends at its maximum.
double ShiftEditSeconds(double seconds);

// The time shift the dialog proposes, in days: the first audio note against the first waypoint
// when both exist, else the recording's start against the track's start rounded to whole hours
// (and 0 below one hour).
TDateTime ProposeTimeShift(TDateTime startTime, const std::vector<TDateTime>& noteTimes,
                           const TGpsTrack& pos);
// The StartTime of every audio note, in order.
std::vector<TDateTime> NoteTimesOf(const TRecording& rec);
// The proposal as the shift edit shows it, in seconds.
double ProposedShiftSeconds(TDateTime startTime, const std::vector<TDateTime>& noteTimes,
                            const TGpsTrack& pos);

struct KmlExportForm {
    int ChannelsIndex = 0;   // 0 all channels, 1 those shown
    int ScaleIndex = 4;      // into ScalingItems: 1m
    int ValueIndex = 1;      // 0 minimum, 1 maximum, 2 average; no selection counts as maximum
    int StepIndex = 2;       // into TimeStepItems: 0,1s
    double ShiftSeconds = 0; // as the time-shift edit holds it

    KmlExportOptions Options() const;
};

} // namespace dz
