/*
 * Builds the sentences of the notices; both share serverText, so a server is named alike in each.
 */
#include "watch/watchnotices.h"

#include "run/serverentry.h"

namespace {

// "arena (10.0.0.5:27960)", or the address alone for a server without a name.
QString serverText(const ServerEntry &server)
{
    const QString where = server.address + u':' + server.port;
    return server.name.isEmpty() ? where : server.name + QStringLiteral(" (") + where + u')';
}

} // namespace

QString slotFreeText(const ServerEntry &server, bool joining)
{
    return QStringLiteral("a slot is free on ") + serverText(server) + (joining ? QStringLiteral("; joining it") : QString());
}

QString buddiesText(const QStringList &names, const ServerEntry &server)
{
    // The verb follows the number of names: one "plays", two or more "play".
    return names.join(QStringLiteral(", ")) + (names.size() == 1 ? QStringLiteral(" plays on ") : QStringLiteral(" play on "))
           + serverText(server);
}
