/*
 * Draws two text blocks with a QPainter: PaintTitleBand takes a white band off the bottom of an
 * area for the title lines and returns the rest, and PaintLegend frames the given channels' names
 * in the top right corner of a pane. Both measure text in the painter's current font, and
 * PaintLegend ends with the font it started with and a black pen.
 */
#include "viewer/GraphLabels.h"

#include "base/Language.h"
#include "gui/DrawnText.h"
#include "gui/QtText.h"
#include "recording/Recording.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace dz {

using graph::Box;
using graph::TextHeight;
using graph::TextOut;
using graph::TextWidth;

QRect PaintTitleBand(QPainter& p, const QRect& area, const std::vector<std::string>& titleLines) {
    Box A = Box::Of(area);
    if (titleLines.empty()) return area;
    const int h = TextHeight(p);
    // Each line takes one text height, but the new bottom never rises above the top; e.g. bottom
    // 400 and two lines of height 15 give a band over rows 370 to 400, and the returned area ends
    // at 370.
    A.B = std::max(A.T, A.B - static_cast<int>(titleLines.size()) * h);
    const Box T{A.L, A.B, A.R, Box::Of(area).B};
    p.fillRect(T.Q(), Qt::white);
    p.setPen(Qt::black);
    for (size_t k = 0; k < titleLines.size(); ++k) {
        QString line = DrawnText(titleLines[k]);
        TextOut(p, (T.R + T.L - TextWidth(p, line)) / 2, T.T + static_cast<int>(k) * h, line);
    }
    return A.Q();
}

QRect PaintLegend(QPainter& p, const QRect& plot, const TRecording& rec,
                  const std::vector<int32_t>& channels) {
    const Box P = Box::Of(plot);
    const int h = TextHeight(p);
    QFont normal = p.font(), bold = p.font();
    bold.setBold(true);
    QFont italic = normal;
    italic.setItalic(true);
    int m = 0, w = 0;
    for (const int32_t i : channels) {
        // Each name is measured in the font it is drawn in (bold for the selected channel), so the
        // box fits the widest; m counts the rows.
        QFontMetrics fm(i == rec.SelectedChannel ? bold : normal);
        w = std::max(w, fm.horizontalAdvance(DrawnText(rec.Channels[static_cast<size_t>(i)]->DisplayName())));
        ++m;
    }
    const QString peakText = Q("(" + Text(text::PeakValue) + ")");
    if (rec.PeakMode == 1) {
        w = std::max(w, QFontMetrics(italic).horizontalAdvance(peakText));
        ++m;
    }
    // The box sits 4 px inside the plot's top and right edges, with 4 px of padding round the
    // text: w + 8 wide and m * h + 8 high; e.g. w 60, m 2, h 14 give 68 by 36.
    const Box B{P.R - w - 12, P.T + 4, P.R - 4, P.T + 12 + m * h};
    p.fillRect(B.Q(), Qt::white);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    graph::FrameRect(p, B);
    int k = 0;
    for (const int32_t i : channels) {
        const TChannel& c = *rec.Channels[static_cast<size_t>(i)];
        p.setFont(i == rec.SelectedChannel ? bold : normal);
        p.setPen(ColorOf(c.Color));
        TextOut(p, B.L + 4, B.T + 4 + k * h, DrawnText(c.DisplayName()));
        ++k;
    }
    if (rec.PeakMode == 1) {
        p.setFont(italic);
        p.setPen(Qt::black);
        TextOut(p, B.L + 4, B.T + 4 + k * h, peakText);
    }
    p.setFont(normal);
    p.setPen(Qt::black);
    return B.Q();
}

} // namespace dz
