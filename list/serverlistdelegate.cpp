#include "list/serverlistdelegate.h"

#include "run/serverlistmodel.h"

#include <QPainter>

bool ServerListDelegate::highlightsCell(const QModelIndex &index) const
{
    return m_fullRowSelect || index.column() == ServerListModel::NameColumn;
}

void ServerListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
{
    // The view paints a selected row's panel in the highlight colour before the
    // delegate runs; a cell outside the highlight paints the list's own background over it.
    if (!highlightsCell(index) && option.state & QStyle::State_Selected) {
        const QPalette::ColorGroup group = option.state & QStyle::State_Enabled ? QPalette::Normal
                                                                                : QPalette::Disabled;
        painter->fillRect(option.rect, option.palette.brush(group, QPalette::Base));
    }
    QStyledItemDelegate::paint(painter, option, index);
}

void ServerListDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (!highlightsCell(index))
        option->state &= ~QStyle::State_Selected;
}
