#pragma once
// The viewer's time graph as a function of the recording and the view: bands, time and value
// grids, curves, legend, title, comment labels, audio notes and the edge strip. The window
// draws it into its off-screen image, the clipboard commands and the batch tool into theirs.
#include "base/DateTime.h"
#include "base/FormatSettings.h"
#include "recording/Channel.h"

#include <QBrush>
#include <QColor>
#include <QRect>

class QPainter;

namespace dz {

class TRecording;
class TAudioNote;

// $00BBGGRR as a Qt colour.
inline QColor ColorOf(TColor c) {
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}
// A Qt colour as $00BBGGRR.
inline TColor TColorOf(const QColor& c) {
    return static_cast<TColor>(c.red()) | static_cast<TColor>(c.green()) << 8 |
           static_cast<TColor>(c.blue()) << 16;
}

// Background colours of the four assessment bands, from below the first limit upwards.
extern const TColor BandColors[4];

struct GraphState {
    // The recording drawn. Painting writes back what the mouse handling needs: the label box of
    // each drawn comment and the box of each audio note (screen paints only), and the view range
    // into the shown channels' StatParams.
    TRecording* Rec = nullptr;
    bool Edges = false;           // the edge strip above the plot
    bool Screen = false;          // a screen paint: thin unselected curves, boxes remembered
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

// Assessment bands of unit code `unit` behind the plot, white when the unit has none.
void PaintBands(QPainter& p, char unit, const QRect& plot, double top, double bottom);
// Mode 1: the time grid lines; mode 2: the time labels.
void PaintTimeAxis(QPainter& p, const QRect& plot, int mode, TDateTime tLast, TDateTime tFirst,
                   const FormatSettings& fs);

struct CurveStyle {
    QColor Color;
    int PenWidth = 1;
    QBrush PeakBrush; // fills the peak band and the sample dots
};
// One channel's samples s0..s1 spread over the plot: one vertical min-max line per pixel column
// and one joining line per column change; gaps (invalid samples) break the curve; dots with a
// shadow when a sample step is wider than 16 pixels; with `peak` a band 20 pixels deep below.
void DrawCurve(QPainter& p, const QRect& plot, const TChannel& channel, int32_t s0, int32_t s1, bool peak,
               double top, double bottom, const CurveStyle& style);

// An audio note into r, showing its part from shownStart to shownEnd. With `remember` the note
// keeps its box (including the play button) for mouse hits and gets the play button.
void DrawAudioNote(QPainter& p, TAudioNote& note, QRect r, TDateTime shownStart, TDateTime shownEnd,
                   bool remember, const QColor& buttonFace);

} // namespace dz
