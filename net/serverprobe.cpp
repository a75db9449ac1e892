#include "net/serverprobe.h"

#include <utility>

namespace {

QString keyOf(const Server &server)
{
    return server.address + u'\n' + server.port + u'\n' + server.game;
}

} // namespace

struct ServerProbe::Pending {
    Measurement measurement;
    bool echoIn = false;
    bool statusOut = false;
    QList<Measured> waiting;
};

bool Measurement::byQuery() const
{
    return echo.status == EchoStatus::GeneralFailure && status.has_value();
}

std::optional<qint32> Measurement::roundTripTime() const
{
    if (byQuery())
        return status->answered ? std::optional(status->roundTripTime) : std::nullopt;
    return echo.status == EchoStatus::Success ? std::optional(echo.roundTripTime) : std::nullopt;
}

bool ServerProbe::measure(const Server &server, Measured done)
{
    const QString key = keyOf(server);
    if (const auto out = m_measuring.constFind(key); out != m_measuring.cend()) {
        (*out)->waiting.append(std::move(done));
        return true;
    }
    auto pending = std::make_shared<Pending>();
    pending->waiting.append(std::move(done));
    if (!startEcho(server.address, [this, key, pending](const EchoReply &reply) {
            pending->measurement.echo = reply;
            pending->echoIn = true;
            tellWhenKnown(key, pending);
        }))
        return false;
    m_measuring.insert(key, pending);
    pending->statusOut = askStatus(server, [this, key, pending](const QueryResult &result) {
        pending->statusOut = false;
        pending->measurement.status = result;
        tellWhenKnown(key, pending);
    });
    return true;
}

void ServerProbe::tellWhenKnown(const QString &key, const std::shared_ptr<Pending> &pending)
{
    if (pending->waiting.isEmpty() || !pending->echoIn
        || (pending->measurement.echo.status == EchoStatus::GeneralFailure && pending->statusOut))
        return;
    if (m_measuring.value(key) == pending)
        m_measuring.remove(key);
    const QList<Measured> waiting = std::exchange(pending->waiting, {});
    for (const Measured &done : waiting)
        done(pending->measurement);
}
