#include "query/foundserverstable.h"

#include "query/foundserversmodel.h"

#include <QHeaderView>
#include <QTableView>

QTableView *foundServersTable(QWidget *parent, QAbstractItemModel *rows)
{
    auto *table = new QTableView(parent);
    table->setObjectName(QStringLiteral("servers"));
    table->setAccessibleName(QStringLiteral("servers")); // a table's interface reads no buddy
    table->setModel(rows);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table->setTabKeyNavigation(false);
    table->setWordWrap(false);
    QHeaderView *rowHeader = table->verticalHeader();
    rowHeader->hide();
    rowHeader->setSectionResizeMode(QHeaderView::Fixed);
    rowHeader->setDefaultSectionSize(table->fontMetrics().height() + 4);
    QHeaderView *header = table->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(false);
    header->setSectionResizeMode(FoundServersModel::NameColumn, QHeaderView::Stretch);
    table->setSortingEnabled(true);
    return table;
}
