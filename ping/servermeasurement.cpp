/*
 * Pairs an echo with a status query and reports once, as soon as the ping column's time is
 * settled. Both callbacks share one Pending, store their part in it and then call tellWhenKnown.
 * The query's answer also goes to the entry's status note, even when done has been called before
 * it.
 */
#include "ping/servermeasurement.h"

#include "app/mainwindow.h"
#include "list/serverlistmodel.h"
#include "query/statusnote.h"

#include <QPointer>

#include <memory>

namespace {

struct Pending {
    Measurement measurement;
    bool echoIn = false;
    bool queryOut = false;
    bool told = false;
    std::function<void(const Measurement &)> done;

    void tellWhenKnown()
    {
        // An echo with any status but GeneralFailure tells at once, without the query. After
        // GeneralFailure it waits while queryOut is true; if no query could be started, it tells
        // with no time to show.
        if (told || !echoIn || (measurement.echo.status == EchoStatus::GeneralFailure && queryOut))
            return;
        told = true;
        done(measurement);
    }
};

} // namespace

bool Measurement::byQuery() const
{
    return echo.status == EchoStatus::GeneralFailure && query.has_value();
}

std::optional<qint32> Measurement::roundTripTime() const
{
    // A query that ended without an answer gives no time, just as a failed echo does.
    if (byQuery())
        return query->answered ? std::optional(query->roundTripTime) : std::nullopt;
    return echo.status == EchoStatus::Success ? std::optional(echo.roundTripTime) : std::nullopt;
}

bool measureServer(Main &main, const ServerEntry &server, const QPersistentModelIndex &entry,
                   std::function<void(const Measurement &)> done)
{
    auto pending = std::make_shared<Pending>();
    pending->done = std::move(done);
    if (!main.desktop().startPing(&main, server.address, [pending](const EchoReply &reply) {
            pending->measurement.echo = reply;
            pending->echoIn = true;
            pending->tellWhenKnown();
        }))
        return false;
    const QPointer<Main> window(&main);
    const std::optional<QueryGame> game = queryGameOf(server.game);
    // The query starts only after the echo was accepted, so a rejected address leaves nothing
    // running. A false result here means there is no query to wait for.
    pending->queryOut = main.desktop().queryStatus(server.address, server.port, server.game,
                                                   [pending, window, entry, game](const QueryResult &result) {
        pending->queryOut = false;
        pending->measurement.query = result;
        if (window && !window->isClosing() && entry.isValid())
            window->servers()->setStatusNote(entry.row(), statusNote(result, *game));
        pending->tellWhenKnown();
    });
    return true;
}
