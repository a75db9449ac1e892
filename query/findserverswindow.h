#pragma once

#include "protocol/masterlist.h"
#include "protocol/serverstatus.h"
#include "query/foundserversmodel.h"
#include "query/knownmasters.h"
#include "run/serverentry.h"
#include "widgets/sidewindow.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class FoundServersFilter;
class ServerFinder;
class ServerListModel;
class SettingsFile;
class ServerProbe;
class Buddies;
class SlotWaits;
struct Server;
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
    // Opens server info on a server.
    using ShowInfo = std::function<void(const ServerEntry &server)>;

    // The columns of the servers table, left to right.
    using enum FoundServersModel::Column;

    // The window starts on the game that the main window's game selector shows.
    FindServersWindow(SideWindowPlace place, ServerProbe &probe, SettingsFile &settings, ServerListModel &list,
                      SlotWaits &waits, const Buddies &buddies, int selectedGame, Join join, ShowInfo showInfo);

    // Shows the window centred, top-most with "always on top", with the focus on the master server.
    void open();

    // The entry a row of the table, as it is shown, stands for.
    ServerEntry entryOf(int row) const;

    QComboBox *game;
    QComboBox *master;
    QPushButton *findButton;
    // Asks the servers shown for their status again, without the master.
    QPushButton *refreshButton;
    QLineEdit *filter;
    QCheckBox *hideEmpty;
    QCheckBox *hideFull;
    QCheckBox *hidePassworded;
    QCheckBox *onlyBuddies;
    QTableView *servers;
    QLabel *state;
    QPushButton *addButton;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Game chosenGame() const;
    void showMasters();
    void find();
    // "find" reads "stop" while a search runs, and stops it then.
    void findOrStop();
    void keepAnsweringMaster();
    void forgetMaster(const QString &master);
    FoundServer foundOf(const ListedServer &server, const QueryResult &result) const;
    void answered(const ListedServer &server, const QueryResult &result);
    void silent(const ListedServer &server);
    void refresh();
    // Shows the new answers, and the changed rows of kept servers, in the next batch.
    void showLater();
    void showAnswers();
    void applyFilter();
    void keepOrder(int column, Qt::SortOrder order);
    void restoreOrder();
    // What a row of the table, in its sorted place, stands for.
    const FoundServer &foundAt(int row) const;
    void addSelected();
    void enableAdding();
    void joinRow(int row);
    void showWait(const Server &server);
    void showRowMenu(const QPoint &at);

    SideWindowPlace m_place;
    SettingsFile &m_settings;
    ServerListModel &m_list;
    ServerProbe &m_probe;
    SlotWaits &m_waits;
    const Buddies &m_buddies;
    Join m_join;
    ShowInfo m_showInfo;
    KnownMasters m_masters;
    Game m_searched{}; // the game of the latest search
    QString m_searchedSource; // and its source
    ServerFinder *m_finder;
    FoundServersModel m_found;
    FoundServersFilter *m_filter; // what the table shows of it
    bool m_refreshing = false;  // the search out asks the rows' servers again
    QList<FoundServer> m_arrived;                 // answers the next batch adds
    QHash<ListedServer, FoundServer> m_changed;   // kept servers whose rows the next batch rewrites
    QTimer m_showing;           // answers come in bursts: the table takes them a batch at a time
};
