#include "viewer/GraphWidget.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>

namespace dz {

GraphWidget::GraphWidget(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    setMinimumSize(200, 120);
}

void GraphWidget::SizeBitmap() {
    const qreal dpr = devicePixelRatioF();
    const QSize device(std::max(1, static_cast<int>(std::ceil(width() * dpr))),
                       std::max(1, static_cast<int>(std::ceil(height() * dpr))));
    if (Bitmap.size() != device || Bitmap.devicePixelRatio() != dpr) {
        Bitmap = QImage(device, QImage::Format_RGB32);
        Bitmap.setDevicePixelRatio(dpr);
    }
    Bitmap.fill(Qt::white);
}

void GraphWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (Bitmap.isNull()) {
        p.fillRect(rect(), Qt::white);
        return;
    }
    p.drawImage(QPoint(0, 0), Bitmap);
    // Until the next repaint after a resize, the uncovered part stays plain.
    const QSize shown = Bitmap.deviceIndependentSize().toSize();
    if (shown.width() < width()) p.fillRect(shown.width(), 0, width() - shown.width(), height(), Qt::white);
    if (shown.height() < height())
        p.fillRect(0, shown.height(), width(), height() - shown.height(), Qt::white);
    if (MarkerLineY >= 0) {
        p.setPen(QPen(Qt::black, 1));
        p.drawLine(0, MarkerLineY, width() - 1, MarkerLineY);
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
