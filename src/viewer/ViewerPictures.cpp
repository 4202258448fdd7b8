/*
 * Draws the report pictures onto a painter. Each Render function makes a white RGB32 image of the
 * size its Size function gives and hands a painter on it to the matching Paint function, so images
 * and other painters such as SVG or PDF pages get the same drawing. StateFor copies a
 * PictureContext into the GraphState that PaintGraph reads. ShownChannels fixes which channels
 * appear and in what order, and PaintChannelStats draws each one's statistics block or a cross.
 * The recording is taken by const reference throughout and is only read.
 */
#include "viewer/ViewerPictures.h"

#include "analysis/Stats.h"
#include "analysis/StatsPaint.h"
#include "base/Conversions.h"
#include "gui/DrawnText.h"
#include "gui/QtText.h"
#include "recording/Recording.h"
#include "viewer/GraphPaint.h"

#include <QPainter>

namespace dz {

namespace {

// Fixed size of the copy-all picture. PaintCopyAll shares its 1000 pixels of height equally among
// the shown channels and its 1500 pixels of width between the statistics column and the graph.
constexpr int kCopyAllWidth = 1500, kCopyAllHeight = 1000;
// Height of one channel's band in the histogram copy: the channel's name takes one line of text at
// the top, and its statistics block fills the rest of the band.
constexpr int kHistogramBand = 192; // per shown channel

// Indices of the channels marked shown, in channel order. The scan stops at MaxChannels because
// ChannelShown is indexed only that far. An empty result makes both copy pictures empty.
std::vector<int32_t> ShownChannels(const TRecording& rec) {
    std::vector<int32_t> shown;
    for (int32_t i = 0; i < rec.ChannelCount() && i < MaxChannels; ++i)
        if (rec.ChannelShown[static_cast<size_t>(i)]) shown.push_back(i);
    return shown;
}

// Screen is false here, so copies are drawn in the picture look; PaintGraphPicture overrides it
// with its screenLook argument.
GraphState StateFor(const TRecording& rec, const PictureContext& ctx) {
    GraphState s;
    s.Rec = &rec;
    s.Edges = ctx.Edges;
    s.Screen = false;
    s.WhiteBackground = ctx.WhiteBackground;
    s.ManualTop = ctx.ManualTop;
    s.FitToData = ctx.FitToData;
    s.PanePerUnit = ctx.PanePerUnit;
    s.Fs = ctx.Fs;
    return s;
}

// The statistics block of channel i as its statistics stand; the cross for a channel that does
// not exist or a recording of fewer than two samples.
void PaintChannelStats(QPainter& p, const QRect& rect, const TRecording& rec, int32_t i,
                       const FormatSettings& fs) {
    const TChannel* k = rec.Channel(i);
    if (!k || rec.SampleCount() < 2) {
        paintStatsCross(p, rect);
        return;
    }
    // The shown flag is read only for indices below MaxChannels; a higher index passes false
    // instead of indexing ChannelShown.
    paintStats(p, rect, *k, i < MaxChannels && rec.ChannelShown[static_cast<size_t>(i)], fs);
}

} // namespace

QImage RenderGraph(const TRecording& rec, const PictureContext& ctx, int width, int height, bool screenLook) {
    // std::max keeps the image at least 1 x 1 when a width or height is zero or negative. The
    // white fill provides the white area that PaintGraphPicture expects to draw on.
    QImage img(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    PaintGraphPicture(p, rec, ctx, QSize(width, height), screenLook);
    return img;
}

void PaintGraphPicture(QPainter& p, const TRecording& rec, const PictureContext& ctx, QSize size,
                       bool screenLook) {
    p.setFont(ctx.Font);
    GraphState s = StateFor(rec, ctx);
    s.Screen = screenLook;
    PaintGraph(p, QRect(QPoint(0, 0), size), s);
}

QSize CopyAllSize(const TRecording& rec) {
    return ShownChannels(rec).empty() ? QSize() : QSize(kCopyAllWidth, kCopyAllHeight);
}

QImage RenderCopyAll(const TRecording& rec, const PictureContext& ctx, int treeWidth, int graphPanelWidth) {
    const QSize size = CopyAllSize(rec);
    if (size.isEmpty()) return {};
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    PaintCopyAll(p, rec, ctx, treeWidth, graphPanelWidth);
    return img;
}

void PaintCopyAll(QPainter& p, const TRecording& rec, const PictureContext& ctx, int treeWidth,
                  int graphPanelWidth) {
    const std::vector<int32_t> shown = ShownChannels(rec);
    if (shown.empty()) return;
    constexpr int kW = kCopyAllWidth, kH = kCopyAllHeight;
    const int total = treeWidth + graphPanelWidth;
    // The statistics column gets the tree's share of the 1500-pixel width. For example, a tree of
    // 250 and a graph panel of 1182 give 1500 * 250 / 1432 ≈ 261.9, rounded to 262. When both
    // widths are zero the column is 0 wide and the graph fills the whole picture.
    const int split = total > 0 ? static_cast<int>(Round(1500.0 * treeWidth / total)) : 0;
    QFont font = ctx.Font;
    // The context's font is used at a fixed 15 points, whatever point size the context brings, so
    // the text has one size in the 1500 x 1000 picture.
    font.setPointSize(15);
    p.setFont(font);
    // The graph first and clipped, then the statistics column: comment labels near the graph's left
    // edge stay out of the column also where a picture format has no clipping (SVG).
    p.save();
    p.setClipRect(QRect(split, 0, kW - split, kH));
    PaintGraph(p, QRect(split, 0, kW - 1 - split, kH - 1), StateFor(rec, ctx));
    p.restore();
    p.fillRect(QRect(0, 0, split, kH), Qt::white);
    p.save();
    p.setClipRect(QRect(0, 0, split, kH));
    p.setPen(Qt::black);
    const int n = static_cast<int>(shown.size());
    // Each shown channel gets an equal row. With three channels each row is 1000 / 3 = 333 pixels,
    // and the last pixel row of the picture stays white. Within a row, the name's line takes th
    // pixels and the statistics block the rest.
    const int rowH = kH / n;
    const int th = p.fontMetrics().height();
    for (int k = 0; k < n; ++k) {
        const int32_t i = shown[static_cast<size_t>(k)];
        p.setPen(Qt::black);
        // The name starts 8 pixels into the column. Its baseline sits one ascent below the row's
        // top, so the top of the text meets the top of the row.
        p.drawText(8, rowH * k + p.fontMetrics().ascent(),
                   DrawnText(rec.Channels[static_cast<size_t>(i)]->DisplayName()));
        PaintChannelStats(p, QRect(0, rowH * k + th, split, rowH - th), rec, i, ctx.Fs);
    }
    p.restore();
}

QSize CopyHistogramsSize(const TRecording& rec, int treeWidth) {
    const size_t n = ShownChannels(rec).size();
    // There is no picture without shown channels or with a non-positive tree width, because each
    // band is exactly as wide as the tree.
    if (n == 0 || treeWidth <= 0) return {};
    // For example, two shown channels and a tree 250 wide give a 250 x 384 picture.
    return QSize(treeWidth, kHistogramBand * static_cast<int>(n));
}

QImage RenderCopyHistograms(const TRecording& rec, const PictureContext& ctx, int treeWidth) {
    const QSize size = CopyHistogramsSize(rec, treeWidth);
    if (size.isEmpty()) return {};
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    PaintCopyHistograms(p, rec, ctx, treeWidth);
    return img;
}

void PaintCopyHistograms(QPainter& p, const TRecording& rec, const PictureContext& ctx, int treeWidth) {
    const std::vector<int32_t> shown = ShownChannels(rec);
    // Unlike PaintCopyAll, the context's font is used at its own point size.
    p.setFont(ctx.Font);
    const int th = p.fontMetrics().height();
    for (int k = 0; k < static_cast<int>(shown.size()); ++k) {
        const int32_t i = shown[static_cast<size_t>(k)];
        const int top = kHistogramBand * k;
        p.setPen(Qt::black);
        p.drawText(0, top + p.fontMetrics().ascent(),
                   DrawnText(rec.Channels[static_cast<size_t>(i)]->DisplayName()));
        // The statistics block fills the band below the name: it is treeWidth wide and 192 - th
        // pixels high.
        PaintChannelStats(p, QRect(0, top + th, treeWidth, kHistogramBand - th), rec, i, ctx.Fs);
    }
}

} // namespace dz
