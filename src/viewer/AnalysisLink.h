#pragma once
// What the viewer needs from the statistics: band limits per unit, bringing the statistics of the
// visible range up to date, and the statistics block of a channel.
#include <cstdint>

#include <QRect>

class QPainter;

namespace dz {

class TRecording;

// Colour threshold `level` (0..2) of unit code `unit`; 0 when the unit has none.
double BandLimit(char unit, int level);
// Statistics of the visible range: every channel when `all`, else the shown ones.
void UpdateViewStats(TRecording& rec, bool all, int width);
// The statistics block of channel `index` into r (the tree's statistics rows, the pictures).
void PaintChannelStats(QPainter& p, const QRect& r, TRecording& rec, int32_t index);

} // namespace dz
