#include "viewer/GraphAnnotations.h"

#include "base/Conversions.h"
#include "base/FileUtil.h"
#include "gui/QtText.h"
#include "recording/CommentText.h"
#include "recording/Recording.h"

#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <cmath>

namespace dz {

using graph::Box;
using graph::RaisedFrame;
using graph::TextHeight;
using graph::TextOut;
using graph::TextWidth;

std::vector<TRect> PaintCommentLabels(QPainter& p, const QRect& plot, const TRecording& rec) {
    const Box P = Box::Of(plot);
    const int W = P.R - P.L;
    const int h = TextHeight(p);
    const int32_t vs = rec.ViewStart, ve = rec.ViewEnd;
    std::vector<TRect> boxes(rec.Comments.size());
    for (size_t k = 0; k < rec.Comments.size(); ++k) {
        const TDisplayedComment& cm = rec.Comments[k];
        const int32_t c = cm.Index;
        if (!(vs < c && c < ve) || !IsDrawnComment(cm.Text)) continue;
        const int x = P.L + RoundClamped(static_cast<double>(c - vs) / (static_cast<double>(ve) - vs) * W);
        const std::vector<std::string> lines = CommentLabelLines(cm.Text);
        const int y0 = P.T + 10;
        Box box{x, y0, x, y0};
        std::vector<QString> qlines;
        for (const auto& l : lines) {
            QString ql = Q(l);
            int tw = TextWidth(p, ql);
            box.L = std::min(box.L, x - tw / 2);
            box.R = std::max(box.R, x + tw / 2);
            box.B += h;
            qlines.push_back(ql);
        }
        box.L -= 4;
        box.T -= 4;
        box.R += 4;
        box.B += 4;
        p.fillRect(box.Q(), Qt::white);
        p.setPen(QPen(Qt::black, 1));
        graph::FrameRect(p, box);
        int y = y0;
        for (const QString& ql : qlines) {
            TextOut(p, x - TextWidth(p, ql) / 2, y, ql);
            y += h;
        }
        const QPoint pointer[3] = {QPoint(x - 4, box.B), QPoint(x, box.B + 4), QPoint(x + 4, box.B)};
        p.drawPolyline(pointer, 3);
        boxes[k] = TRect{box.L, box.T, box.R, box.B};
    }
    return boxes;
}

TRect DrawAudioNote(QPainter& p, const TAudioNote& note, QRect rect, TDateTime shownStart, TDateTime shownEnd,
                    bool playButton, const QColor& buttonFace) {
    Box R = Box::Of(rect);
    if (R.R - R.L < 20) R.R = R.L + 20;
    p.fillRect(R.Q(), buttonFace);

    if (note.Riff.Samples.size() >= 4 && !note.Envelope.empty()) {
        const int last = static_cast<int>(note.Envelope.size()) - 1;
        const double len = note.EndTime - note.StartTime;
        int from = 0, to = last;
        if (len > 0 && std::isfinite(len)) {
            from = std::max(0, RoundClamped(last * (shownStart - note.StartTime) / len));
            to = std::min(last, RoundClamped(last * (shownEnd - note.StartTime) / len));
        }
        const QColor ink = QColor(Qt::black);
        if (from < to) {
            const double span = to - from;
            const double w = R.R - R.L;
            for (int k = from; k <= to; ++k) {
                int x1 = R.L + RoundClamped((k - from) / span * w);
                int x2 = std::min(R.R, R.L + RoundClamped((k - from + 1) / span * w));
                int y = R.B - RoundClamped((R.B - R.T) *
                                           std::clamp(note.Envelope[static_cast<size_t>(k)], 0.0, 1.0));
                if (x2 > x1 && R.B > y) p.fillRect(QRect(x1, y, x2 - x1, R.B - y), ink);
            }
        }
    }

    const QString name = Q(ExtractFileName(note.FileName));
    p.save();
    p.setClipRect(R.Q(), Qt::IntersectClip);
    p.setPen(Qt::white);
    TextOut(p, R.L + 1, R.T + 1, name);
    p.setPen(QColor(0, 0, 0xFF));
    TextOut(p, R.L + 2, R.T + 2, name);
    p.restore();
    RaisedFrame(p, R);

    if (!playButton) return TRect{R.L, R.T, R.R, R.B};
    const int h = R.B - R.T + 2;
    const Box button{R.L - h, R.T - 1, R.L, R.B + 1};
    p.fillRect(button.Q(), buttonFace);
    const QPoint tri[3] = {QPoint(button.L + h / 4, button.T + h / 5),
                           QPoint(button.R - h / 4, button.T + h / 2),
                           QPoint(button.L + h / 4, button.B - h / 5)};
    const bool oldAA = p.testRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    const struct {
        int d;
        QColor c;
    } layers[] = {{-1, Qt::white}, {1, Qt::black}, {0, QColor(0, 0xFF, 0)}};
    for (const auto& l : layers) {
        QPolygon poly;
        for (const QPoint& pt : tri) poly << pt + QPoint(l.d, l.d);
        p.setBrush(l.c);
        p.drawPolygon(poly);
    }
    p.setRenderHint(QPainter::Antialiasing, oldAA);
    p.setBrush(Qt::NoBrush);
    RaisedFrame(p, button);
    return TRect{button.L + 1, R.T, R.R - 1, R.B};
}

std::vector<TRect> PaintAudioNotes(QPainter& p, const QRect& plot, const TRecording& rec, bool playButtons,
                                   const QColor& buttonFace) {
    const Box P = Box::Of(plot);
    const int W = P.R - P.L;
    const TDateTime tFirst = rec.Times[static_cast<size_t>(rec.ViewStart)];
    const TDateTime tLast = rec.Times[static_cast<size_t>(rec.ViewEnd)];
    const double tSpan = tLast - tFirst;
    const bool spanOk = tSpan > 0 && std::isfinite(tSpan);
    auto xAt = [&](TDateTime t) { return spanOk ? P.L + RoundClamped((t - tFirst) / tSpan * W) : P.L; };
    std::vector<TRect> boxes(rec.AudioNotes.size());
    for (size_t k = 0; k < rec.AudioNotes.size(); ++k) {
        const TAudioNote* note = rec.AudioNotes[k].get();
        if (!note || note->EndTime < tFirst || note->StartTime > tLast) continue;
        const TDateTime t0 = std::max(note->StartTime, tFirst), t1 = std::min(note->EndTime, tLast);
        const int x0 = xAt(t0), x1 = xAt(t1);
        boxes[k] = DrawAudioNote(p, *note, QRect(x0, P.T + 50, x1 - x0, 20), t0, t1, playButtons, buttonFace);
    }
    return boxes;
}

} // namespace dz
