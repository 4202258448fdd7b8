#pragma once
// The graph control: a widget that owns one off-screen image and shows nothing but that image.
// The viewer draws the graph into the image; mouse, wheel and size changes go to the viewer.
#include <QImage>
#include <QWidget>

namespace dz {

class GraphWidget : public QWidget {
    Q_OBJECT
public:
    explicit GraphWidget(QWidget* parent = nullptr);

    // The picture shown, sized in device pixels for crisp drawing on high-density screens; its
    // device pixel ratio is set so that painters work in the widget's logical pixels.
    const QImage& Bitmap() const { return bitmap_; }
    // The picture to paint into.
    QImage& Canvas() { return bitmap_; }
    // Makes the picture match the widget's size and pixel ratio, white.
    void SizeBitmap();
    // A line across the control at this row over the picture (the edge threshold being dragged);
    // -1 for none.
    int MarkerLine() const { return markerLineY_; }
    void SetMarkerLine(int y);

signals:
    void mouseMoved(QMouseEvent* event);
    void mousePressed(QMouseEvent* event);
    void mouseReleased(QMouseEvent* event);
    void wheelTurned(QWheelEvent* event);
    void resized();
    void contextMenuAsked(QContextMenuEvent* event);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QImage bitmap_;
    int markerLineY_ = -1;
};

} // namespace dz
