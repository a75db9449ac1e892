/*
 * Words a query result for the user, testing in turn for a reason nothing was asked, for silence,
 * and then joining the answer's map, player count and round trip time into one line.
 */
#include "protocol/statusnote.h"

#include "protocol/statusquery.h"

QString playerCount(const QueryResult &result, Game game)
{
    const QString players = QString::number(result.status.players.size());
    const QString most = result.status.maxPlayers(game);
    return most.isEmpty() ? players : players + u'/' + most;
}

QString notFoundText(const QString &name)
{
    return QStringLiteral("host name not found: ") + name;
}

QString statusNote(const QueryResult &result, Game game)
{
    if (!result.unasked.isEmpty())
        return result.unasked;
    if (!result.answered)
        return QStringLiteral("the game did not answer");
    QStringList parts;
    // A server that names no map leaves that part out, separator included.
    if (!result.status.map().isEmpty())
        parts.append(result.status.map());
    parts.append(playerCount(result, game) + QStringLiteral(" players"));
    parts.append(QStringLiteral("the game answered in %1 ms").arg(result.roundTripTime));
    return parts.join(QStringLiteral(" · "));
}
