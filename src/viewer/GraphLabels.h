#pragma once
// The texts around the curves: the title band below the plot and the legend in its top right
// corner.
#include "viewer/GraphPaintSupport.h"

#include <QRect>
#include <cstdint>
#include <string>
#include <vector>

class QPainter;

namespace dz {

class TRecording;

// The title lines centred in a white band at the bottom of `area`, one text line each; returns
// `area` less the band (never less than nothing).
QRect PaintTitleBand(QPainter& p, const QRect& area, const std::vector<std::string>& titleLines);
// The names of `channels` in their colours (the selected one bold), and "(peak)" in italics when
// the recording holds peak values, in a framed box in the plot's top right corner. Returns the box.
QRect PaintLegend(QPainter& p, const QRect& plot, const TRecording& rec,
                  const std::vector<int32_t>& channels);

} // namespace dz
