/*
 * Runs a search in two stages: the sources' lists are gathered into one list of servers, then each
 * of those is asked for its status at the pace allowed, and for its info where the status falls
 * short. All answers come through callbacks that carry the number of their search, and one whose
 * number is no longer m_search is dropped. A search ends when as many servers are done as were
 * listed, or earlier when there is nothing to ask or it is stopped.
 */
#include "query/serverfinder.h"

#include "net/serverprobe.h"

#include <QLocale>
#include <QPointer>
#include <QTimer>

namespace {

// "1,000".
QString grouped(qsizetype count)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(count);
}

// "1 server", "1,000 servers".
QString counted(qsizetype count, const QString &one, const QString &many)
{
    return grouped(count) + u' ' + (count == 1 ? one : many);
}

// A listed server is a dotted address and a port: the probe asks it as it stands.
Server serverAt(const ListedServer &server, Game game)
{
    return {dottedAddress(server), QString::number(server.port), gameProfile(game).tag};
}

} // namespace

const QString ServerFinder::kAllMasters = QStringLiteral("all masters");

ServerFinder::ServerFinder(ServerProbe &probe, QObject *parent) : QObject(parent), m_probe(probe)
{
    makePacer(m_pacer);
    connect(&m_pacer, &QTimer::timeout, this, &ServerFinder::askSome);
}

bool ServerFinder::find(const QString &source, Game game, const QStringList &allMasters)
{
    if (source == kAllMasters)
        return findAll(game, allMasters);
    // The new number is taken only once the probe has accepted the source, so a refused one leaves
    // a running search and its answers as they were. It also means the callback has to come after
    // findServers returns: one made inside the call would still meet the old number and be
    // dropped.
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
    begin(game);
    setState(lan ? QStringLiteral("asking the LAN...") : QStringLiteral("asking the master server..."));
    return true;
}

// A master that does not answer, or whose name is not found, holds up no other.
bool ServerFinder::findAll(Game game, const QStringList &masters)
{
    if (masters.isEmpty())
        return false;
    const quint64 search = ++m_search;
    begin(game);
    // The full count is set before any master is asked, since masterListed compares against it to
    // know the last one.
    m_masters = int(masters.size());
    setState(QStringLiteral("asking %1...")
                 .arg(counted(m_masters, QStringLiteral("master server"), QStringLiteral("master servers"))));
    const QPointer<ServerFinder> finder(this);
    for (const QString &master : masters) {
        const auto listed = [finder, search](const FoundServers &found) {
            if (finder && finder->m_search == search)
                finder->masterListed(found);
        };
        // Deferred to the event loop, so that the search cannot end before find() has returned.
        // With three masters and none askable, the three empty answers lead to "no servers found;
        // 0 of 3 master servers answered".
        if (!m_probe.findServers(master, game, listed)) // no master's address: done, without an answer
            QTimer::singleShot(0, this, [listed] { listed({}); });
    }
    return true;
}

void ServerFinder::masterListed(const FoundServers &found)
{
    ++m_mastersDone;
    m_mastersAnswered += found.answered ? 1 : 0;
    take(found);
    // The servers wait for the last master, so the list no longer grows once they are being asked
    // and its size can serve as the end mark in completed().
    if (m_mastersDone == m_masters)
        askAll();
}

// The servers a source listed that the search asks: each once, whichever
// sources list it, and only those it may ask.
void ServerFinder::take(const FoundServers &found)
{
    // Set anew for each source, as loopback addresses are allowed only by where this list came
    // from.
    m_askable.setLoopbackAllowed(found.fromLoopback);
    for (const ListedServer &server : found.servers) {
        if (m_seen.contains(server))
            continue;
        // Marked as seen before it is judged, so an entry that two masters list is refused, and
        // counted as refused, once.
        m_seen.insert(server);
        if (m_askable.admit(server))
            m_servers.append(server);
    }
    m_refused = m_askable.refused();
}

void ServerFinder::refresh(const QList<ListedServer> &servers, Game game)
{
    ++m_search; // a search still out no longer counts
    begin(game);
    m_servers = servers;
    askAll();
}

// Resets what belongs to one search, but not m_search: each caller takes its own number. With
// m_masters back at 0, the closing text of a single source or a refresh names no masters.
void ServerFinder::begin(Game game)
{
    m_game = game;
    m_servers.clear();
    m_toAsk = 0;
    m_answered = 0;
    m_done = 0;
    m_refused = 0;
    m_masters = m_mastersDone = m_mastersAnswered = 0;
    m_seen.clear();
    m_askable = AskableServers(false);
    m_sourceAnswered = false;
    m_running = true;
    m_pacer.stop();
}

