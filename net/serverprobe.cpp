/*
 * Takes questions about servers and sources of servers, settles which address each goes to, and
 * leaves the sending to the virtual methods of a derived probe. A host name is looked up first, an
 * address no server can have is turned down, and questions about a server being measured or paced
 * can share one request. The shared records are held by the tables and by the callbacks, so an
 * answer finds its askers even after its table entry is gone. This relies on answers coming
 * through the event loop, after the asking call has returned.
 */
#include "net/serverprobe.h"

#include "base/serveraddress.h"
#include "net/hostname.h"
#include "protocol/statusnote.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <utility>

struct ServerProbe::Pending {
    // Made when the echo comes in, or the name is not found: ping all has
    // thousands of echoes out, and the record is most of a measurement.
    std::unique_ptr<Measurement> measurement;
    bool statusOut = false;
    QList<Measured> waiting;
};

// The pacing record of one server; last outlives the question it answered, to be given again until
// kPacingMs have passed since sent.
struct ServerProbe::Paced {
    QElapsedTimer sent; // when the last question went out
    bool out = false;
    std::optional<QueryResult> last;
    QList<Answered> waiting; // for the question out
};

namespace {

FoundServers unaskedSource(const QString &why)
{
    FoundServers found;
    found.unasked = why;
    return found;
}

QueryResult unaskedStatus(const QString &why)
{
    QueryResult result;
    result.unasked = why;
    return result;
}

// Gives an answer through the event loop, never before the question returns.
template<typename Done, typename Answer>
bool tellLater(Done done, const Answer &answer)
{
    // qApp is the context because the probe is no QObject; the call is queued even when made on
    // the same thread.
    QMetaObject::invokeMethod(qApp, [done = std::move(done), answer] { done(answer); }, Qt::QueuedConnection);
    return true;
}

} // namespace

bool Measurement::byQuery() const
{
    return echo.status == EchoStatus::GeneralFailure && status.has_value();
}

std::optional<qint32> Measurement::roundTripTime() const
{
    // Checked first, since the echo of a measurement that was never sent holds no result.
    if (!unasked.isEmpty())
        return std::nullopt;
    if (byQuery())
        return status->answered ? std::optional(status->roundTripTime) : std::nullopt;
    return echo.status == EchoStatus::Success ? std::optional(echo.roundTripTime) : std::nullopt;
}

bool ServerProbe::measure(const Server &server, Measured done)
{
    const QString key = server.key();
    if (const auto out = m_measuring.constFind(key); out != m_measuring.cend()) {
        (*out)->waiting.append(std::move(done));
        return true;
    }
    const auto pending = std::make_shared<Pending>();
    // The listener is queued once, ahead of the askers, so it hears one measurement however many
    // join.
    if (m_heardMeasurement)
        pending->waiting.append([this, server](const Measurement &measured) { m_heardMeasurement(server, measured); });
    pending->waiting.append(std::move(done));
    const std::optional<QString> name = hostNameOf(server.address);
    if (!name) {
        // Entered in the table only once sent, so a rejected address leaves no entry that later
        // questions would join and wait on for ever. The answer cannot overtake the insert,
        // because it comes through the event loop.
        if (!send(key, pending, server, server.address))
            return false;
        m_measuring.insert(key, pending);
        return true;
    }
    // Entered before the look-up, so questions asked while the name is being resolved join this
    // one. The key keeps the name, while send gets the address found.
    m_measuring.insert(key, pending);
    lookUp(*name, [this, key, pending, server, name = *name](const std::optional<QString> &address) {
        if (!address)
            return tellUnasked(key, pending, notFoundText(name));
        if (!send(key, pending, {*address, server.port, server.game}, name))
            tellUnasked(key, pending, notFoundText(name)); // the resolver's answer is no address the engine takes
    });
    return true;
}

// Sends the echo to a server whose address is no name. Where no ICMP socket
// can be opened at all, the game's own status query stands in for it.
bool ServerProbe::send(const QString &key, const std::shared_ptr<Pending> &pending, const Server &server,
                       const QString &named)
{
    if (const std::optional<QString> refused = notAServerText(named, server.address)) {
        // Told through the event loop, as every measurement is.
        QMetaObject::invokeMethod(
            qApp, [this, key, pending, text = *refused] { tellUnasked(key, pending, text); }, Qt::QueuedConnection);
        return true;
    }
    return startEcho(server.address, [this, key, pending, server](const EchoReply &reply) {
        pending->measurement = std::make_unique<Measurement>();
        pending->measurement->echo = reply;
        if (reply.status == EchoStatus::GeneralFailure) {
            // False from queryStatus leaves statusOut false, and tellWhenKnown below then reports
            // the failed echo with no status. Where it is true, that call does nothing and the one
            // in the callback tells the askers.
            pending->statusOut = queryStatus(server, [this, key, pending](const QueryResult &result) {
                pending->statusOut = false;
                pending->measurement->status = result;
                tellWhenKnown(key, pending);
            });
        }
        tellWhenKnown(key, pending);
    });
}

void ServerProbe::tellUnasked(const QString &key, const std::shared_ptr<Pending> &pending, const QString &why)
{
    pending->measurement = std::make_unique<Measurement>();
    pending->measurement->unasked = why; // nothing was sent
    tellWhenKnown(key, pending);
}

bool ServerProbe::echo(const QString &address, std::function<void(const EchoReply &)> done)
{
    return !notAServerText(address, address) && startEcho(address, std::move(done));
}

const QString ServerProbe::kLan = QStringLiteral("LAN");
const QString ServerProbe::kUnaskable = QStringLiteral("this server's address, port or game cannot be asked");

