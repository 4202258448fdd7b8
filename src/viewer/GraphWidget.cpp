/*
 * Holds the off-screen picture the viewer draws into, copies it to the screen with an optional
 * marker line on top, and passes input and size changes on as signals.
 */
#include "viewer/GraphWidget.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>

namespace dz {

GraphWidget::GraphWidget(QWidget* parent) : QWidget(parent) {
    // paintEvent covers every pixel, so Qt need not clear the background first; mouse tracking
    // delivers moves with no button pressed.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    setMinimumSize(200, 120);
}

void GraphWidget::SizeBitmap() {
    const qreal dpr = devicePixelRatioF();
    // The device size rounds up and is at least 1; e.g. width 301 at ratio 1.5 gives 452 pixels.
    // The image is reallocated only on a change, but made white on every call.
    const QSize device(std::max(1, static_cast<int>(std::ceil(width() * dpr))),
                       std::max(1, static_cast<int>(std::ceil(height() * dpr))));
    if (bitmap_.size() != device || bitmap_.devicePixelRatio() != dpr) {
        bitmap_ = QImage(device, QImage::Format_RGB32);
        bitmap_.setDevicePixelRatio(dpr);
    }
    bitmap_.fill(Qt::white);
}

void GraphWidget::SetMarkerLine(int y) {
    // No repaint when the row is unchanged; the line is drawn over the picture in paintEvent, so
    // moving it leaves the picture untouched.
    if (y == markerLineY_) return;
    markerLineY_ = y;
    update();
}

void GraphWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (bitmap_.isNull()) {
        p.fillRect(rect(), Qt::white);
        return;
    }
    p.drawImage(QPoint(0, 0), bitmap_);
    // Until the next repaint after a resize, the uncovered part stays plain.
    const QSize shown = bitmap_.deviceIndependentSize().toSize();
    if (shown.width() < width()) p.fillRect(shown.width(), 0, width() - shown.width(), height(), Qt::white);
    if (shown.height() < height())
        p.fillRect(0, shown.height(), width(), height() - shown.height(), Qt::white);
    if (markerLineY_ >= 0) {
        p.setPen(QPen(Qt::black, 1));
        p.drawLine(0, markerLineY_, width() - 1, markerLineY_);
    }
}

void GraphWidget::mouseMoveEvent(QMouseEvent* e) {
    emit mouseMoved(e);
}
void GraphWidget::mousePressEvent(QMouseEvent* e) {
    emit mousePressed(e);
}
void GraphWidget::mouseReleaseEvent(QMouseEvent* e) {
    emit mouseReleased(e);
}
void GraphWidget::wheelEvent(QWheelEvent* e) {
    emit wheelTurned(e);
}
void GraphWidget::contextMenuEvent(QContextMenuEvent* e) {
    emit contextMenuAsked(e);
}

void GraphWidget::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    emit resized();
}

} // namespace dz
