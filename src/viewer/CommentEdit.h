#pragma once
// The comment and title commands on the recording: what the comment editor shows for a sample,
// storing the edited text, the comment offered by the graph's popup, deleting one or all visible
// comments, and the title as lines.
#include "recording/Recording.h"
#include "viewer/GraphTexts.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dz {


// True when a sample index can carry a comment: a sample of the recording.
bool IsCommentIndex(const TRecording& rec, int32_t index);

// The editor's lines for sample `index`: the lines of every comment there that the graph draws
// ('C' and 'c'), in array order. Comments of other kinds are neither shown nor changed.
std::vector<std::string> CommentEditorLines(const TRecording& rec, int32_t index);

// Stores the editor's lines at sample `index` as a 'c' comment (each line ended by CR LF, at most
// the first 127 bytes kept). The last 'C'/'c' or emptied comment there is reused, the other
// 'C'/'c' comments there are emptied (their text was part of the edited one); without such a
// comment a new record is appended. Lines with nothing but blanks empty the comment instead of
// leaving an empty label. Sets Modified; false (nothing done) for an index outside the recording.
bool StoreComment(TRecording& rec, int32_t index, const std::vector<std::string>& lines);

// Position in Comments of the comment whose Index is nearest to `mouseIndex` (first on ties, over
// all records), -1 when there are none.
int32_t NearestComment(const TRecording& rec, int32_t mouseIndex);

// Empties the text of every comment at sample `index`; records stay. True when one was emptied
// (Modified is set then). Does nothing for a negative index (no comment offered).
bool DeleteCommentsAt(TRecording& rec, int32_t index);

// Every comment with ViewStart <= Index <= ViewEnd gets Index -1, an empty text and no box.
// True when there was one (Modified is set then).
bool DeleteVisibleComments(TRecording& rec);

// The title's lines and the title from lines (comma text).
std::vector<std::string> TitleEditorLines(const TRecording& rec);
void StoreTitle(TRecording& rec, const std::vector<std::string>& lines);

} // namespace dz
