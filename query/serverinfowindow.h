#pragma once

#include "run/serverentry.h"
#include "widgets/sidewindow.h"

#include <QWidget>

class ElidedLabel;
class History;
class HistoryGraph;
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
// trip, the players (name, score, ping) and every rule (key, value); and the
// last 24 hours of its history, as a graph. Not
// modal; one window shows one server at a time, and "refresh" asks again.
class ServerInfoWindow : public QWidget
{
    Q_OBJECT
public:
    static const QString kWaiting;
    static const QString kNoAnswer;

    ServerInfoWindow(SideWindowPlace place, ServerProbe &probe, SlotWaits &waits, const Buddies &buddies,
                     History &history);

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
    // The server's last 24 hours, read from its history as the server is shown.
    HistoryGraph *historyGraph;

private:
    QFormLayout *m_values;
    void clear();
    void showResult(const QueryResult &result);
    QString valuesRead() const;
    void markBuddies();
    void waitOrStop();
    // The line and the wait's button, after a change of what they show.
    void showLine();
    void say(const QString &said);
    void loadHistory();

    SideWindowPlace m_place;
    ServerProbe &m_probe;
    SlotWaits &m_waits;
    const Buddies &m_buddies;
    History &m_history;
    ServerEntry m_server;
    quint64 m_asked = 0; // only the answer to the latest question is shown
    bool m_readValues = false; // the first answer about a server shown is read out whole
    QString m_said; // what the last refresh said: kWaiting while it is out, "" for an answer
};

// The "server info" command: the window for the selected server, or the box
// "no server selected!" as for connect.
void ShowServerInfo(const QTableView *list, const ServerListModel &servers, WindowBoxes &boxes,
                    SideWindows &windows);
