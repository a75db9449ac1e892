#pragma once

#include <QStringList>

#include <QModelIndex>

class QAbstractItemView;
class QTableWidget;

// A table's rows as the user reads them, top to bottom, each "cell|cell|...";
// rows the table hides are left out.
QStringList tableRows(const QTableWidget *table);

// The same of a view over a model: its model's rows are the ones shown.
QStringList tableRows(const QAbstractItemView *view);
// A cell of a view's model, as the view shows it.
QModelIndex cellOf(const QAbstractItemView *view, int row, int column);
