#pragma once

#include "protocol/masterlist.h"
#include "protocol/serverstatus.h"
#include "query/knownmasters.h"
#include "run/serverentry.h"
#include "widgets/sidewindow.h"

#include <QList>
#include <QSet>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class ServerFinder;
class ServerListModel;
class SettingsFile;
class ServerProbe;
struct QueryResult;

// "find servers": asks a game's master server, or the LAN, for its servers
// and every server found for its status, and shows those that answered. Rows
// can be filtered, added to the list, or joined without adding them. Not
// modal; it asks the network only when "find" is pressed.
class FindServersWindow : public QWidget
{
    Q_OBJECT
public:
    // Joins a server as a bookmark is joined.
    using Join = std::function<void(const ServerEntry &server)>;

    // The columns of the servers table, left to right.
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

    // The window starts on the game that the main window's game selector shows.
    FindServersWindow(SideWindowPlace place, ServerProbe &probe, SettingsFile &settings, ServerListModel &list,
                      int selectedGame, Join join);

    // Shows the window centred, top-most with "always on top", with the focus on the master server.
    void open();

    // The entry a row of the table stands for.
    ServerEntry entryOf(int row) const;
    // What a row's tool tip and accessible description tell of its players:
    // the first 16 kept, a line each, then "and N more"; "no players".
    QString playersOf(int row) const;

    QComboBox *game;
    QComboBox *master;
    QPushButton *findButton;
    // Asks the servers shown for their status again, without the master.
    QPushButton *refreshButton;
    QLineEdit *filter;
    QCheckBox *hideEmpty;
    QCheckBox *hideFull;
    QCheckBox *hidePassworded;
    QTableWidget *servers;
    QLabel *state;
    QPushButton *addButton;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // What the window keeps of a server that answered: a hostile server's
    // answer of thousands of long names costs no more than a real one's.
    struct Found {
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
        bool stale = false; // it did not answer the last refresh: its facts are the last it gave
    };
    class Cell;

    Game chosenGame() const;
    void showMasters();
    void find();
    // "find" reads "stop" while a search runs, and stops it then.
    void findOrStop();
    void keepAnsweringMaster();
    void forgetMaster(const QString &master);
    Found foundOf(const ListedServer &server, const QueryResult &result) const;
    void answered(const ListedServer &server, const QueryResult &result);
    void silent(const ListedServer &server);
    void refresh();
    void fillRow(int row, qsizetype index);
    // Shows the new answers, and the changed rows of kept servers, in the next batch.
    void showLater(std::optional<qsizetype> changed = std::nullopt);
    void showAnswers();
    void applyFilter();
    void keepOrder(int column, Qt::SortOrder order);
    void restoreOrder();
    bool passes(const Found &found) const;
    // What a row of the table, in its sorted place, stands for.
    const Found &foundAt(int row) const;
    void addSelected();
    void enableAdding();
    void joinRow(int row);

    SideWindowPlace m_place;
    SettingsFile &m_settings;
    ServerListModel &m_list;
    ServerProbe &m_probe;
    Join m_join;
    KnownMasters m_masters;
    Game m_searched{}; // the game of the latest search
    QString m_searchedSource; // and its source
    ServerFinder *m_finder;
    QList<Found> m_found;       // by the number kept in a row's first cell
    QHash<ListedServer, qsizetype> m_foundIndex; // where each server stands in m_found
    bool m_refreshing = false;  // the search out asks the rows' servers again
    QSet<qsizetype> m_changed;  // kept servers whose rows the next batch rewrites
    qsizetype m_shown = 0;      // the answers in the table so far
    QTimer m_showing;           // answers come in bursts: the table takes them a batch at a time
};
