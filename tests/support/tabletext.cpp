/*
 * Turns table contents into plain strings, so that a test can compare whole rows at once.
 */
#include "support/tabletext.h"

#include <QTableWidget>

QStringList tableRows(const QTableWidget *table)
{
    QStringList rows;
    for (int row = 0; row < table->rowCount(); ++row) {
        // Skipping shifts the indexes: with row 0 hidden, the table's row 1 comes first in the
        // result.
        if (table->isRowHidden(row))
            continue;
        QStringList cells;
        // Each cell of a visible row needs an item, since item() returns null for one never set.
        for (int column = 0; column < table->columnCount(); ++column)
            cells.append(table->item(row, column)->text());
        rows.append(cells.join(u'|'));
    }
    return rows;
}

QStringList tableRows(const QAbstractItemView *view)
{
    const QAbstractItemModel *model = view->model();
    QStringList rows;
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model->columnCount(); ++column)
            cells.append(model->index(row, column).data().toString());
        rows.append(cells.join(u'|'));
    }
    return rows;
}

QModelIndex cellOf(const QAbstractItemView *view, int row, int column)
{
    return view->model()->index(row, column);
}
