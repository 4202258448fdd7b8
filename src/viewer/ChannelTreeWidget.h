#pragma once
// The owner-drawn controls of the viewer window: the channel tree and the status strip.
#include <QTreeWidget>
#include <QWidget>

namespace dz {

class ViewerWindow;

// Item data roles of the channel tree.
constexpr int ChannelRole = Qt::UserRole;      // TChannel* as quintptr
constexpr int StatNodeRole = Qt::UserRole + 1; // true for a statistics row

// The tree draws every row itself: a bar in the channel's colour with an arrow and the name, or
// the channel's statistics block. Keys are left to the window.
class ChannelTreeWidget : public QTreeWidget {
    Q_OBJECT
public:
    ChannelTreeWidget(ViewerWindow* form, QWidget* parent);
    int ChannelRowHeight() const;
    // The arrow of a channel row (its centre), in viewport coordinates.
    QPoint ArrowCentre(const QRect& row, int level) const;
    int LevelOf(const QTreeWidgetItem* item) const;

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override;
    void drawBranches(QPainter*, const QRect&, const QModelIndex&) const override {}
    void mousePressEvent(QMouseEvent* event) override;

private:
    ViewerWindow* form_;
};

// The one-line strip at the bottom; a click opens the time-range dialog.
class StatusStrip : public QWidget {
    Q_OBJECT
public:
    StatusStrip(ViewerWindow* form, QWidget* parent);
    QSize sizeHint() const override;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    ViewerWindow* form_;
};

} // namespace dz
