#pragma once
// What people added to the recording, drawn over the curves: comment labels and audio notes.
// Each returns the boxes a mouse click hits, one per comment or note; the caller keeps them.
#include "base/DateTime.h"
#include "recording/Geometry.h"
#include "viewer/GraphPaintSupport.h"

#include <QColor>
#include <QRect>
#include <vector>

class QPainter;

namespace dz {

class TAudioNote;
class TRecording;

// The label of every comment strictly inside the view (the view's end samples are left out) that
// has a text to show: its lines (as many and as long as a label shows, CommentLabelShownLines)
// centred in a framed white box 10 pixels below the plot's top, with a pointer under it. Labels
// that would cover each other or the legend move down into free places in the upper half of the
// plot (CommentLayout); where none is left, a small mark at the plot's top stands for the comment.
// One box per entry of rec.Comments: the label's (or the mark's), TRect{} when not drawn.
std::vector<TRect> PaintCommentLabels(QPainter& p, const QRect& plot, const TRecording& rec,
                                      const QRect& legend);

// An audio note into r (at least 20 pixels wide), showing its loudness from shownStart to
// shownEnd and its file name; with `playButton` the play button in front of it. Returns the box a
// click hits: the note, and its play button when drawn.
TRect DrawAudioNote(QPainter& p, const TAudioNote& note, QRect r, TDateTime shownStart, TDateTime shownEnd,
                    bool playButton, const QColor& buttonFace);

// The audio notes that overlap the view, placed by time in a row 50 pixels below the plot's top.
// One box per entry of rec.AudioNotes: DrawAudioNote's, TRect{} for a note outside the view
// (or an empty entry).
std::vector<TRect> PaintAudioNotes(QPainter& p, const QRect& plot, const TRecording& rec, bool playButtons,
                                   const QColor& buttonFace);

} // namespace dz