void ServerFinder::askAll()
{
    // Without servers completed() would never run, and nothing else would end the search.
    if (m_servers.isEmpty())
        return end(QStringLiteral("no servers found") + mastersText() + refusedText());
    m_pace.start();
    setState(QStringLiteral("asking %1...").arg(counted(m_servers.size(), QStringLiteral("server"), QStringLiteral("servers"))));
    askSome();
}

void ServerFinder::listed(const FoundServers &found, bool lan)
{
    m_sourceAnswered = found.answered;
    if (!found.unasked.isEmpty())
        return end(found.unasked);
    // A silent LAN is no failure of the source: it goes on with an empty list and ends as "no
    // servers found".
    if (!found.answered && !lan)
        return end(QStringLiteral("the master server did not answer"));
    take(found);
    askAll();
}

// Sends as many queries as the pace allows now and leaves the rest to the timer. With 5 allowed
// and 1,000 servers left, it asks 5 and starts the pacer; with 5 allowed and 3 left, it asks 3 and
// stops it.
void ServerFinder::askSome()
{
    for (qint64 allowed = m_pace.allowed(); allowed > 0 && m_toAsk < m_servers.size(); --allowed) {
        m_pace.sent();
        const ListedServer server = m_servers.at(m_toAsk++);
        const quint64 search = m_search;
        const QPointer<ServerFinder> finder(this);
        m_probe.askStatus(serverAt(server, m_game),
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

// A status that lacks the humans or the slots is completed by the server's info.
void ServerFinder::asked(const ListedServer &server, const QueryResult &result)
{
    if (result.answered && result.status.wantsInfo(m_game)) {
        const quint64 search = m_search;
        const QPointer<ServerFinder> finder(this);
        // The server is not counted as done until the info query is over. Where that query cannot
        // be sent, control falls through and the status counts without info.
        if (m_probe.askInfo(serverAt(server, m_game), [finder, search, server, result](const QueryResult &info) {
                if (finder && finder->m_search == search)
                    finder->completed(server, result, info.status.info);
            }))
            return;
    }
    completed(server, result, {});
}

void ServerFinder::completed(const ListedServer &server, QueryResult result, const QList<QPair<QString, QString>> &info)
{
    result.status.info = info;
    ++m_done;
    if (result.answered) {
        ++m_answered;
        emit serverAnswered(server, result);
    } else {
        emit serverSilent(server);
    }
    // Compared after the server's own signal, so a receiver has heard of the last server before
    // finished() comes.
    if (m_done == m_servers.size())
        end(foundText());
}

void ServerFinder::stop()
{
    if (!m_running)
        return;
    ++m_search; // the answers still out no longer count
    m_pacer.stop();
    // An empty list means that no source has listed a server yet. Stopped while masters are still
    // out, it may read "40 servers found, 0 answered; 1 of 3 master servers answered".
    end(m_servers.isEmpty() ? QStringLiteral("stopped") : foundText());
}

void ServerFinder::end(const QString &state)
{
    // Cleared before the signals, so their receivers already see isRunning() as false.
    m_running = false;
    setState(state);
    emit finished();
}

QString ServerFinder::foundText() const
{
    return counted(m_servers.size(), QStringLiteral("server found"), QStringLiteral("servers found"))
           + QStringLiteral(", %1 answered").arg(grouped(m_answered))
           + mastersText() + refusedText();
}

// "; 3 of 4 master servers answered", after a search of all masters.
QString ServerFinder::mastersText() const
{
    if (m_masters == 0)
        return {};
    return QStringLiteral("; %1 of %2 answered")
        .arg(m_mastersAnswered)
        .arg(counted(m_masters, QStringLiteral("master server"), QStringLiteral("master servers")));
}

// "; 12 listed entries refused": what the listing held that no server can be, or more ports of
// one address than a server farm runs.
QString ServerFinder::refusedText() const
{
    if (m_refused == 0)
        return {};
    return QStringLiteral("; ") + counted(m_refused, QStringLiteral("listed entry refused"), QStringLiteral("listed entries refused"));
}

void ServerFinder::setState(const QString &state)
{
    // An unchanged text sends no signal, so the end of a search is told reliably by finished() and
    // not by stateChanged().
    if (state == m_state)
        return;
    m_state = state;
    emit stateChanged(state);
}
