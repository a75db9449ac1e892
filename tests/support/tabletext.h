#pragma once

#include <QStringList>

class QTableWidget;

// A table's rows as the user reads them, top to bottom, each "cell|cell|...";
// rows the table hides are left out.
QStringList tableRows(const QTableWidget *table);
