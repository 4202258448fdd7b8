#include "viewer/ViewerPictures.h"

#include "analysis/Stats.h"
#include "analysis/StatsPaint.h"
#include "base/Conversions.h"
#include "gui/QtText.h"
#include "recording/Recording.h"
#include "viewer/GraphPaint.h"

#include <QPainter>

namespace dz {

namespace {

std::vector<int32_t> ShownChannels(const TRecording& rec) {
    std::vector<int32_t> shown;
    for (int32_t i = 0; i < rec.ChannelCount() && i < MaxChannels; ++i)
        if (rec.ChannelShown[static_cast<size_t>(i)]) shown.push_back(i);
    return shown;
}

GraphState StateFor(const TRecording& rec, const PictureContext& ctx) {
    GraphState s;
    s.Rec = &rec;
    s.Edges = ctx.Edges;
    s.Screen = false;
    s.WhiteBackground = ctx.WhiteBackground;
    s.ManualTop = ctx.ManualTop;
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
    paintStats(p, rect, *k, i < MaxChannels && rec.ChannelShown[static_cast<size_t>(i)], fs);
}

} // namespace

QImage RenderGraph(const TRecording& rec, const PictureContext& ctx, int width, int height, bool screenLook) {
    QImage img(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setFont(ctx.Font);
    GraphState s = StateFor(rec, ctx);
    s.Screen = screenLook;
    PaintGraph(p, QRect(0, 0, width, height), s);
    return img;
}

QImage RenderCopyAll(const TRecording& rec, const PictureContext& ctx, int treeWidth, int graphPanelWidth) {
    const std::vector<int32_t> shown = ShownChannels(rec);
    if (shown.empty()) return {};
    constexpr int kW = 1500, kH = 1000;
    QImage img(kW, kH, QImage::Format_RGB32);
    img.fill(Qt::white);
    const int total = treeWidth + graphPanelWidth;
    const int split = total > 0 ? static_cast<int>(Round(1500.0 * treeWidth / total)) : 0;
    QPainter p(&img);
    QFont font = ctx.Font;
    font.setPointSize(15);
    p.setFont(font);
    p.setPen(Qt::black);
    const int n = static_cast<int>(shown.size());
    const int rowH = kH / n;
    const int th = p.fontMetrics().height();
    for (int k = 0; k < n; ++k) {
        const int32_t i = shown[static_cast<size_t>(k)];
        p.setPen(Qt::black);
        p.drawText(8, rowH * k + p.fontMetrics().ascent(),
                   Q(rec.Channels[static_cast<size_t>(i)]->DisplayName()));
        PaintChannelStats(p, QRect(0, rowH * k + th, split, rowH - th), rec, i, ctx.Fs);
    }
    // Comment labels near the graph's left edge would otherwise spill over the statistics column.
    p.setClipRect(QRect(split, 0, 1500 - split, 1000));
    PaintGraph(p, QRect(split, 0, 1499 - split, 999), StateFor(rec, ctx));
    return img;
}

QImage RenderCopyHistograms(const TRecording& rec, const PictureContext& ctx, int treeWidth) {
    const std::vector<int32_t> shown = ShownChannels(rec);
    if (shown.empty() || treeWidth <= 0) return {};
    const int n = static_cast<int>(shown.size());
    QImage img(treeWidth, 192 * n, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setFont(ctx.Font);
    const int th = p.fontMetrics().height();
    for (int k = 0; k < n; ++k) {
        const int32_t i = shown[static_cast<size_t>(k)];
        p.setPen(Qt::black);
        p.drawText(0, 192 * k + p.fontMetrics().ascent(),
                   Q(rec.Channels[static_cast<size_t>(i)]->DisplayName()));
        PaintChannelStats(p, QRect(0, 192 * k + th, treeWidth, 192 - th), rec, i, ctx.Fs);
    }
    return img;
}

} // namespace dz
