/*
 * Starts the ping measurement and the status question for a list row, whose answers come later
 * through callbacks. Both callbacks carry the row's key instead of its index, since rows may be
 * removed in between.
 */
#include "run/rowmeasurement.h"

#include "protocol/statusnote.h"
#include "run/serverlistmodel.h"

#include <QPointer>

void askRowStatus(ServerProbe &probe, ServerListModel &servers, int row)
{
    const Server server = serverOf(servers.entries().at(row));
    const GameProfile *game = profileOfTag(server.game);
    if (!game)
        return;
    // The list itself may be destroyed before the answer comes; the pointer is null then.
    const QPointer<ServerListModel> list(&servers);
    probe.askStatus(server, [list, key = servers.keyOfRow(row), game = game->game](const QueryResult &result) {
        if (list)
            list->setStatusNote(list->rowOfKey(key), statusNote(result, game)); // nothing once the row is gone
    });
}

std::optional<RowMeasurement> measureRow(ServerProbe &probe, ServerListModel &servers, int row,
                std::function<void(const RowMeasurement &row, const Measurement &measurement)> done)
{
    // The number is drawn before the probe is asked, so the callback already holds it when the
    // result comes.
    const RowMeasurement measuring{servers.keyOfRow(row), servers.startMeasurement()};
    if (!probe.measure(serverOf(servers.entries().at(row)),
                       [measuring, done = std::move(done)](const Measurement &measured) { done(measuring, measured); }))
        return std::nullopt;
    askRowStatus(probe, servers, row);
    return measuring;
}
