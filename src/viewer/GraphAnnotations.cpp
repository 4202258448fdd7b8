#include "viewer/GraphAnnotations.h"

#include "base/Conversions.h"
#include "base/PathNames.h"
#include "gui/DrawnText.h"
#include "gui/QtText.h"
#include "recording/CommentText.h"
#include "recording/Recording.h"
#include "viewer/CommentLayout.h"
#include "viewer/GraphShortcuts.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <utility>

namespace dz {

using graph::Box;
using graph::RaisedFrame;
using graph::TextHeight;
using graph::TextOut;
using graph::TextWidth;

namespace {

// The size of a comment's label text in one font on one kind of device: half the width of its
// widest line, and its lines. Measuring shapes the text anew each time, and a zoomed-out log shows
// thousands of labels at every step, so each label is measured once, kept under the part of the
// comment it shows (a huge comment keeps no more than a short one). The texts kept are bounded by
// their bytes: beyond that, the sizes are measured afresh. Where a label may go is mostly settled
// without its exact size: the most its lines can measure comes from the widths of their letters.
struct LabelTextSize {
    int HalfWidth = 0;
    int Lines = 0;
};

class LabelTextSizes {
public:
    explicit LabelTextSizes(const QPainter& p)
        : metrics_(p.fontMetrics()), exactMetrics_(p.font(), p.device()) {
        const QPaintDevice* d = p.device();
        std::string key = S(p.font().key());
        key +=
            '/' + std::to_string(d ? d->logicalDpiX() : 0) + 'x' + std::to_string(d ? d->logicalDpiY() : 0);
        Cache& c = TheCache();
        if (c.Key != key || c.Bytes > kMostBytes) {
            c.Key = std::move(key);
            c.Sizes.clear();
            c.LineWidths.clear();
            c.Bytes = 0;
        }
    }
    // The size measured before, if any.
    const LabelTextSize* Known(const std::string& stored) {
        Cache& c = TheCache();
        key_.assign(CommentLabelSource(stored));
        const auto found = c.Sizes.find(key_);
        return found != c.Sizes.end() ? &found->second : nullptr;
    }
    // The size of the label of a stored comment text.
    LabelTextSize Of(const std::string& stored) {
        if (const LabelTextSize* known = Known(stored)) return *known;
        LabelTextSize size;
        Cache& c = TheCache();
        for (const auto& line : CommentLabelShownLines(stored)) {
            // Labels share lines (a word of comma text is a line): each line is measured once.
            const auto found = c.LineWidths.find(line);
            int width = 0;
            if (found != c.LineWidths.end()) {
                width = found->second;
            } else {
                width = metrics_.horizontalAdvance(DrawnText(line));
                if (c.Bytes <= kMostBytes) {
                    c.LineWidths.emplace(line, width);
                    c.Bytes += line.size() + kEntryBytes;
                }
            }
            size.HalfWidth = std::max(size.HalfWidth, width / 2);
            ++size.Lines;
        }
        if (c.Bytes <= kMostBytes) {
            c.Sizes.emplace(key_, size);
            c.Bytes += key_.size() + kEntryBytes;
        }
        return size;
    }
    // At least the half width of the widest of the lines: the advances of their letters one by one,
    // unrounded (shaping joins and kerns letters, which makes a line narrower), and a pixel to
    // spare. A label that measures wider costs time only: then every label is measured.
    int MostHalfWidth(const std::vector<std::string>& lines) {
        double widest = 0;
        for (const std::string& line : lines) {
            const QString text = DrawnText(line);
            double sum = 0;
            for (qsizetype k = 0; k < text.size(); ++k) {
                const bool pair =
                    text[k].isHighSurrogate() && k + 1 < text.size() && text[k + 1].isLowSurrogate();
                sum += Advance(pair ? QChar::surrogateToUcs4(text[k], text[k + 1]) : text[k].unicode());
                k += pair ? 1 : 0;
            }
            widest = std::max(widest, std::min(sum, 1e7));
        }
        return lines.empty() ? 0 : static_cast<int>(std::ceil(widest / 2)) + 1;
    }

private:
    double Advance(char32_t c) {
        if (c < kFewLetters) {
            double& a = fewAdvances_[c];
            if (a < 0) a = Measure(c);
            return a;
        }
        const auto found = advances_.find(c);
        if (found != advances_.end()) return found->second;
        return advances_[c] = Measure(c);
    }
    double Measure(char32_t c) const {
        return std::max(0.0, exactMetrics_.horizontalAdvance(QString::fromUcs4(&c, 1)));
    }
    static constexpr size_t kMostBytes = 16 << 20;
    static constexpr size_t kEntryBytes = 64; // a node of the map, roughly
    static constexpr char32_t kFewLetters = 0x800;
    struct Cache {
        std::string Key;
        std::unordered_map<std::string, LabelTextSize> Sizes;
        std::unordered_map<std::string, int> LineWidths;
        size_t Bytes = 0;
    };
    static Cache& TheCache() {
        thread_local Cache cache;
        return cache;
    }
    QFontMetrics metrics_;
    std::string key_;
    QFontMetricsF exactMetrics_;
    std::vector<double> fewAdvances_ = std::vector<double>(kFewLetters, -1);
    std::unordered_map<char32_t, double> advances_;
};

} // namespace

std::vector<TRect> PaintCommentLabels(QPainter& p, const QRect& plot, const TRecording& rec,
                                      const QRect& legend) {
    const Box P = Box::Of(plot);
    const int W = P.R - P.L;
    const int h = TextHeight(p);
    LabelTextSizes sizes(p);
    const int32_t vs = rec.ViewStart, ve = rec.ViewEnd;
    const int y0 = P.T + 10;

    // Every drawn label in the top row first, then their places. A label is measured only when
    // its place depends on its width; a label that is placed has been measured.
    struct Label {
        size_t Comment;
        int X;
        int Lines;
        int HalfWidth; // -1 until measured
    };
    std::vector<Label> labels;
    std::vector<LabelColumn> columns;
    for (size_t k = 0; k < rec.Comments.size(); ++k) {
        const TDisplayedComment& cm = rec.Comments[k];
        const int32_t c = cm.Index;
        if (!(vs < c && c < ve) || !IsDrawnComment(cm.Text)) continue;
        const int x = P.L + RoundClamped(static_cast<double>(c - vs) / (static_cast<double>(ve) - vs) * W);
        Label l{k, x, 0, -1};
        int least = 0, most = 0;
        if (const LabelTextSize* known = sizes.Known(cm.Text)) {
            l.Lines = known->Lines;
            l.HalfWidth = least = most = known->HalfWidth;
        } else {
            const std::vector<std::string> lines = CommentLabelShownLines(cm.Text);
            l.Lines = static_cast<int>(lines.size());
            most = sizes.MostHalfWidth(lines);
            if (lines.empty()) l.HalfWidth = 0;
        }
        // The frame is 4 pixels around the text; the pointer below it belongs to the label's room.
        columns.push_back(LabelColumn{x, y0 - 4, y0 + l.Lines * h + 4 + 5, least + 4, most + 4});
        labels.push_back(l);
    }
    const Box legendBox = Box::Of(legend);
    const std::vector<LabelPlace> places =
        LayoutCommentLabels(columns, LabelRect{legendBox.L, legendBox.T, legendBox.R, legendBox.B},
                            std::max(P.T + (P.B - P.T) / 2, y0 + h + 9), [&](size_t i) {
                                Label& l = labels[i];
                                l.HalfWidth = sizes.Of(rec.Comments[l.Comment].Text).HalfWidth;
                                return l.HalfWidth + 4;
                            });

    std::vector<TRect> boxes(rec.Comments.size());
    p.setPen(QPen(Qt::black, 1));
    // No room for the text: a mark shows where the comment is; a click on it still finds it.
    p.setBrush(Qt::black);
    CommentMarkPainter marks(p, P.T + 2);
    for (size_t i = 0; i < labels.size(); ++i) {
        const Label& l = labels[i];
        if (!places[i].Collapsed) continue;
        boxes[l.Comment] = TRect{l.X - 4, P.T + 2, l.X + 4, P.T + 8};
        marks.Draw(l.X);
    }
    p.setBrush(Qt::NoBrush);
    for (size_t i = 0; i < labels.size(); ++i) {
        const Label& l = labels[i];
        if (places[i].Collapsed) continue;
        const int dy = places[i].Shift;
        const Box frame{l.X - l.HalfWidth - 4, y0 - 4 + dy, l.X + l.HalfWidth + 4, y0 + l.Lines * h + 4 + dy};
        p.fillRect(frame.Q(), Qt::white);
        p.setPen(QPen(Qt::black, 1));
        graph::FrameRect(p, frame);
        int y = y0 + dy;
        for (const auto& line : CommentLabelShownLines(rec.Comments[l.Comment].Text)) {
            const QString text = DrawnText(line);
            TextOut(p, l.X - TextWidth(p, text) / 2, y, text);
            y += h;
        }
        const QPoint pointer[3] = {QPoint(l.X - 4, frame.B), QPoint(l.X, frame.B + 4),
                                   QPoint(l.X + 4, frame.B)};
        p.drawPolyline(pointer, 3);
        boxes[l.Comment] = TRect{frame.L, frame.T, frame.R, frame.B};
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

    const QString name = DrawnText(ExtractFileName(note.FileName));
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
