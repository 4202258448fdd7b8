#pragma once
// The status strip under the graph: the time of the sample under the mouse and one chip per shown
// channel with its name, value and unit in the channel's colour.
#include "base/FormatSettings.h"

#include <QColor>
#include <QRect>
#include <cstdint>
#include <string>

class QPainter;

namespace dz {

class TRecording;

struct StatusState {
    const TRecording* Rec = nullptr;
    int32_t MouseIndex = -1;
    FormatSettings Fs;
    QColor ButtonFace = QColor(0xEF, 0xEF, 0xEF);
};

// The text of a channel's chip: "E: 1235V/m".
std::string StatusChipText(const std::string& displayName, double value, const std::string& unit,
                           const FormatSettings& fs);
void PaintStatusBox(QPainter& p, const QRect& r, const StatusState& s);

} // namespace dz
