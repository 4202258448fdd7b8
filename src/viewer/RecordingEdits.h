#pragma once
// The viewer's edits of a recording's comments, title, clock and saved view, as commands for the
// edit history. Each keeps only what it changes: a comment edit keeps the comment records it
// touches, never the samples.
#include "recording/EditHistory.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace dz {

// The comment editor's lines stored at sample `index` (StoreComment).
std::unique_ptr<RecordingEdit> MakeCommentEdit(int32_t index, std::vector<std::string> lines);
// The comments at sample `index` emptied (DeleteCommentsAt).
std::unique_ptr<RecordingEdit> MakeCommentDeletion(int32_t index);
// Every comment of the view deleted (DeleteVisibleComments); named by the number of comments
// with a text among them.
std::unique_ptr<RecordingEdit> MakeVisibleCommentsDeletion();
// The title editor's lines as the title (StoreTitle).
std::unique_ptr<RecordingEdit> MakeTitleEdit(std::vector<std::string> lines);
// Every time stamp and audio note moved by `shift` days (ShiftClock, after FindClockCorrection).
// Undo gives back the time stamps as they were, not recomputed.
std::unique_ptr<RecordingEdit> MakeClockCorrection(double shift);
// The view range set to samples start .. end, as the time-range dialog does. The range is saved
// with the log ("#R"), but like zooming it leaves nothing unsaved.
std::unique_ptr<RecordingEdit> MakeViewRangeEdit(int32_t start, int32_t end);

} // namespace dz
