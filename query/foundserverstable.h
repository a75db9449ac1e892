#pragma once

class QAbstractItemModel;
class QTableView;
class QWidget;

// Find servers' table of the rows given, sorted by a header click, selected
// by whole rows; Tab leaves it rather than walking its cells. Its widths come
// from its titles, never from its rows: measuring thousands of rows as they
// go in would stall the window. The server name takes at least 40% of the
// table's width, and the other columns share the rest as they fit.
QTableView *foundServersTable(QWidget *parent, QAbstractItemModel *rows);
