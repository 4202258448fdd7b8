/*
 * Corrects the recording's clock from a date and time typed into a comment. FindClockCorrection
 * takes the first usable comment and computes the shift from its row's time. ShiftClock moves
 * every sample time and every audio note by that shift. CorrectClock combines the two and changes
 * nothing when no comment holds a valid time.
 */
#include "recording/ClockCorrection.h"

#include "base/Conversions.h"
#include "base/TextHelpers.h"
#include "recording/CommentText.h"

#include <string_view>

namespace dz {

ClockCorrection FindClockCorrection(const TRecording& rec, const FormatSettings& fs) {
    ClockCorrection result;
    for (size_t k = 0; k < rec.Comments.size(); ++k) {
        const TDisplayedComment& c = rec.Comments[k];
        // Comments outside the sample range are skipped, because their row time is read below.
        if (c.Index < 0 || c.Index >= rec.SampleCount()) continue;
        std::string text;
        if (!c.Text.empty() && c.Text[0] == 'c') {
            // A 'c' prefix marks hex-encoded text and a 'C' prefix plain text. Any other comment
            // leaves the text empty and is skipped.
            text = HexDecode(std::string_view(c.Text).substr(1));
        } else if (!c.Text.empty() && c.Text[0] == 'C') {
            text = c.Text.substr(1);
        }
        // The comment editor ends every line with CR LF.
        std::string_view t = Trim(text);
        if (t.empty()) continue;
        TDateTime value;
        if (TryStrToDateTime(t, value, fs)) {
            result.Found = true;
            result.Time = value;
            result.CommentPos = static_cast<int32_t>(k);
            break;
        }
    }
    // Without a match, the message asks for a date and time in the short date and time formats of
    // fs.
    if (!result.Found) {
        result.Message =
            "Bitte Datum/Uhrzeit im Format " + fs.ShortDateFormat + " " + fs.ShortTimeFormat + " eingeben.";
    } else {
        const TDisplayedComment& c = rec.Comments[static_cast<size_t>(result.CommentPos)];
        // The shift in days; for example, a row at 10:00 whose comment says 10:05 gives a shift of
        // +5 minutes.
        result.Shift = result.Time - rec.Times[static_cast<size_t>(c.Index)];
    }
    // When nothing is found, the caption shows the default Time.
    result.Caption = DateTimeToStr(result.Time, fs);
    return result;
}

void ShiftClock(TRecording& rec, double shift) {
    for (TDateTime& t : rec.Times) t += shift;
    // Notes are placed by time: they move with the recording.
    for (auto& note : rec.AudioNotes) {
        note->StartTime += shift;
        note->EndTime += shift;
    }
    // Marks the recording as changed, so the shift counts as an unsaved edit.
    rec.Modified = true;
}

ClockCorrection CorrectClock(TRecording& rec, const FormatSettings& fs) {
    ClockCorrection result = FindClockCorrection(rec, fs);
    if (result.Found) ShiftClock(rec, result.Shift);
    return result;
}

} // namespace dz
