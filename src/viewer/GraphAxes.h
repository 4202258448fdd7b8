#pragma once
// What the curves are read against: the assessment bands behind the plot, the time and value
// grids with their labels, and the edge strip above the plot.
#include "base/DateTime.h"
#include "base/FormatSettings.h"
#include "recording/Channel.h"
#include "viewer/GraphPaintSupport.h"

#include <QRect>
#include <string>

class QPainter;

namespace dz {

class TRecording;

// Background colours of the four assessment bands, from below the first limit upwards.
extern const TColor BandColors[4];

// Assessment bands of unit code `unit` behind the plot, white when the unit has none.
void PaintBands(QPainter& p, char unit, const QRect& plot, double top, double bottom);

// Mode 1: the time grid lines; mode 2: the time labels, the first with its date above it.
void PaintTimeAxis(QPainter& p, const QRect& plot, int mode, TDateTime tLast, TDateTime tFirst,
                   const FormatSettings& fs);
// Dotted lines at every fiftieth of the plot's height, solid ones at every tenth.
void PaintValueGrid(QPainter& p, const QRect& plot);
// The values of the solid grid lines, on white at both edges of the plot.
void PaintValueLabels(QPainter& p, const QRect& plot, const graph::ValueScale& scale,
                      const FormatSettings& fs);
// The top value label at the left edge again, followed by the unit (UnitLabelText); nothing for
// "". Drawn over the comment labels, so that the axis always says what it measures.
void PaintUnitLabel(QPainter& p, const QRect& plot, const graph::ValueScale& scale, const std::string& unit,
                    const FormatSettings& fs);

// Height of the edge strip above the plot: 7 pixels per channel.
int EdgeStripHeight(const TRecording& rec);
// The edge strip in `strip`: one row per channel, a mark per edge column (the selected channel's 5
// pixels wide); the marks spread over `plotWidth` from the strip's left edge.
void PaintEdgeStrip(QPainter& p, const QRect& strip, int plotWidth, const TRecording& rec);

} // namespace dz
