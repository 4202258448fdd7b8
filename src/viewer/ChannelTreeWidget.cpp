/*
 * A tree widget in which each channel node becomes a channel row followed by a statistics child
 * row, both carrying the channel pointer and a statistics flag as item data. Rows are painted by
 * hand: channel rows as a bar in the channel colour with a drawn arrow and a shadowed name,
 * statistics rows through DrawStats. The standard branch decorations are suppressed, and a press
 * near the drawn arrow toggles expansion instead. Row-to-index lookups ask the recording on every
 * call rather than storing indices.
 */
#include "viewer/ChannelTreeWidget.h"

#include "analysis/StatsPaint.h"
#include "gui/QtText.h"
#include "recording/Recording.h"
#include "viewer/GraphPaint.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace dz {

namespace {

// Text with its top-left corner at (x, y).
void TextOut(QPainter& p, int x, int y, const QString& s) {
    // drawText takes a baseline, so the ascent is added to put the top of the text at y.
    p.drawText(x, y + p.fontMetrics().ascent(), s);
}

} // namespace

ChannelTreeWidget::ChannelTreeWidget(TRecording& rec, const FormatSettings& fs, QWidget* parent)
    : QTreeWidget(parent), rec_(rec), fs_(fs) {
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);
    setUniformRowHeights(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Half a row height, the same step ArrowCentre moves per level, so the drawn arrows shift
    // right with the nesting.
    setIndentation(ChannelRowHeight() / 2);
    setAnimated(false);
    setMouseTracking(false);
    setFrameShape(QFrame::StyledPanel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    header()->setStretchLastSection(true);
}

void ChannelTreeWidget::ShowTree(const ChannelTree& tree, int32_t selected) {
    // The blocker keeps clear() and setCurrentItem from emitting selection and current-item
    // signals during the rebuild.
    QSignalBlocker block(this);
    clear();
    const int rowH = ChannelRowHeight();
    // Nodes are expanded once all their rows exist.
    std::vector<std::pair<QTreeWidgetItem*, bool>> expansion;
    std::function<void(QTreeWidgetItem*, const ChannelTreeNode&)> add = [&](QTreeWidgetItem* parent,
                                                                            const ChannelTreeNode& node) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
        item->setText(0, Q(node.Text));
        // The raw pointer is stored as quintptr; ChannelOf casts it back.
        item->setData(0, ChannelRole, QVariant::fromValue(reinterpret_cast<quintptr>(node.Channel)));
        item->setData(0, StatNodeRole, false);
        // A hint with a negative width is no hint at all to the tree: the width is a token 1.
        item->setSizeHint(0, QSize(1, rowH));
        // The statistics row is added before the node's children, so it is child 0, which
        // DrawChannelRow reads to bold the name.
        auto* stat = new QTreeWidgetItem(item);
        stat->setText(0, Q(node.StatText));
        stat->setData(0, ChannelRole, QVariant::fromValue(reinterpret_cast<quintptr>(node.Channel)));
        stat->setData(0, StatNodeRole, true);
        // Ten channel rows: room for the whole statistics block.
        stat->setSizeHint(0, QSize(1, rowH * 10));
        // The recursion goes through a std::function so the lambda can call itself.
        for (const auto& child : node.Children) add(item, child);
        // Children are recorded before their parent, so inner nodes are expanded first.
        expansion.emplace_back(item, node.Expanded);
    };
    for (const auto& root : tree.Roots) add(nullptr, root);
    for (auto& [item, expanded] : expansion) item->setExpanded(expanded);
    // An index of -1, or one with no row, leaves no current item after the clear.
    if (QTreeWidgetItem* row = ChannelRow(selected)) setCurrentItem(row);
}

TChannel* ChannelTreeWidget::ChannelOf(const QTreeWidgetItem* item) {
    return item ? reinterpret_cast<TChannel*>(item->data(0, ChannelRole).value<quintptr>()) : nullptr;
}

bool ChannelTreeWidget::IsStatisticsRow(const QTreeWidgetItem* item) {
    return item && item->data(0, StatNodeRole).toBool();
}

int32_t ChannelTreeWidget::ChannelIndexOf(const QTreeWidgetItem* item) const {
    const TChannel* c = ChannelOf(item);
    return c ? rec_.IndexOf(c) : -1;
}

QTreeWidgetItem* ChannelTreeWidget::ChannelRow(int32_t index) const {
    if (index < 0) return nullptr;
    // Walks every item in display order, calling IndexOf at each step, so a channel in several
    // nodes yields its first row. The const_cast is needed because the iterator takes a non-const
    // tree.
    for (QTreeWidgetItemIterator it(const_cast<ChannelTreeWidget*>(this)); *it; ++it)
        if (!IsStatisticsRow(*it) && ChannelIndexOf(*it) == index) return *it;
    return nullptr;
}

int ChannelTreeWidget::ChannelRowHeight() const {
    // Font height plus 6 pixels; channel rows use it, the indentation half of it, statistics rows
    // ten times it.
    return fontMetrics().height() + 6;
}

int ChannelTreeWidget::LevelOf(const QTreeWidgetItem* item) const {
    int level = 0;
    // Counts ancestors: a top-level row is level 0, its children level 1.
    for (const QTreeWidgetItem* p = item ? item->parent() : nullptr; p; p = p->parent()) ++level;
    return level;
}

