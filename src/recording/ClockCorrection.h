#pragma once
// Correcting a recording's clock: the first comment that holds a date and time (written at a
// known moment) says what the time stamp of its sample should have been; every time stamp and
// every audio note moves by the same amount.
#include "base/DateTime.h"
#include "base/FormatSettings.h"
#include "recording/Recording.h"

#include <string>

namespace dz {

struct ClockCorrection {
    bool Found = false;
    TDateTime Time = -1.0;   // the date and time read from the comment; -1 when none was found
    int32_t CommentPos = -1; // position of that comment in Comments
    double Shift = 0;        // days added to every time stamp
    std::string Caption;     // the viewer's caption afterwards: Time as date and time text
    std::string Message;     // when nothing was found: the message to show (German in every language)
};

// Searches Comments in order (deleted ones and ones outside the recording skipped; 'c' comments
// decoded, 'C' comments without their letter, other comments ignored) for a text that reads as a
// date and time in the short date format and the time format of `fs`. Changes nothing.
ClockCorrection FindClockCorrection(const TRecording& rec, const FormatSettings& fs);
// Adds `shift` days to Times and to every audio note's StartTime and EndTime; sets Modified.
void ShiftClock(TRecording& rec, double shift);
// Both: when a time was found, the clock is shifted by it. The caller repaints and shows Message
// or Caption.
ClockCorrection CorrectClock(TRecording& rec, const FormatSettings& fs);

} // namespace dz
