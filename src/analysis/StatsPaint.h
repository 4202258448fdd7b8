#pragma once
// The statistics block of a channel: a table of values above the coloured histogram. Drawn into
// the channel tree's statistics rows and into the clipboard pictures.
#include "base/FormatSettings.h"
#include "recording/Recording.h"

#include <QColor>
#include <QRect>

class QPainter;

namespace dz {

// $00BBGGRR -> QColor.
QColor ToQColor(TColor c);

// The block of channel k as its statistics stand. `shown`: the channel's curve is shown, which
// adds the markers for 0, the mean and mean +- standard deviation. Text in the painter's font
// (the caller chooses bold for the selected channel); values with the decimal separator of fs.
void paintStats(QPainter& p, QRect rect, const TChannel& k, bool shown, const FormatSettings& fs);

// The histogram of the block in `area` (bars from its bottom up): the light background, the bars
// coloured by the unit's thresholds and, for a shown channel, the markers of 0, the mean and
// mean +- standard deviation labelled in the painter's font.
void paintHistogram(QPainter& p, const QRect& area, const TChannel& k, bool shown);

// A white box with both diagonals: the block of a channel that does not exist.
void paintStatsCross(QPainter& p, QRect rect);

// DrawStats(index): the cross for an index outside the list or a recording of fewer than two
// samples; otherwise the channel's statistics are brought up to date when incomplete and the block
// is drawn.
void DrawStats(QPainter& p, QRect rect, TRecording& rec, int32_t index, const FormatSettings& fs);

} // namespace dz
