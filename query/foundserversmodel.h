#pragma once

#include "protocol/masterlist.h"
#include "run/serverentry.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QStringList>

#include <optional>

// What find servers keeps of a server that answered: a hostile server's
// answer of thousands of long names costs no more than a real one's.
struct FoundServer {
    static constexpr int kMostPlayers = 64;
    static constexpr int kLongestName = 64;

    ListedServer server;
    ServerEntry entry;
    QStringList players; // the first kMostPlayers by score, highest first, each cut to kLongestName
    QString map;
    QString gameType;
    QString mod;
    int playerCount = 0; // all of them
    int humans = 0;
    int bots = 0;
    int publicSlots = 0; // 0 where the server names no maximum
    bool password = false;
    QStringList buddies; // the user's buddies who play there
    QString waitNote;    // "waiting for a slot since 21:04", while it is waited for
    bool stale = false; // it did not answer the last refresh: its facts are the last it gave
};

// The servers a search found, a row each in the order they answered, in the
// columns find servers shows. Players, ping and the lock sort as numbers
// (numberOf), equal numbers by name; a row's tool tip and description tell
// its details (detailsOf).
class FoundServersModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column {
        NameColumn,
        MapColumn,
        GameTypeColumn,
        ModColumn,
        PlayersColumn,
        PingColumn,
        PasswordColumn,
        AddressColumn,
        ColumnCount
    };
    static const QStringList kColumnTitles;

    using QAbstractTableModel::QAbstractTableModel;

    void clear();
    // Adds the servers as new rows at the end.
    void append(const QList<FoundServer> &servers);
    // A kept server's new facts, in its row.
    void change(const FoundServer &server);
    // The row of a server kept; -1 for one that is not.
    int rowOf(const ListedServer &server) const;
    const FoundServer &at(int row) const { return m_found.at(row); }
    const QList<FoundServer> &servers() const { return m_found; }
    // What a row's tool tip and accessible description tell, a line each:
    // its wait, its map, game type, mod and password where it has them, then its
    // players, the first 16 kept, then "and N more"; "no players".
    QString detailsOf(int row) const;
    // What a column shows of a server, and the number it sorts by where it sorts as one.
    static QString textOf(const FoundServer &found, int column);
    static std::optional<int> numberOf(const FoundServer &found, int column);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:

    QList<FoundServer> m_found;
    QHash<ListedServer, int> m_rows;
};
