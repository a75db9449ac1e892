#pragma once

#include "base/pacing.h"
#include "protocol/masterlist.h"
#include "protocol/serverstatus.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QTimer>

class ServerProbe;
struct QueryResult;

// One "find": asks a source (a master server, or the LAN) for the servers it
// lists, then every server found for its status, all side by side and paced
// as ping all paces its echoes. A new find drops the one before: its answers
// no longer count.
class ServerFinder : public QObject
{
    Q_OBJECT
public:
    // The source that asks every known master of the game at once, and each
    // server they list once.
    static const QString kAllMasters;

    explicit ServerFinder(ServerProbe &probe, QObject *parent = nullptr);

    // Starts a search; false, and nothing asked, for a source that is no
    // master's address. "all masters" asks the masters given.
    bool find(const QString &source, Game game, const QStringList &allMasters = {});
    // Asks these servers for their status again, without their source.
    void refresh(const QList<ListedServer> &servers, Game game);
    // Ends the search that runs: its answers to come no longer count, and the
    // state says what was found so far.
    void stop();
    bool isRunning() const { return m_running; }
    // Whether the one source of the last search (a master, or the LAN) answered.
    bool sourceAnswered() const { return m_sourceAnswered; }
    // What happens: "asking the master server...", "asking 1,000 servers...",
    // then once it has ended "1,000 servers found, 666 answered", ending
    // "; 12 listed entries refused" where the listing held any.
    QString state() const { return m_state; }

signals:
    void stateChanged(const QString &state);
    // The search has ended: every server answered or gave up, or it was stopped.
    void finished();
    // A server found that answered its status query.
    void serverAnswered(const ListedServer &server, const QueryResult &result);
    // A server asked that gave up without an answer.
    void serverSilent(const ListedServer &server);

private:
    void listed(const FoundServers &found, bool lan);
    bool findAll(Game game, const QStringList &masters);
    void masterListed(const FoundServers &found);
    void take(const FoundServers &found);
    QString mastersText() const;
    void begin(Game game);
    void askAll();
    void askSome();
    void asked(const ListedServer &server, const QueryResult &result);
    void completed(const ListedServer &server, QueryResult result, const QList<QPair<QString, QString>> &info);
    void setState(const QString &state);
    void end(const QString &state);
    QString foundText() const;
    QString refusedText() const;

    ServerProbe &m_probe;
    Game m_game = Game::Q3Test;
    quint64 m_search = 0; // only the latest search's answers count
    QList<ListedServer> m_servers;
    qsizetype m_toAsk = 0; // the next server to ask
    int m_answered = 0;
    int m_done = 0; // servers that answered or gave up
    bool m_running = false;
    bool m_sourceAnswered = false;
    int m_refused = 0; // listed entries not asked
    // "all masters": the masters asked, those done and those that answered;
    // the servers listed so far, of every source, and what they may ask.
    int m_masters = 0;
    int m_mastersDone = 0;
    int m_mastersAnswered = 0;
    QSet<ListedServer> m_seen;
    AskableServers m_askable{false};
    QString m_state;
    SendPace m_pace;
    QTimer m_pacer;
};
