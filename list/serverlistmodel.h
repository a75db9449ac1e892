#pragma once

#include "list/serverentry.h"

#include <QAbstractTableModel>
#include <QList>

// The server list shown by the main window's list view: entries in insertion
// order, never sorted, duplicates allowed. Rows count from 0 here; the
// program's positions count from 1.
class ServerListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // Columns left to right; sub-item numbers 1 to 4 are address, port, ping, game.
    enum Column { NameColumn, AddressColumn, PortColumn, PingColumn, GameColumn, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    const QList<ServerEntry> &entries() const { return m_entries; }
    void append(const ServerEntry &entry);
    void append(const QList<ServerEntry> &entries);
    void setPing(int row, const QString &ping);
    // What the game server said of itself, the row's tool tip and its cells'
    // accessible description once it is known (each cell shows its own text
    // as its tool tip before). Not kept in list files.
    void setStatusNote(int row, const QString &note);
    void removeEntry(int row);
    void clear();

private:
    QList<ServerEntry> m_entries;
    QStringList m_notes; // one per entry, "" for none
};