QPoint ChannelTreeWidget::ArrowCentre(const QRect& row, int level) const {
    const int s = row.height() / 2;
    // With s half the row height, a row 20 high at level 1 has its arrow at row.x() + 20,
    // vertically in the middle at row.y() + 10.
    return QPoint(row.x() + s * (level + 1), row.y() + s);
}

void ChannelTreeWidget::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    const QTreeWidgetItem* item = itemFromIndex(index);
    // Rows without a channel pointer are drawn the standard way.
    if (!item || !ChannelOf(item)) {
        QTreeWidget::drawRow(painter, option, index);
        return;
    }
    QRect row = option.rect;
    // The row is widened to the whole viewport, so bar and statistics start at the left edge
    // regardless of indentation.
    row.setLeft(0);
    row.setRight(viewport()->width() - 1);
    // save and restore keep the fonts, pens and brushes set by the row drawers out of later rows.
    painter->save();
    if (IsStatisticsRow(item))
        DrawStatisticsRow(*painter, row, item);
    else
        DrawChannelRow(*painter, row, item, visualRect(index));
    painter->restore();
}

void ChannelTreeWidget::DrawStatisticsRow(QPainter& p, const QRect& row, const QTreeWidgetItem* item) const {
    const int32_t k = ChannelIndexOf(item);
    QFont font = this->font();
    // Statistics of the recording's selected channel are drawn bold.
    font.setBold(k == rec_.SelectedChannel);
    p.setFont(font);
    // One pixel is left at the bottom between rows.
    DrawStats(p, row.adjusted(0, 0, 0, -1), rec_, k, fs_);
}

void ChannelTreeWidget::DrawChannelRow(QPainter& p, const QRect& row, const QTreeWidgetItem* item,
                                       const QRect& textRect) const {
    const int32_t index = ChannelIndexOf(item);
    // A row whose channel the recording no longer has is left unpainted.
    if (index < 0) return;
    p.fillRect(row, ColorOf(rec_.Channel(index)->Color));
    const QPoint centre = ArrowCentre(row, LevelOf(item));
    const int cx = centre.x(), cy = centre.y();
    QPoint pts[3];
    // Expanded: a downward triangle 8 wide and 4 high; collapsed: a rightward one 4 wide and 8
    // high; both around the arrow centre.
    if (item->isExpanded()) {
        pts[0] = QPoint(cx - 4, cy - 2);
        pts[1] = QPoint(cx + 4, cy - 2);
        pts[2] = QPoint(cx, cy + 2);
    } else {
        pts[0] = QPoint(cx - 2, cy - 4);
        pts[1] = QPoint(cx - 2, cy + 4);
        pts[2] = QPoint(cx + 2, cy);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::black, 1));
    // A black copy one pixel down and right goes first, then the white outline over it.
    const QPoint shadow[4] = {pts[0] + QPoint(1, 1), pts[1] + QPoint(1, 1), pts[2] + QPoint(1, 1),
                              pts[0] + QPoint(1, 1)};
    p.drawPolyline(shadow, 4);
    p.setPen(QPen(Qt::white, 1));
    const QPoint outline[4] = {pts[0], pts[1], pts[2], pts[0]};
    p.drawPolyline(outline, 4);
    QFont font = this->font();
    // Selecting the statistics row (child 0) also bolds the channel's name.
    const bool statSelected = item->childCount() > 0 && item->child(0)->isSelected();
    font.setBold(item->isSelected() || statSelected);
    p.setFont(font);
    const QString name = item->text(0);
    // The name starts at the item's text position, but at least 8 pixels past the arrow centre,
    // plus 2.
    const int tx = std::max(textRect.x(), centre.x() + 8) + 2;
    const int ty = row.y() + (row.height() - p.fontMetrics().height()) / 2;
    p.setPen(Qt::black);
    // The same shadow as the arrow: black one pixel offset, then white on top.
    TextOut(p, tx + 1, ty + 1, name);
    p.setPen(Qt::white);
    TextOut(p, tx, ty, name);
}

void ChannelTreeWidget::mousePressEvent(QMouseEvent* event) {
    // The arrow drawn in the channel's bar toggles the node like the usual expand sign.
    QTreeWidgetItem* item = itemAt(event->position().toPoint());
    // Only left presses on non-statistics rows with children are tested; rows from ShowTree always
    // have their statistics child.
    if (item && !IsStatisticsRow(item) && item->childCount() > 0 && event->button() == Qt::LeftButton) {
        QRect row = visualItemRect(item);
        // setLeft(0) matches the widened row drawRow paints, so the arrow is hit where it is
        // drawn.
        row.setLeft(0);
        QPoint c = ArrowCentre(row, LevelOf(item));
        // Only the horizontal distance counts: within 7 pixels either side of the arrow centre,
        // anywhere in the row's height.
        if (std::abs(event->position().x() - c.x()) <= 7) {
            item->setExpanded(!item->isExpanded());
            event->accept();
            return;
        }
    }
    // Every other press goes to the standard handling, e.g. selecting the row.
    QTreeWidget::mousePressEvent(event);
}

} // namespace dz
