#pragma once
// The channel tree of the viewer window: per channel a row with a bar in the channel's colour, an
// arrow and the name, and below it a row with the channel's statistics block. Every row carries
// its channel as item data. Keys are left to the window.
#include "base/FormatSettings.h"

#include <QTreeWidget>
#include <cstdint>

namespace dz {

class TChannel;
class TRecording;
struct ChannelTree;

// Item data roles of the channel tree.
constexpr int ChannelRole = Qt::UserRole;      // TChannel* as quintptr
constexpr int StatNodeRole = Qt::UserRole + 1; // true for a statistics row

class ChannelTreeWidget : public QTreeWidget {
    Q_OBJECT
public:
    // The tree shows the channels of `rec` with the number formats `fs`; both outlive it. The
    // statistics rows bring a channel's statistics up to date when they are incomplete.
    ChannelTreeWidget(TRecording& rec, const FormatSettings& fs, QWidget* parent);

    // Replaces the rows with the nodes of `tree`, expanded as it says, and makes the first channel
    // row of channel `selected` the current one. Sends no signals.
    void ShowTree(const ChannelTree& tree, int32_t selected);

    // The channel a row stands for (a statistics row: its channel); nullptr for none.
    static TChannel* ChannelOf(const QTreeWidgetItem* item);
    static bool IsStatisticsRow(const QTreeWidgetItem* item);
    // The index of a row's channel in the recording; -1 for none (or a channel removed since).
    int32_t ChannelIndexOf(const QTreeWidgetItem* item) const;
    // The first channel row of channel `index`; nullptr when there is none.
    QTreeWidgetItem* ChannelRow(int32_t index) const;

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
    void DrawChannelRow(QPainter& p, const QRect& row, const QTreeWidgetItem* item,
                        const QRect& textRect) const;
    void DrawStatisticsRow(QPainter& p, const QRect& row, const QTreeWidgetItem* item) const;

    TRecording& rec_;
    const FormatSettings& fs_;
};

} // namespace dz
