/*
 * Measures one row of the list by asking the probe two things: the measurement, which goes to
 * done, and the game's status, which goes to the row's status note.
 */
#include "ping/rowmeasurement.h"

#include "list/serverlistmodel.h"
#include "query/statusnote.h"

#include <QPointer>

std::optional<RowMeasurement> measureRow(ServerProbe &probe, ServerListModel &servers, int row,
                std::function<void(const RowMeasurement &row, const Measurement &measurement)> done)
{
    const Server server = serverOf(servers.entries().at(row));
    // The row is followed and the number taken before anything is sent: rows may move before the
    // answer comes, and a plain row number could then name another server.
    const RowMeasurement measuring{servers.followRow(row), servers.startMeasurement()};
    if (!probe.measure(server, [measuring, done = std::move(done)](const Measurement &measured) {
            done(measuring, measured);
        }))
        return std::nullopt;
    // The status question joins the measurement's own.
    const QPointer<ServerListModel> list(&servers);
    const std::optional<QueryGame> game = queryGameOf(server.game);
    // The model may be destroyed or the row removed before the answer comes, so both are tested
    // before the note is written.
    probe.askStatus(server, [list, followed = measuring.row, game](const QueryResult &result) {
        if (list && followed.isValid())
            list->setStatusNote(followed.row(), statusNote(result, *game));
    });
    return measuring;
}
