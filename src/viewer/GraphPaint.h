#pragma once
// The viewer's time graph as a function of the recording and the view: bands, time and value
// grids, curves, legend, title, comment labels, audio notes and the edge strip. The window
// draws it into its off-screen image, the clipboard commands and the batch tool into theirs.
// Drawing changes nothing: what the window keeps from a paint comes back in the result.
#include "base/FormatSettings.h"
#include "recording/Geometry.h"
#include "viewer/GraphPaintSupport.h"
#include "viewer/GraphPanes.h"
#include "viewer/ViewRange.h"

#include <QColor>
#include <QRect>
#include <cstdint>
#include <vector>

class QPainter;

namespace dz {

class TRecording;

struct GraphState {
    const TRecording* Rec = nullptr;
    bool Edges = false;           // the edge strip above the plot
    bool Screen = false;          // a screen paint: thin unselected curves, play buttons
    bool WhiteBackground = false; // no assessment bands
    int32_t ManualTop = -1;       // <= 0: automatic scale
    bool FitToData = false;       // the 1-2-5 top that fits the data, before ManualTop
    bool PanePerUnit = true;      // one pane per unit shown (GraphPanes.h); false: one value axis
    FormatSettings Fs;
    QColor ButtonFace = QColor(0xEF, 0xEF, 0xEF); // audio-note boxes
};

struct GraphResult {
    bool Drawn = false; // false: the empty-state cross
    // The scale of the main pane (PaneLayout::MainPane): the selected channel's.
    double YTop = 0;
    double YBottom = 0;
    QRect Plot; // the curve area: all panes
    // The panes in the plot with their boxes and scales, for the mouse: which pane a row lies in,
    // the value at a row of a pane and back.
    PaneLayout Panes;
    // For the mouse: one label box per comment of the recording and one box per audio note, as
    // GraphAnnotations.h describes them. Only a screen paint draws the play buttons that belong
    // to the note boxes.
    std::vector<TRect> CommentBoxes;
    std::vector<TRect> NoteBoxes;
    // For the statistics: the channels whose curves were drawn, and the sample range drawn.
    std::vector<int32_t> CurveChannels;
    ViewRange StatsRange;
};

// From this many samples of statistics on (some milliseconds of work), a view is drawn with only
// its smallest and largest samples known (UpdateViewExtremes), and the window completes the
// statistics once the picture is on the screen.
constexpr int64_t StatsAfterPictureSamples = 1000000;

// The whole graph into r.
GraphResult PaintGraph(QPainter& p, const QRect& r, const GraphState& s);
// White area with a cross corner to corner (nothing to show).
void PaintEmptyCross(QPainter& p, const QRect& r);

} // namespace dz
