#include "net/serverprobe.h"

#include "net/hostname.h"

#include <utility>

struct ServerProbe::Pending {
    // Made when the echo comes in, or the name is not found: ping all has
    // thousands of echoes out, and the record is most of a measurement.
    std::unique_ptr<Measurement> measurement;
    bool statusOut = false;
    QList<Measured> waiting;
};

bool Measurement::byQuery() const
{
    return echo.status == EchoStatus::GeneralFailure && status.has_value();
}

std::optional<qint32> Measurement::roundTripTime() const
{
    if (!notFound.isEmpty())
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
    pending->waiting.append(std::move(done));
    const std::optional<QString> name = hostNameOf(server.address);
    if (!name) {
        if (!send(key, pending, server))
            return false;
        m_measuring.insert(key, pending);
        return true;
    }
    m_measuring.insert(key, pending);
    lookUp(*name, [this, key, pending, server, name = *name](const std::optional<QString> &address) {
        if (address && send(key, pending, {*address, server.port, server.game}))
            return;
        pending->measurement = std::make_unique<Measurement>();
        pending->measurement->notFound = name; // nothing was sent
        tellWhenKnown(key, pending);
    });
    return true;
}

// Sends the echo to a server whose address is no name. Where no ICMP socket
// can be opened at all, the game's own status query stands in for it.
bool ServerProbe::send(const QString &key, const std::shared_ptr<Pending> &pending, const Server &server)
{
    return startEcho(server.address, [this, key, pending, server](const EchoReply &reply) {
        pending->measurement = std::make_unique<Measurement>();
        pending->measurement->echo = reply;
        if (reply.status == EchoStatus::GeneralFailure) {
            pending->statusOut = queryStatus(server, [this, key, pending](const QueryResult &result) {
                pending->statusOut = false;
                pending->measurement->status = result;
                tellWhenKnown(key, pending);
            });
        }
        tellWhenKnown(key, pending);
    });
}

const QString ServerProbe::kLan = QStringLiteral("LAN");

bool ServerProbe::findServers(const QString &source, QueryGame game, Found done)
{
    if (source == kLan)
        return searchLan(game, std::move(done));
    const std::optional<MasterAddress> master = parseMasterAddress(source, game);
    if (!master)
        return false;
    const std::optional<QString> name = hostNameOf(master->host);
    if (!name)
        return searchMaster(master->host, master->port, game, std::move(done));
    lookUp(*name, [this, port = master->port, game, name = *name, done = std::move(done)](
                      const std::optional<QString> &address) {
        if (!address || !searchMaster(*address, port, game, done)) {
            FoundServers notFound;
            notFound.notFound = name;
            done(notFound);
        }
    });
    return true;
}

bool ServerProbe::askStatus(const Server &server, Answered done)
{
    const std::optional<QString> name = hostNameOf(server.address);
    if (!name)
        return queryStatus(server, std::move(done));
    if (!queryGameOf(server.game))
        return false;
    lookUp(*name, [this, server, name = *name, done = std::move(done)](const std::optional<QString> &address) {
        if (!address || !queryStatus({*address, server.port, server.game}, done)) {
            QueryResult notFound;
            notFound.notFound = name;
            done(notFound);
        }
    });
    return true;
}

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
    const QList<Measured> waiting = std::exchange(pending->waiting, {});
    for (const Measured &done : waiting)
        done(*pending->measurement);
}
