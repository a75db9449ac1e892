/*
 * Lets a table be sorted from its column header with the keyboard. Taking the focus settles on a
 * column, the arrow, Home and End keys move that pick through pick(), and Space, Return or Enter
 * hands it to sortByOrToggle(). The pick is kept as a logical index but moved by visual position,
 * so the keys follow the columns as the user sees them.
 */
#include "query/sortingheader.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QTableView>

SortingHeader::SortingHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
{
    setFocusPolicy(Qt::TabFocus);
    setSectionsClickable(true);
    setSortIndicatorShown(true);
}

void SortingHeader::focusInEvent(QFocusEvent *event)
{
    // A pick made earlier is kept unless its column is gone; else the sorted column is picked, or
    // the leftmost.
    if (m_picked < 0 || m_picked >= count())
        m_picked = sortIndicatorSection() >= 0 && sortIndicatorSection() < count() ? sortIndicatorSection() : logicalIndex(0);
    viewport()->update();
    QHeaderView::focusInEvent(event);
}

void SortingHeader::pick(int visualIndex)
{
    // A step past either end leaves the pick where it is.
    if (visualIndex < 0 || visualIndex >= count())
        return;
    m_picked = logicalIndex(visualIndex);
    if (auto *table = qobject_cast<QTableView *>(parentWidget()))
        table->scrollTo(table->model()->index(0, m_picked), QAbstractItemView::EnsureVisible);
    viewport()->update();
}

void SortingHeader::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left:
        return pick(visualIndex(m_picked) - 1);
    case Qt::Key_Right:
        return pick(visualIndex(m_picked) + 1);
    case Qt::Key_Home:
        return pick(0);
    case Qt::Key_End:
        return pick(count() - 1);
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // In a header without columns logicalIndex(0) gave -1, and there is nothing to sort by.
        if (m_picked >= 0)
            sortByOrToggle(this, m_picked);
        return;
    default:
        QHeaderView::keyPressEvent(event);
    }
}

void SortingHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    QHeaderView::paintSection(painter, rect, logicalIndex);
    if (!hasFocus() || logicalIndex != m_picked)
        return;
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = rect.adjusted(2, 2, -2, -2);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, this);
}

void sortByOrToggle(QHeaderView *header, int column)
{
    const bool again = header->sortIndicatorSection() == column && header->isSortIndicatorShown();
    // A first press on column 2 sorts ascending, the second descending, the third ascending again.
    const Qt::SortOrder order = again && header->sortIndicatorOrder() == Qt::AscendingOrder ? Qt::DescendingOrder
                                                                                            : Qt::AscendingOrder;
    if (auto *table = qobject_cast<QTableView *>(header->parentWidget()))
        table->sortByColumn(column, order);
}
