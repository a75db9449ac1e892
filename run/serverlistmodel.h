#pragma once

#include "run/serverentry.h"

#include <QAbstractTableModel>
#include <QHash>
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

    // Measurements of the rows' servers are answered out of order, and two
    // commands may measure one row side by side (a second ping all during a
    // first, a re-ping meanwhile): a measured ping is written only where no
    // measurement started later stands already.
    // Numbers a measurement about to start: later ones get larger numbers.
    quint64 startMeasurement() { return ++m_measurements; }
    // A number that stays with a row's entry as rows come and go, and is never
    // given to another: how re-ping, ping all and the notes know an entry
    // (a persistent index would cost the model a table entry each).
    using EntryKey = quint32;
    EntryKey keyOfRow(int row) const { return m_keys.at(row); }
    // The row of the entry with the key, or -1 once it is gone.
    int rowOfKey(EntryKey key) const;
    // Writes a measured ping into the entry's row unless it is gone or a later measurement stands there.
    void writeMeasuredPingOf(EntryKey entry, const QString &ping, quint64 measurement);
    void writeMeasuredPing(int row, const QString &ping, quint64 measurement);
    // What the game server said of itself, the row's tool tip and its cells'
    // accessible description once it is known (each cell shows its own text
    // as its tool tip before). Not kept in list files.
    void setStatusNote(int row, const QString &note);
    // What watching says of a server ("waiting for a slot since 21:04"), on
    // a line after the status note in the tool tip and description of every
    // row of it; "" for nothing. The server is named by Server::key().
    void setWatchNote(const QString &server, const QString &note);
    void removeEntry(int row);
    void clear();

private:
    QString noteOf(int row) const;

    QList<ServerEntry> m_entries;
    QList<QByteArray> m_notes;  // one per entry, "" for none; UTF-8, half the room of 100,000 texts
    QString m_lastNote;         // the note set last, and its UTF-8, which the next row may share
    QByteArray m_lastNoteUtf8;
    QHash<QString, QString> m_watchNotes; // by server, few
    QList<quint64> m_measured;  // one per entry: the number of the measurement it shows, 0 for none
    quint64 m_measurements = 0;
    QList<EntryKey> m_keys;     // one per entry, rising with the rows: entries are only appended or removed
    EntryKey m_nextKey = 0;
};
