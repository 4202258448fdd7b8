#pragma once
// The pictures the viewer copies for reports: the graph with the statistics column, and the
// statistics blocks of the shown channels. They draw the recording as it stands and change
// nothing in it: the caller brings the statistics up to date (makestats, CompleteShownStats).
#include "base/FormatSettings.h"

#include <QFont>
#include <QImage>
#include <cstdint>

namespace dz {

class TRecording;

struct PictureContext {
    bool Edges = false;
    bool WhiteBackground = false;
    int32_t ManualTop = -1;
    FormatSettings Fs;
    QFont Font;
};

// Graph of `rec` alone; `screenLook` draws unselected curves thin as on the screen.
QImage RenderGraph(const TRecording& rec, const PictureContext& ctx, int width, int height, bool screenLook);
// 1500 x 1000: the statistics blocks of the shown channels in a column as wide as the channel
// tree's share of the window, the graph beside it. Null when no channel is shown.
QImage RenderCopyAll(const TRecording& rec, const PictureContext& ctx, int treeWidth, int graphPanelWidth);
// One band of 192 pixels per shown channel, `treeWidth` wide. Null when no channel is shown.
QImage RenderCopyHistograms(const TRecording& rec, const PictureContext& ctx, int treeWidth);

} // namespace dz
