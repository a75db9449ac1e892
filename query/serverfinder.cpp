#include "query/serverfinder.h"

#include "net/serverprobe.h"

#include <QPointer>

ServerFinder::ServerFinder(ServerProbe &probe, QObject *parent) : QObject(parent), m_probe(probe)
{
    makePacer(m_pacer);
    connect(&m_pacer, &QTimer::timeout, this, &ServerFinder::askSome);
}

bool ServerFinder::find(const QString &source, Game game)
{
    const quint64 search = m_search + 1;
    const bool lan = source == ServerProbe::kLan;
    const QPointer<ServerFinder> finder(this);
    const bool asking = m_probe.findServers(source, game, [finder, search, lan](const FoundServers &found) {
        if (finder && finder->m_search == search)
            finder->listed(found, lan);
    });
    if (!asking)
        return false;
    m_search = search;
    m_game = game;
    m_servers.clear();
    m_toAsk = 0;
    m_answered = 0;
    m_refused = 0;
    m_pacer.stop();
    setState(lan ? QStringLiteral("asking the LAN...") : QStringLiteral("asking the master server..."));
    return true;
}

void ServerFinder::listed(const FoundServers &found, bool lan)
{
    if (!found.unasked.isEmpty())
        return setState(found.unasked);
    if (!found.answered && !lan)
        return setState(QStringLiteral("the master server did not answer"));
    AskableServers askable(found.fromLoopback);
    for (const ListedServer &server : found.servers) {
        if (askable.admit(server))
            m_servers.append(server);
    }
    m_refused = askable.refused();
    if (m_servers.isEmpty())
        return setState(QStringLiteral("no servers found") + refusedText());
    m_pace.start();
    countAnswers();
    askSome();
}

void ServerFinder::askSome()
{
    const QString tag = gameProfile(m_game).tag;
    for (qint64 allowed = m_pace.allowed(); allowed > 0 && m_toAsk < m_servers.size(); --allowed) {
        m_pace.sent();
        const ListedServer server = m_servers.at(m_toAsk++);
        const quint64 search = m_search;
        const QPointer<ServerFinder> finder(this);
        // A listed server is a dotted address and a port: the probe asks it.
        m_probe.askStatus({dottedAddress(server), QString::number(server.port), tag},
                          [finder, search, server](const QueryResult &result) {
                              if (finder && finder->m_search == search)
                                  finder->asked(server, result);
                          });
    }
    if (m_toAsk < m_servers.size())
        m_pacer.start();
    else
        m_pacer.stop();
}

void ServerFinder::asked(const ListedServer &server, const QueryResult &result)
{
    if (result.answered) {
        ++m_answered;
        emit serverAnswered(server, result);
    }
    countAnswers();
}

void ServerFinder::countAnswers()
{
    setState(QStringLiteral("%1 servers found, %2 answered").arg(m_servers.size()).arg(m_answered) + refusedText());
}

// "; 12 listed entries refused": what the listing held that no server can be, or more ports of
// one address than a server farm runs.
QString ServerFinder::refusedText() const
{
    if (m_refused == 0)
        return {};
    return m_refused == 1 ? QStringLiteral("; 1 listed entry refused")
                          : QStringLiteral("; %1 listed entries refused").arg(m_refused);
}

void ServerFinder::setState(const QString &state)
{
    if (state == m_state)
        return;
    m_state = state;
    emit stateChanged(state);
}
