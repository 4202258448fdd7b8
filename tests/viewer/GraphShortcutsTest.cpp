/*
 * Checks that the quick drawing helpers put exactly the same pixels on an image as QPainter's
 * plain calls. DrawLinesQuickly is compared with drawLine, and CommentMarkPainter with drawPolygon
 * of the same triangle. Each case paints two fresh canvases, one the plain way and one the quick
 * way. The two images are then compared whole, at device pixel ratio 1 and 2.
 */
#include "viewer/GraphShortcuts.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace dz;

namespace {

// Plain pixels, and a high-density screen's (two device pixels per unit), where the shortcuts must
// give way to the plain calls.
QImage Canvas(qreal ratio = 1) {
    // The canvas is 40 by 60 and filled with a colour that no pen or brush below uses, so any
    // pixel one path touches and the other misses changes the comparison.
    QImage image(40, 60, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(QColor(10, 200, 30));
    return image;
}

// The shortcuts must give the pixels of the plain calls, also where a line or a mark leaves the
// picture.
TEST(GraphShortcuts, LinesAreThePixelsOfDrawLines) {
    // These are 6 x 6 x 6 = 216 vertical lines. x runs from one left of the picture to 40, one
    // past its right edge, and the ends lie above, on, inside and below the borders, so clipping
    // is compared at every edge.
    std::vector<QLine> lines;
    for (int x : {-1, 0, 5, 38, 39, 40})
        for (int y1 : {-3, 0, 7, 30, 59, 62})
            for (int y2 : {-1, 0, 7, 8, 45, 60}) lines.emplace_back(x, y1, x, y2);
    lines.emplace_back(3, 10, 4, 20); // slanted lines keep the stroke
    lines.emplace_back(20, 50, 10, 5);
    // The pens vary width, cap style, translucency and dash pattern, so each case where the quick
    // path might differ is drawn both ways.
    const QPen pens[] = {QPen(Qt::red, 1, Qt::SolidLine, Qt::FlatCap),
                         QPen(Qt::red, 2, Qt::SolidLine, Qt::FlatCap),
                         QPen(Qt::blue, 3, Qt::SolidLine, Qt::FlatCap),
                         QPen(Qt::blue, 4, Qt::SolidLine, Qt::FlatCap),
                         QPen(Qt::red, 2, Qt::SolidLine, Qt::SquareCap),
                         QPen(QColor(0, 0, 255, 100), 2, Qt::SolidLine, Qt::FlatCap),
                         QPen(Qt::red, 2, Qt::DashLine, Qt::FlatCap)};
    for (const qreal ratio : {1.0, 2.0})
        for (const QPen& pen : pens)
            for (const QLine& line : lines) {
                // Every case starts from two new canvases, so pixels from an earlier line cannot
                // hide a difference.
                QImage plain = Canvas(ratio), quick = Canvas(ratio);
                {
                    // Each painter lives in its own block, so it has ended before the images are
                    // compared.
                    QPainter p(&plain);
                    p.setPen(pen);
                    p.drawLine(line);
                }
                {
                    QPainter p(&quick);
                    DrawLinesQuickly(p, {line}, pen);
                }
                // On a mismatch, the message names the pen width, the cap and the line ends.
                ASSERT_EQ(plain, quick)
                    << "width " << pen.width() << ", cap " << pen.capStyle() << ", line " << line.x1() << ","
                    << line.y1() << " - " << line.x2() << "," << line.y2();
            }
}

// The mark is a triangle 8 pixels wide and 6 high. It moves one pixel at a time from partly off
// the left edge to partly off the right, with tops above, at and near the picture's top and
// bottom.
TEST(GraphShortcuts, MarksAreThePixelsOfThePolygon) {
    for (const qreal ratio : {1.0, 2.0})
        for (int x = -6; x <= 46; x += 1)
            for (int top : {-7, -3, 0, 2, 30, 55, 59}) {
                QImage plain = Canvas(ratio), quick = Canvas(ratio);
                {
                    QPainter p(&plain);
                    p.setPen(QPen(Qt::black, 1));
                    p.setBrush(Qt::black);
                    const QPoint mark[3] = {QPoint(x - 4, top), QPoint(x + 4, top), QPoint(x, top + 6)};
                    p.drawPolygon(mark, 3);
                }
                {
                    QPainter p(&quick);
                    p.setPen(QPen(Qt::black, 1));
                    p.setBrush(Qt::black);
                    // The painter takes the top once, and each Draw takes only the x of the tip.
                    CommentMarkPainter marks(p, top);
                    marks.Draw(x);
                    marks.Draw(x); // again: the same pixels
                }
                ASSERT_EQ(plain, quick) << "mark at " << x << ", " << top;
            }
}

} // namespace
