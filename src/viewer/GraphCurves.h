#pragma once
// The curves of the graph: per channel one vertical min-max line per pixel column, so a curve
// costs one pass over its visible samples whatever the width.
#include "recording/Channel.h"
#include "viewer/GraphPaintSupport.h"

#include <QBrush>
#include <QColor>
#include <QRect>
#include <cstdint>
#include <vector>

class QPainter;

namespace dz {

class TRecording;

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

// The curves of `channels` over the view. The selected channel's is 2 pixels wide, the others' too
// unless `screen` (where thin lines keep the selected one apart).
void PaintCurves(QPainter& p, const QRect& plot, const TRecording& rec, const std::vector<int32_t>& channels,
                 const graph::ValueScale& scale, bool screen);

} // namespace dz
