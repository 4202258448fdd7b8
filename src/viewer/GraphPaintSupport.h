#pragma once
// What the parts of the graph share: channel colours, boxes with exclusive right and bottom
// edges, text placed by its top-left corner, and the frames of the label boxes.
#include "recording/Channel.h"
#include "recording/Recording.h"

#include <QColor>
#include <QPainter>
#include <QRect>
#include <QString>
#include <algorithm>

namespace dz {

// $00BBGGRR as a Qt colour.
inline QColor ColorOf(TColor c) {
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}
// A Qt colour as $00BBGGRR.
inline TColor TColorOf(const QColor& c) {
    return static_cast<TColor>(c.red()) | static_cast<TColor>(c.green()) << 8 |
           static_cast<TColor>(c.blue()) << 16;
}

namespace graph {

// Left, Top, Right, Bottom with Right and Bottom exclusive.
struct Box {
    int L = 0, T = 0, R = 0, B = 0;
    static Box Of(const QRect& r) { return {r.x(), r.y(), r.x() + r.width(), r.y() + r.height()}; }
    QRect Q() const { return QRect(L, T, R - L, B - T); }
};

// Text with its top-left corner at (x, y).
inline void TextOut(QPainter& p, int x, int y, const QString& s) {
    p.drawText(x, y + p.fontMetrics().ascent(), s);
}

inline int TextWidth(const QPainter& p, const QString& s) {
    return p.fontMetrics().horizontalAdvance(s);
}

inline int TextHeight(const QPainter& p) {
    return p.fontMetrics().height();
}

// A frame inside the box, one pixel wide, in the current pen.
inline void FrameRect(QPainter& p, const Box& b) {
    if (b.R - b.L < 1 || b.B - b.T < 1) return;
    p.drawRect(b.L, b.T, b.R - b.L - 1, b.B - b.T - 1);
}

// A raised frame of width 1 inside the box.
inline void RaisedFrame(QPainter& p, const Box& b) {
    if (b.R - b.L < 2 || b.B - b.T < 2) return;
    p.setPen(Qt::white);
    p.drawLine(b.L, b.T, b.R - 2, b.T);
    p.drawLine(b.L, b.T, b.L, b.B - 2);
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawLine(b.L, b.B - 1, b.R - 1, b.B - 1);
    p.drawLine(b.R - 1, b.T, b.R - 1, b.B - 1);
}

// Whether channel i's curve is drawn (only the first MaxChannels can be).
inline bool CurveShown(const TRecording& rec, int32_t i) {
    return i >= 0 && i < std::min(rec.ChannelCount(), MaxChannels) &&
           rec.ChannelShown[static_cast<size_t>(i)];
}

// The value scale of the plot: magnitudes from Bottom (the plot's lower edge) to Top.
struct ValueScale {
    double Top = 0;
    double Bottom = 0;
    int MinDecimals = 0; // of the value labels
};

} // namespace graph

} // namespace dz
