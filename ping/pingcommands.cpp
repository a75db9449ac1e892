/*
 * Carries out the two ping commands on the server list. rePing measures the selected row and
 * returns at once; the callback it leaves behind writes the answer and finishes the progress bar.
 * pingAll hands the whole list to a PingAllRun, which deletes itself when done.
 */
#include "ping/pingcommands.h"

#include "ping/pingallrun.h"
#include "ping/pingtext.h"
#include "run/rowmeasurement.h"
#include "run/runstate.h"
#include "run/serverlistmodel.h"
#include "widgets/windowboxes.h"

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
    // indexAt gives an invalid index where no row lies at the top left corner; row 0 then stands
    // in.
    const QModelIndex top = list->indexAt(QPoint(0, 0));
    return top.isValid() ? top.row() : 0;
}

} // namespace

PingCommands::PingCommands(const PingParts &parts, QObject *parent) : QObject(parent), m_parts(parts) {}

void PingCommands::rePing()
{
    if (m_parts.servers.rowCount() == 0) {
        m_parts.boxes.messageUnderRule(errorBox("no server to ping!"));
        return;
    }
    // Shared by both ways to fail: no row selected, and a measurement that did not start. It also
    // takes the bar back from 25 to 0.
    const auto trap = [this] {
        m_parts.progress.set(0);
        m_parts.boxes.message(errorBox("an error occurred while pinging the server, please try again."));
    };
    const int row = selectedRow(m_parts.list);
    if (row < 0)
        return trap();
    m_parts.progress.set(25);
    // The command runs on while its echo is out; the entry is followed if rows come and go.
    const QPointer<PingCommands> commands(this);
    const std::optional<RowMeasurement> started = measureRow(m_parts.probe, m_parts.servers, row,
                                    [commands](const RowMeasurement &measuring, const Measurement &measured) {
        // The answer can come after this object is gone or while the window closes; the list and
        // the bar are then left alone.
        if (!commands || commands->m_parts.run.closing)
            return;
        PingParts &parts = commands->m_parts;
        parts.progress.set(50);
        // Written by entry and measurement number, since the row captured at the start may hold
        // another server by now.
        parts.servers.writeMeasuredPingOf(measuring.entry, roundTripText(measured.roundTripTime()),
                                          measuring.number);
        parts.progress.set(75);
        parts.progress.set(100);
        parts.progress.set(0);
    });
    if (!started)
        trap();
}

void PingCommands::pingAll()
{
    if (m_parts.servers.rowCount() == 0) {
        m_parts.boxes.messageUnderRule(errorBox("no servers on list!"));
        return;
    }
    m_parts.list->selectRow(firstVisibleRow(m_parts.list));
    (new PingAllRun(m_parts, this))->start();
}
