/*
 * Turns the dialog's list indices and shift seconds into KmlExportOptions and works out the
 * proposed time shift. ProposedShiftSeconds passes ProposeTimeShift's days through
 * ShiftEditSeconds, so the proposal is exactly the value the spin box will hold, and Options()
 * divides those seconds back into days.
 */
#include "gps/KmlExportForm.h"

#include "base/Conversions.h"

#include <algorithm>
#include <cmath>

namespace dz {

const char* const ScalingItems[9] = {"0.0001m", "0.001m", "0.01m", "0.1m",  "1m",
                                     "10m",     "100m",   "1000m", "10000m"};
const char* const TimeStepItems[3] = {"10s", "1s", "0,1s"};

double ScalingOfIndex(int index) {
    static const double values[9] = {0.0001, 0.001, 0.01, 0.1, 1, 10, 100, 1000, 10000};
    // An index of -1 (no selection) or any other index outside 0..8 gives 1 m per unit.
    return index >= 0 && index < 9 ? values[index] : 1;
}

double TimeStepOfIndex(int index) {
    if (index == 0) return 10 / SecsPerDay;
    if (index == 1) return 1 / SecsPerDay;
    return 0.1 / SecsPerDay;
}

double ShiftEditSeconds(double seconds) {
    // NaN cannot be clamped by min or compared, so it is sent straight to the maximum.
    if (std::isnan(seconds)) return MaxShiftSeconds;
    // The tenths of the exact value: fma gives the product's rounding error, so a product that
    // only looks like a half is told from a true one.
    const double a = std::min(std::fabs(seconds), MaxShiftSeconds);
    const double tenths = a * 10;
    const double error = std::fma(a, 10, -tenths);
    double whole = std::floor(tenths);
    const double fraction = tenths - whole;
    // 0.25 gives tenths 2.5 with error 0 and rounds up to 0.3; 0.15 is stored just below 0.15, so
    // its product rounds to 1.5 with a negative error and the result is 0.1.
    if (fraction > 0.5 || (fraction == 0.5 && error >= 0)) whole += 1;
    return std::copysign(whole / 10, seconds);
}

TDateTime ProposeTimeShift(TDateTime startTime, const std::vector<TDateTime>& noteTimes,
                           const TGpsTrack& pos) {
    const TGeoPos* wpt = pos.FirstTimedWaypoint();
    // Note time minus waypoint time is the recording's clock minus the GPS clock, the sign
    // TimeShift uses.
    if (!noteTimes.empty() && wpt) return noteTimes.front() - wpt->Time;
    const std::vector<TGeoPos>& track = pos.TimedTrack();
    if (track.empty()) return 0;
    double d = startTime - track.front().Time;
    if (std::fabs(d) < 1.0 / 24) return 0;
    double h = static_cast<double>(RoundClamped(24 * d));
    // 2 h 10 min gives h = 2, which lies 10 minutes away, inside the half hour, so the shift
    // becomes exactly 2 h.
    if (std::fabs(h / 24 - d) < 1.0 / 48) d = h / 24;
    return d;
}

std::vector<TDateTime> NoteTimesOf(const TRecording& rec) {
    std::vector<TDateTime> out;
    out.reserve(rec.AudioNotes.size());
    for (const auto& note : rec.AudioNotes)
        if (note) out.push_back(note->StartTime);
    return out;
}

double ProposedShiftSeconds(TDateTime startTime, const std::vector<TDateTime>& noteTimes,
                            const TGpsTrack& pos) {
    return ShiftEditSeconds(ProposeTimeShift(startTime, noteTimes, pos) * SecsPerDay);
}

KmlExportOptions KmlExportForm::Options() const {
    KmlExportOptions o;
    o.AllChannels = ChannelsIndex == 0;
    o.Scaling = ScalingOfIndex(ScaleIndex);
    o.ValueChoice = ValueIndex >= 0 && ValueIndex <= 2 ? ValueIndex : 1;
    o.TimeStep = TimeStepOfIndex(StepIndex);
    o.TimeShift = ShiftSeconds / SecsPerDay;
    return o;
}

} // namespace dz
