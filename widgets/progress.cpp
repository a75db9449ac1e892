/*
 * Moves a progress bar, if there is one, and finds a table's first selected row.
 */
#include "widgets/progress.h"

#include <QItemSelectionModel>
#include <QProgressBar>
#include <QTableView>

void Progress::raise(int step)
{
    if (m_bar)
        m_bar->setValue(m_bar->value() + step);
}

void Progress::set(int value)
{
    if (m_bar)
        m_bar->setValue(value);
}

int selectedRow(const QTableView *list)
{
    // selectedRows lists only rows selected across all columns.
    const QModelIndexList rows = list->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}
