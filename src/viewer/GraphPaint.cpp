/*
 * Paints the whole time graph into a rectangle and returns what the window needs afterwards for
 * the mouse and the statistics. Space is taken from the outside in: the edge strip from the top,
 * the title band from the bottom, and the panes share what remains. Each pane is drawn back to
 * front as bands, time axis, grid, value labels and curves; the gaps, the bottom time axis, the
 * legends, comment labels, audio notes and unit labels then go over all panes. Without a drawable
 * view only the empty cross is painted, and the result keeps Drawn false.
 */
#include "viewer/GraphPaint.h"

#include "recording/Recording.h"
#include "viewer/GraphAnnotations.h"
#include "viewer/GraphAxes.h"
#include "viewer/GraphCurves.h"
#include "viewer/GraphLabels.h"
#include "viewer/GraphTexts.h"
#include "viewer/ViewRange.h"

#include <QPainter>

namespace dz {

namespace {

// A view of at least two samples inside a recording that has channels.
bool HasSomethingToDraw(const TRecording* rec) {
    return rec && rec->ViewEnd > rec->ViewStart && rec->ChannelCount() > 0 && rec->ViewStart >= 0 &&
           rec->ViewEnd < rec->SampleCount();
}

} // namespace

void PaintEmptyCross(QPainter& p, const QRect& r) {
    p.fillRect(r, Qt::white);
    p.setPen(QPen(Qt::black, 1));
    const graph::Box b = graph::Box::Of(r);
    p.drawLine(b.L, b.T, b.R, b.B);
    p.drawLine(b.R, b.T, b.L, b.B);
}

GraphResult PaintGraph(QPainter& p, const QRect& rect, const GraphState& s) {
    GraphResult result;
    if (!HasSomethingToDraw(s.Rec)) {
        PaintEmptyCross(p, rect);
        return result;
    }
    const TRecording& rec = *s.Rec;
    // The painter state is saved so the hints, pens and fonts set here do not reach the caller;
    // the restore comes before the result is filled in.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, true);

    // The plot leaves room for the edge strip above it and the title band below it.
    QRect plot = rect;
    if (s.Edges) {
        const int strip = EdgeStripHeight(rec);
        plot.setTop(rect.top() + strip);
        PaintEdgeStrip(p, QRect(rect.x(), rect.y(), rect.width(), strip), plot.width(), rec);
    }
    plot = PaintTitleBand(p, plot, TitleLines(rec.Title));
    result.Plot = plot;

    const graph::Box P = graph::Box::Of(plot);
    result.Panes = LayOutPanes(rec, PaneOptions{s.PanePerUnit, s.WhiteBackground, s.ManualTop, s.FitToData},
                               P.L, P.T, P.R, P.B);
    const std::vector<GraphPane>& panes = result.Panes.Panes;
    // MakeGraphPanes always yields at least one pane and MainPane never goes below 0 then, so this
    // index is valid.
    const GraphPane& main = panes[static_cast<size_t>(result.Panes.MainPane(rec))];
    result.YTop = main.YTop;
    result.YBottom = main.YBottom;

    const TDateTime tFirst = rec.Times[static_cast<size_t>(rec.ViewStart)];
    const TDateTime tLast = rec.Times[static_cast<size_t>(rec.ViewEnd)];
    auto boxOf = [](const GraphPane& pane) {
        return graph::Box{pane.Left, pane.Top, pane.Right, pane.Bottom}.Q();
    };
    for (const GraphPane& pane : panes) {
        const QRect box = boxOf(pane);
        const graph::ValueScale scale{pane.YTop, pane.YBottom, pane.MinDecimals};
        PaintBands(p, pane.BandUnit, box, scale.Top, scale.Bottom);
        PaintTimeAxis(p, box, 1, tLast, tFirst, s.Fs);
        PaintValueGrid(p, box);
        PaintValueLabels(p, box, scale, s.Fs);
        PaintCurves(p, box, rec, pane.Channels, scale, s.Screen);
    }
    // The gaps between panes, over what a curve's dots left there, with a line that parts them.
    for (size_t k = 1; k < panes.size(); ++k) {
        // With no gap (PlacePanes found too few rows for one), bottom equals top and the pair is
        // skipped.
        const int top = panes[k - 1].Bottom, bottom = panes[k].Top;
        if (bottom <= top) continue;
        p.fillRect(QRect(P.L, top, P.R - P.L, bottom - top), Qt::white);
        p.setPen(QPen(QColor(0x60, 0x60, 0x60), 1));
        p.drawLine(P.L, (top + bottom) / 2, P.R - 1, (top + bottom) / 2);
    }
    PaintTimeAxis(p, boxOf(panes.back()), 2, tLast, tFirst, s.Fs);
    QRect firstLegend;
    for (const GraphPane& pane : panes) {
        // The top pane's legend box is kept for PaintCommentLabels below.
        const QRect legend = PaintLegend(p, boxOf(pane), rec, pane.Channels);
        if (&pane == &panes.front()) firstLegend = legend;
    }
    // Comments and audio notes belong to times, not units: they are drawn in the top pane.
    const QRect top = boxOf(panes.front());
    result.CommentBoxes = PaintCommentLabels(p, top, rec, firstLegend);
    result.NoteBoxes = PaintAudioNotes(p, top, rec, s.Screen, s.ButtonFace);
    // Unit labels come last so that no curve or legend paints over them.
    for (const GraphPane& pane : panes)
        PaintUnitLabel(p, boxOf(pane), graph::ValueScale{pane.YTop, pane.YBottom, pane.MinDecimals},
                       pane.UnitText, s.Fs);
    p.restore();

    // The statistics take every channel CurveShown admits, over the same view range that was
    // drawn.
    for (int32_t i = 0; i < rec.ChannelCount(); ++i)
        if (graph::CurveShown(rec, i)) result.CurveChannels.push_back(i);
    result.StatsRange = ViewRange{rec.ViewStart, rec.ViewEnd};
    result.Drawn = true;
    return result;
}

} // namespace dz
