/*
 * Speeds up two kinds of drawing repeated on a QPainter: thick vertical lines become filled
 * rectangles, and comment marks become copies of one stamped image. Both test the painter with
 * PlainRaster and the device bounds first, and fall back to the ordinary calls when a test fails.
 */
#include "viewer/GraphShortcuts.h"

#include <QPaintEngine>
#include <QPainter>
#include <algorithm>

namespace dz {

namespace {

// A raster device, pixels as the coordinates say, opaque drawing without antialiasing or clipping.
bool PlainRaster(const QPainter& p) {
    const QPaintEngine* engine = p.paintEngine();
    // (The device transformation holds the world's and the device pixel ratio's.)
    return engine && engine->type() == QPaintEngine::Raster && p.device() &&
           p.deviceTransform().type() == QTransform::TxNone &&
           p.compositionMode() == QPainter::CompositionMode_SourceOver &&
           !p.testRenderHint(QPainter::Antialiasing) && !p.hasClipping();
}

// Whether r lies inside the device: at its edges the plain calls cut differently.
bool Inside(const QPainter& p, const QRect& r) {
    return QRect(0, 0, p.device()->width(), p.device()->height()).contains(r);
}

constexpr int kMarkOrigin = 6;

void MarkPolygon(QPainter& p, int x, int top) {
    const QPoint mark[3] = {QPoint(x - 4, top), QPoint(x + 4, top), QPoint(x, top + 6)};
    p.drawPolygon(mark, 3);
}

const QImage& MarkStamp() {
    // Built once per thread on first use, 13 by 13, with (kMarkOrigin, kMarkOrigin) as the mark's
    // (x, top), so a copy placed at (x - 6, top - 6) lands where MarkPolygon(x, top) draws.
    thread_local const QImage stamp = [] {
        QImage image(2 * kMarkOrigin + 1, 2 * kMarkOrigin + 1, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::black);
        MarkPolygon(p, kMarkOrigin, kMarkOrigin);
        return image;
    }();
    return stamp;
}

} // namespace

void DrawLinesQuickly(QPainter& p, const std::vector<QLine>& lines, const QPen& pen) {
    // The pen is set on both paths, so the painter holds it either way.
    p.setPen(pen);
    const int w = pen.width();
    const QColor color = pen.color();
    if (!(w >= 2 && pen.capStyle() == Qt::FlatCap && pen.style() == Qt::SolidLine &&
          pen.brush().style() == Qt::SolidPattern && color.alpha() == 255 && PlainRaster(p))) {
        p.drawLines(lines.data(), static_cast<int>(lines.size()));
        return;
    }
    std::vector<QLine> stroked; // slanted lines, and lines at the device's edges
    stroked.reserve(lines.size());
    for (const QLine& l : lines) {
        if (l.x1() != l.x2()) {
            stroked.push_back(l);
            continue;
        }
        const int top = std::min(l.y1(), l.y2()), bottom = std::max(l.y1(), l.y2());
        // With flat caps a vertical line of width w covers w columns from x - w/2 and exactly its
        // length in rows; e.g. w 3, x 10, rows 20 to 30 fill columns 9 to 11, rows 20 to 29. Lines
        // near the device edge (checked with a pixel to spare) are stroked, and a zero-length line
        // fills nothing.
        const QRect covered(l.x1() - w / 2, top, w, bottom - top);
        if (!Inside(p, covered.adjusted(-1, -1, 1, 1)))
            stroked.push_back(l);
        else if (bottom > top)
            p.fillRect(covered, color);
    }
    p.drawLines(stroked.data(), static_cast<int>(stroked.size()));
}

CommentMarkPainter::CommentMarkPainter(QPainter& p, int top) : p_(p), top_(top), copies_(PlainRaster(p)) {
    // Whether to copy is decided from the painter's state here, once; drawn_ holds one flag per
    // device column.
    if (p.device()) drawn_.assign(static_cast<size_t>(std::max(p.device()->width(), 0)), false);
}

void CommentMarkPainter::Draw(int x) {
    // An x outside the device has no flag and is drawn on every call.
    if (x >= 0 && static_cast<size_t>(x) < drawn_.size()) {
        if (drawn_[static_cast<size_t>(x)]) return;
        drawn_[static_cast<size_t>(x)] = true;
    }
    if (copies_ &&
        Inside(p_, QRect(x - kMarkOrigin, top_ - kMarkOrigin, 2 * kMarkOrigin + 1, 2 * kMarkOrigin + 1)))
        p_.drawImage(x - kMarkOrigin, top_ - kMarkOrigin, MarkStamp());
    else
        MarkPolygon(p_, x, top_);
}

} // namespace dz
