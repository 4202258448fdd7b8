#pragma once
// The viewer's time graph as a function of the recording and the view: bands, time and value
// grids, curves, legend, title, comment labels, audio notes and the edge strip. The window
// draws it into its off-screen image, the clipboard commands and the batch tool into theirs.
#include "base/FormatSettings.h"
#include "viewer/GraphPaintSupport.h"

#include <QColor>
#include <QRect>
#include <cstdint>

class QPainter;

namespace dz {

class TRecording;

struct GraphState {
    // The recording drawn. Painting writes back what the mouse handling needs: the label box of
    // each drawn comment and the box of each audio note (screen paints only), and the view range
    // into the shown channels' StatParams.
    TRecording* Rec = nullptr;
    bool Edges = false;           // the edge strip above the plot
    bool Screen = false;          // a screen paint: thin unselected curves, play buttons, boxes remembered
    bool WhiteBackground = false; // no assessment bands
    int32_t ManualTop = -1;       // <= 0: automatic scale
    FormatSettings Fs;
    QColor ButtonFace = QColor(0xEF, 0xEF, 0xEF); // audio-note boxes
};

struct GraphResult {
    bool Drawn = false; // false: the empty-state cross
    double YTop = 0;
    double YBottom = 0;
    QRect Plot; // the curve area
};

// The whole graph into r.
GraphResult PaintGraph(QPainter& p, const QRect& r, const GraphState& s);
// White area with a cross corner to corner (nothing to show).
void PaintEmptyCross(QPainter& p, const QRect& r);

} // namespace dz
