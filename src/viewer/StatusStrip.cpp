/*
 * A widget that asks its callback for the state at every paint, replaces the button face with its
 * palette's window colour, and emits clicked on a left press.
 */
#include "viewer/StatusStrip.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <utility>

namespace dz {

StatusStrip::StatusStrip(std::function<StatusState()> state, QWidget* parent)
    : QWidget(parent), state_(std::move(state)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

QSize StatusStrip::sizeHint() const {
    // At least 21 pixels high, or the font height plus 6.
    return QSize(400, std::max(21, fontMetrics().height() + 6));
}

void StatusStrip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    StatusState s = state_();
    s.ButtonFace = palette().color(QPalette::Window);
    PaintStatusBox(p, rect(), s);
}

void StatusStrip::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) emit clicked();
}

} // namespace dz
