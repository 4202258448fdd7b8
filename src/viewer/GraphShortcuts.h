#pragma once
// Drawing that a long log repeats thousands of times per picture, done in a cheaper way that gives
// exactly the pixels of the plain QPainter calls. The cheaper way is taken only on a raster device
// without a transformation or antialiasing; on any other device (PDF, printer) the plain calls are
// made.
#include <QImage>
#include <QLine>
#include <QPen>
#include <vector>

class QPainter;

namespace dz {

// p.drawLines(lines) in `pen`. A vertical line of a solid pen two or more pixels wide with flat caps
// covers exactly the rectangle fillRect fills, at a fraction of the cost of a stroke.
void DrawLinesQuickly(QPainter& p, const std::vector<QLine>& lines, const QPen& pen);

// The marks of collapsed comment labels in one row: the triangle (x - 4, top), (x + 4, top),
// (x, top + 6) in the painter's pen and brush, which must be black and one pixel wide. A mark is
// the same pixels wherever it goes, so it is drawn once and copied from then on; and a mark drawn
// again on itself changes no pixel, so each x gets it once.
class CommentMarkPainter {
public:
    CommentMarkPainter(QPainter& p, int top);
    void Draw(int x);

private:
    QPainter& p_;
    int top_;
    bool copies_ = false;
    std::vector<bool> drawn_; // by x, within the device
};

} // namespace dz
