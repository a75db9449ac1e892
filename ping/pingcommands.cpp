#include "ping/pingcommands.h"

#include "app/mainwindow.h"
#include "app/pause.h"
#include "list/serverlistmodel.h"
#include "ping/echoreply.h"

#include <QAction>
#include <QPointer>
#include <QTableView>

#include <cstring>

namespace {

const QString kNoAnswer = QStringLiteral("999");

MessageBoxSpec errorBox(const char *text)
{
    return {QString::fromLatin1(text), QStringLiteral("error"), BoxIcon::Error};
}

// The round-trip time as the ping column shows it. Only an echo reply counts:
// an error reply's time is no sign of a live server.
QString roundTripText(const EchoReply &reply)
{
    if (reply.status != EchoStatus::Success || reply.roundTripTime == 0)
        return kNoAnswer; // no reply in time, or one faster than a millisecond
    return QString::number(reply.roundTripTime);
}

// The first row the list view shows.
int firstVisibleRow(const QTableView *list)
{
    const QModelIndex top = list->indexAt(QPoint(0, 0));
    return top.isValid() ? top.row() : 0;
}

} // namespace

void RePing(Main &main)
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
    EchoReply reply;
    std::memset(&reply, 0, sizeof reply);
    if (!main.desktop().ping(&main, main.servers()->entries().at(row).address, reply))
        return trap();
    main.setProgress(50);
    main.servers()->setPing(row, roundTripText(reply));
    main.setProgress(75);
    main.setProgress(100);
    main.setProgress(0);
}

void PingAll(Main &main)
{
    if (main.servers()->rowCount() == 0) {
        main.messageUnderRule(errorBox("no servers on list!"));
        return;
    }
    main.selectRow(firstVisibleRow(main.ui.ListView1));
    const auto trap = [&main] {
        main.message(errorBox("an error occurred while pinging the servers, please try again."));
    };
    // One record for the whole run.
    EchoReply reply;
    std::memset(&reply, 0, sizeof reply);
    const QPointer<Main> window(&main);
    // Other commands may run during the pause: the entry is looked up, and the
    // list counted, afresh for every server.
    for (int row = 0;; ++row) {
        if (!main.desktop().ping(&main, main.servers()->entries().at(row).address, reply))
            return trap();
        Pause(0.0001);
        if (!window || window->isClosing())
            return; // the window closed during the pause
        if (row >= main.servers()->rowCount())
            return trap();
        main.servers()->setPing(row, roundTripText(reply));
        if (main.servers()->rowCount() == row + 1) {
            main.setProgress(100);
            main.setProgress(0);
            return;
        }
    }
}

void ConnectPingCommands(Main &main)
{
    QObject::connect(main.ui.mnureping, &QAction::triggered, &main, [&main] { RePing(main); });
    QObject::connect(main.ui.mnupingall, &QAction::triggered, &main, [&main] { PingAll(main); });
}
