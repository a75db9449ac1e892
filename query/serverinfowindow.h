#pragma once

#include "run/serverentry.h"
#include "widgets/sidewindow.h"

#include <QWidget>

class ElidedLabel;
class QFormLayout;
class QLabel;
class QPushButton;
class QTableView;
class QTableWidget;
class ServerListModel;
class ServerProbe;
class Buddies;
class SlotWaits;
class SideWindows;
class WindowBoxes;
struct QueryResult;

// "server info": what a game server says of itself, asked with the game's own
// status query: host name, map, players, game type and the query's round
// trip, the players (name, score, ping) and every rule (key, value). Not
// modal; one window shows one server at a time, and "refresh" asks again.
class ServerInfoWindow : public QWidget
{
    Q_OBJECT
public:
    static const QString kWaiting;
    static const QString kNoAnswer;

    ServerInfoWindow(SideWindowPlace place, ServerProbe &probe, SlotWaits &waits, const Buddies &buddies);

    // Shows the window centred, top-most with "always on top", with the focus.
    void open();
    // Asks the server and shows its answer when it comes.
    void showServer(const ServerEntry &server);
    void refresh();

    ElidedLabel *hostName;
    QLabel *map;
    QLabel *players;
    QLabel *gameType;
    QLabel *roundTrip;
    QLabel *state;
    QTableWidget *playerTable;
    QTableWidget *ruleTable;
    QPushButton *refreshButton;
    // "wait for a slot" on the server shown, or "stop waiting" while it is waited for.
    QPushButton *waitButton;

private:
    QFormLayout *m_values;
    void clear();
    void showResult(const QueryResult &result);
    QString valuesRead() const;
    void markBuddies();
    void waitOrStop();
    // The button, and the line while it says nothing else, follow the server's wait.
    void showWait();

    SideWindowPlace m_place;
    ServerProbe &m_probe;
    SlotWaits &m_waits;
    const Buddies &m_buddies;
    ServerEntry m_server;
    quint64 m_asked = 0; // only the answer to the latest question is shown
    bool m_readValues = false; // the first answer about a server shown is read out whole
    bool m_lineShowsWait = false; // the line says the wait's note, not the game server's answer
};

// The "server info" command: the window for the selected server, or the box
// "no server selected!" as for connect.
void ShowServerInfo(const QTableView *list, const ServerListModel &servers, WindowBoxes &boxes,
                    SideWindows &windows);