bool ServerProbe::findServers(const QString &source, Game game, Found done)
{
    if (source == kLan)
        return searchLan(game, std::move(done));
    if (const std::optional<QUrl> list = httpListUrl(source)) {
        return askAt(list->host(), std::move(done), [this, url = *list](const QString &address, Found found) {
            return fetchList(url, address, std::move(found));
        });
    }
    const std::optional<MasterAddress> master = parseMasterAddress(source, game);
    if (!master)
        return false;
    return askAt(master->host, std::move(done), [this, port = master->port, game](const QString &address, Found found) {
        return searchMaster(address, port, game, std::move(found));
    });
}

// Asks a source at its host's address: a name is looked up first, and an
// address no server can have is not asked.
bool ServerProbe::askAt(const QString &host, Found done, AskAt ask)
{
    const std::optional<QString> name = hostNameOf(host);
    if (!name) {
        if (const std::optional<QString> refused = notAServerText(host, host))
            return tellLater(std::move(done), unaskedSource(*refused));
        return ask(host, std::move(done));
    }
    lookUp(*name, [name = *name, done = std::move(done), ask = std::move(ask)](const std::optional<QString> &address) {
        if (!address)
            return done(unaskedSource(notFoundText(name)));
        if (const std::optional<QString> refused = notAServerText(name, *address))
            return done(unaskedSource(*refused));
        // The caller was already told true, so a refusal here must still be answered; done is
        // passed as a copy to keep it for that.
        if (!ask(*address, done))
            done(unaskedSource(notFoundText(name)));
    });
    return true;
}

bool ServerProbe::askStatus(const Server &server, Answered done)
{
    if (const std::shared_ptr<Paced> paced = m_paced.value(server.key()))
        return askPaced(server, paced, std::move(done));
    return askUnpaced(server, std::move(done));
}

// Pacing a server already paced keeps its record, so the two seconds are not started anew.
void ServerProbe::pace(const Server &server, bool on)
{
    if (!on)
        m_paced.remove(server.key()); // a question out still answers those who asked
    else if (!m_paced.contains(server.key()))
        m_paced.insert(server.key(), std::make_shared<Paced>());
}

bool ServerProbe::askPaced(const Server &server, const std::shared_ptr<Paced> &paced, Answered done)
{
    if (paced->out) {
        paced->waiting.append(std::move(done));
        return true;
    }
    // Time counts from the sending, not the answer: asked at 0 ms and answered at 300, a question
    // at 1500 gets the kept answer and one at 2000 is sent.
    if (paced->last && paced->sent.isValid() && paced->sent.elapsed() < kPacingMs)
        return tellLater(std::move(done), *paced->last);
    paced->waiting.append(std::move(done));
    paced->out = askUnpaced(server, [paced](const QueryResult &result) {
        paced->out = false;
        paced->last = result;
        // The list is emptied before the calls, and out is already false, so a callback that asks
        // again neither changes the list being walked nor joins a finished question.
        for (const Answered &waiting : std::exchange(paced->waiting, {}))
            waiting(result);
    });
    if (!paced->out) {
        paced->waiting.clear();
        return false;
    }
    paced->sent.start();
    return true;
}

bool ServerProbe::askUnpaced(const Server &server, Answered done)
{
    // Wrapping here, below the pacing, lets the listener hear an answer once, not once per asker
    // who joined or was given the kept one.
    if (m_heard) {
        done = [this, server, done = std::move(done)](const QueryResult &result) {
            m_heard(server, result);
            done(result);
        };
    }
    const std::optional<QString> name = hostNameOf(server.address);
    if (!name) {
        if (const std::optional<QString> refused = notAServerText(server.address, server.address)) {
            // A game that is not queried gives false even at an impossible address, so the reason
            // is told only for a game that could be asked.
            if (!profileOfTag(server.game))
                return false;
            return tellLater(std::move(done), unaskedStatus(*refused));
        }
        return queryStatus(server, std::move(done));
    }
    // Checked before the look-up, as true is returned before the name is resolved and false is
    // then no longer possible.
    if (!profileOfTag(server.game))
        return false;
    lookUp(*name, [this, server, name = *name, done = std::move(done)](const std::optional<QString> &address) {
        if (!address)
            return done(unaskedStatus(notFoundText(name)));
        if (const std::optional<QString> refused = notAServerText(name, *address))
            return done(unaskedStatus(*refused));
        if (!queryStatus({*address, server.port, server.game}, done))
            done(unaskedStatus(notFoundText(name)));
    });
    return true;
}

bool ServerProbe::askInfo(const Server &server, Answered done)
{
    if (hostNameOf(server.address) || notAServerText(server.address, server.address))
        return false;
    return queryInfo(server, std::move(done));
}

// Runs after the echo and again after a status answer, and acts only at the first call where
// everything awaited is in; later ones find waiting empty.
void ServerProbe::tellWhenKnown(const QString &key, const std::shared_ptr<Pending> &pending)
{
    if (pending->waiting.isEmpty() || !pending->measurement
        || (pending->measurement->echo.status == EchoStatus::GeneralFailure && pending->statusOut))
        return;
    if (m_measuring.value(key) == pending) {
        m_measuring.remove(key);
        if (m_measuring.isEmpty())
            m_measuring.squeeze(); // a long ping all's table goes with its last measurement
    }
    // Table entry and list are cleared before the calls, so a callback that measures the same
    // server starts a new measurement.
    const QList<Measured> waiting = std::exchange(pending->waiting, {});
    for (const Measured &done : waiting)
        done(*pending->measurement);
}
