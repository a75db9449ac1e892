#include "ping/pingcommands.h"

#include "app/mainwindow.h"
#include "run/serverlistmodel.h"
#include "ping/pingallrun.h"
#include "ping/pingtext.h"
#include "run/rowmeasurement.h"

#include <QAction>
#include <QPointer>
#include <QTableView>

namespace {

MessageBoxSpec errorBox(const char *text)
{
    return {QString::fromLatin1(text), QStringLiteral("error"), BoxIcon::Error};
}

// The first row the list view shows.
int firstVisibleRow(const QTableView *list)
{
    const QModelIndex top = list->indexAt(QPoint(0, 0));
    return top.isValid() ? top.row() : 0;
}

} // namespace

void RePing(Main &main, ServerProbe &probe)
{
    if (main.servers()->rowCount() == 0) {
        main.messageUnderRule(errorBox("no server to ping!"));
        return;
    }
    const auto trap = [&main] {
        main.setProgress(0);
        main.message(errorBox("an error occurred while pinging the server, please try again."));
    };
    const int row = main.selectedRow();
    if (row < 0)
        return trap();
    main.setProgress(25);
    // The command runs on while its echo is out; the entry is followed if rows come and go.
    const QPointer<Main> window(&main);
    const std::optional<RowMeasurement> started = measureRow(probe, *main.servers(), row,
                                    [window](const RowMeasurement &measuring, const Measurement &measured) {
        if (!window || window->isClosing())
            return;
        window->setProgress(50);
        window->servers()->writeMeasuredPingOf(measuring.entry, roundTripText(measured.roundTripTime()),
                                             measuring.number);
        window->setProgress(75);
        window->setProgress(100);
        window->setProgress(0);
    });
    if (!started)
        trap();
}

void PingAll(Main &main, ServerProbe &probe)
{
    if (main.servers()->rowCount() == 0) {
        main.messageUnderRule(errorBox("no servers on list!"));
        return;
    }
    main.selectRow(firstVisibleRow(main.ui.ListView1));
    (new PingAllRun(main, probe))->start();
}

void ConnectPingCommands(Main &main, ServerProbe &probe)
{
    QObject::connect(main.ui.mnureping, &QAction::triggered, &main, [&main, &probe] { RePing(main, probe); });
    QObject::connect(main.ui.mnupingall, &QAction::triggered, &main, [&main, &probe] { PingAll(main, probe); });
}
