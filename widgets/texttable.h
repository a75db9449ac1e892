#pragma once

#include <QStringList>

class QTableWidget;
class QWidget;

// A read-only table of text in single-height rows, selected by whole rows,
// whose columns fit their content but for the one that takes the room left.
// Tab leaves it rather than walking its cells.
QTableWidget *textTable(QWidget *parent, const char *name, const QString &accessibleName,
                        const QStringList &headers, int widest);
