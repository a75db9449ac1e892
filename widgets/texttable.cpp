/*
 * Builds a table with one column per header and no rows yet, owned by its parent, and returns it
 * for the caller to fill.
 */
#include "widgets/texttable.h"

#include <QHeaderView>
#include <QTableWidget>

QTableWidget *textTable(QWidget *parent, const char *name, const QString &accessibleName,
                        const QStringList &headers, int widest)
{
    auto *view = new QTableWidget(0, int(headers.size()), parent);
    view->setObjectName(QLatin1String(name));
    view->setAccessibleName(accessibleName); // a table's interface reads no buddy
    view->setHorizontalHeaderLabels(headers);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setTabKeyNavigation(false);
    view->setWordWrap(false);
    view->verticalHeader()->hide();
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 4);
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Must follow the call for all columns, which would overwrite it. The value is a column index:
    // 0 to 2 with three headers.
    view->horizontalHeader()->setSectionResizeMode(widest, QHeaderView::Stretch);
    return view;
}
