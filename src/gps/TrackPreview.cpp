/*
 * Paints the export dialog's track preview: two legend lines, then the track scaled into the
 * middle eight tenths of the rectangle, green where a point's time lies in the recording's span
 * moved to GPS time, red elsewhere and for points without time.
 */
#include "gps/TrackPreview.h"

#include "base/Conversions.h"
#include "gps/GpsTrack.h"

#include <QPainter>
#include <QPolygon>
#include <algorithm>

namespace dz {

namespace {

const QColor PreviewGreen(0, 255, 0); // $00FF00
const QColor PreviewRed(255, 0, 0);   // $0000FF

} // namespace

void paintTrackPreview(QPainter& p, QRect r, const TrackPreviewState& s) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    const int textHeight = 20;
    p.setPen(PreviewGreen);
    p.drawText(QRect(r.left(), r.top(), r.width(), textHeight), Qt::AlignLeft | Qt::AlignTop,
               QString::fromStdString(s.WithDataText));
    p.setPen(PreviewRed);
    p.drawText(QRect(r.left(), r.top() + textHeight, r.width(), textHeight), Qt::AlignLeft | Qt::AlignTop,
               QString::fromStdString(s.WithoutDataText));

    const TGpsTrack* pos = s.Track;
    if (!pos || pos->TrackPoints.empty()) {
        p.restore();
        return;
    }
    const int w10 = r.width() / 10, h10 = r.height() / 10;
    // A floor of 0.001 degrees keeps a single point or a straight north-south or east-west track
    // from dividing by zero.
    const double dLat = std::max(pos->MaxLat - pos->MinLat, 0.001);
    const double dLon = std::max(pos->MaxLon - pos->MinLon, 0.001);
    auto map = [&](const TGeoPos& g) {
        // With width 240, w10 is 24: MinLon lands at x 24 and MaxLon at 216, a tenth of margin on
        // each side; y is flipped so north is up.
        int x = RoundClamped((g.Lon - pos->MinLon) / dLon * 8 * w10 + w10);
        int y = RoundClamped((1 - (g.Lat - pos->MinLat) / dLat) * 8 * h10 + h10);
        return QPoint(r.left() + x, r.top() + y);
    };
    // TimeShift is the recording's clock minus the GPS clock, so subtracting it turns the
    // recording's start and end into GPS times comparable with g.Time.
    const double from = s.StartTime - s.TimeShift, to = s.EndTime - s.TimeShift;

    // The line to each point takes that point's colour; runs of one colour go as one polyline.
    QPolygon run;
    bool runGreen = false;
    auto drawRun = [&]() {
        if (run.size() < 2) return;
        p.setPen(QPen(runGreen ? PreviewGreen : PreviewRed, 0));
        p.drawPolyline(run);
    };
    QPoint last = map(pos->TrackPoints.front());
    run << last;
    for (const TGeoPos& g : pos->TrackPoints) {
        bool green = g.HasTime && g.Time >= from && g.Time <= to;
        QPoint pt = map(g);
        // On a colour change the finished run is drawn and the new one starts at the previous
        // point, so the line into pt takes pt's colour and the track stays connected; a run of one
        // point only switches colour.
        if (green != runGreen && run.size() > 1) {
            drawRun();
            run.clear();
            run << last;
        }
        runGreen = green;
        run << pt;
        last = pt;
    }
    // The last run is drawn here; a run with fewer than two points draws nothing.
    drawRun();
    p.restore();
}

} // namespace dz
