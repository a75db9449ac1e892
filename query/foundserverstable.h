#pragma once

class QAbstractItemModel;
class QTableView;
class QWidget;

// Find servers' table of the rows given, sorted by a header click, selected
// by whole rows; Tab leaves it rather than walking its cells. Its widths come
// from its titles, never from its rows: measuring thousands of rows as they
// go in would stall the window.
QTableView *foundServersTable(QWidget *parent, QAbstractItemModel *rows);
