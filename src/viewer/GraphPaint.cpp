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

    graph::ValueScale scale{ScaleTop(s.ManualTop, rec), 0};
    if (s.FitToData) {
        scale.Top = FitScaleTop(rec);
        scale.MinDecimals = FitLabelDecimals(scale.Top);
    }
    result.YTop = scale.Top;
    result.YBottom = scale.Bottom;

    const TDateTime tFirst = rec.Times[static_cast<size_t>(rec.ViewStart)];
    const TDateTime tLast = rec.Times[static_cast<size_t>(rec.ViewEnd)];
    PaintBands(p, BandUnit(rec, s.WhiteBackground), plot, scale.Top, scale.Bottom);
    PaintTimeAxis(p, plot, 1, tLast, tFirst, s.Fs);
    PaintValueGrid(p, plot);
    PaintValueLabels(p, plot, scale, s.Fs);
    PaintCurves(p, plot, rec, scale, s.Screen);
    PaintTimeAxis(p, plot, 2, tLast, tFirst, s.Fs);
    const QRect legend = PaintLegend(p, plot, rec);
    result.CommentBoxes = PaintCommentLabels(p, plot, rec, legend);
    result.NoteBoxes = PaintAudioNotes(p, plot, rec, s.Screen, s.ButtonFace);
    p.restore();

    for (int32_t i = 0; i < rec.ChannelCount(); ++i)
        if (graph::CurveShown(rec, i)) result.CurveChannels.push_back(i);
    result.StatsRange = ViewRange{rec.ViewStart, rec.ViewEnd};
    result.Drawn = true;
    return result;
}

} // namespace dz
