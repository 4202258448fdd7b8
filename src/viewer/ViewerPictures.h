#pragma once
// The pictures the viewer copies for reports: the graph with the statistics column, and the
// statistics blocks of the shown channels. They draw the recording as it stands and change
// nothing in it: the caller brings the statistics up to date (makestats, CompleteShownStats).
#include "base/FormatSettings.h"

#include <QFont>
#include <QImage>
#include <QSize>
#include <cstdint>

class QPainter;

namespace dz {

class TRecording;

struct PictureContext {
    bool Edges = false;
    bool WhiteBackground = false;
    int32_t ManualTop = -1;
    bool FitToData = false;
    bool PanePerUnit = true; // one pane per unit shown; false: one value axis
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

// The same pictures onto any painter (an SVG or a PDF page) whose area of the picture's size is
// white already; the images above are these on a white image.
void PaintGraphPicture(QPainter& p, const TRecording& rec, const PictureContext& ctx, QSize size,
                       bool screenLook);
// Empty when no channel is shown.
QSize CopyAllSize(const TRecording& rec);
void PaintCopyAll(QPainter& p, const TRecording& rec, const PictureContext& ctx, int treeWidth,
                  int graphPanelWidth);
// Empty when no channel is shown.
QSize CopyHistogramsSize(const TRecording& rec, int treeWidth);
void PaintCopyHistograms(QPainter& p, const TRecording& rec, const PictureContext& ctx, int treeWidth);

} // namespace dz
