#pragma once
// The one-line strip under the viewer's graph: the time of the sample under the mouse and a chip
// per shown channel (PaintStatusBox). A click asks for the time-range dialog.
#include "viewer/StatusPaint.h"

#include <QWidget>
#include <functional>

namespace dz {

class StatusStrip : public QWidget {
    Q_OBJECT
public:
    // `state` tells at every paint what to show; the strip adds its own button face.
    StatusStrip(std::function<StatusState()> state, QWidget* parent);
    QSize sizeHint() const override;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::function<StatusState()> state_;
};

} // namespace dz
