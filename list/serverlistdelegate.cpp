#include "list/serverlistdelegate.h"

#include "list/serverlistmodel.h"

void ServerListDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (!m_fullRowSelect && index.column() != ServerListModel::NameColumn)
        option->state &= ~QStyle::State_Selected;
}
