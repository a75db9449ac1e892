#include "ping/pingallrun.h"

#include "ping/pingtext.h"
#include "run/entryserver.h"
#include "run/rowmeasurement.h"
#include "run/runstate.h"
#include "run/serverlistmodel.h"
#include "widgets/windowboxes.h"

#include <QPointer>

#include <algorithm>

PingAllRun::PingAllRun(const PingParts &parts, QObject *parent)
    : QObject(parent), m_parts(parts), m_servers(parts.servers)
{
    makePacer(m_pacer);
    connect(&m_pacer, &QTimer::timeout, this, &PingAllRun::step);
}

void PingAllRun::start()
{
    m_firstMeasurement = m_servers.startMeasurement();
    m_pace.start();
    m_askPace.start();
    step();
}

// Thousands of answers may come in one pass of the event loop, each stepping
// the run: the slice is the pass's, shared by all its steps.
bool PingAllRun::sliceIsSpent()
{
    const auto now = std::chrono::steady_clock::now();
    if (!m_inSlice) {
        m_inSlice = true;
        m_sliceEnd = now + kWorkSlice;
        QTimer::singleShot(0, this, [this] { m_inSlice = false; });
    }
    return now > m_sliceEnd;
}

void PingAllRun::step()
{
    // A box shown on the way runs the event loop, and answers arrive in it.
    if (m_stepping) {
        m_again = true;
        return;
    }
    m_stepping = true;
    do {
        m_again = false;
        m_moreToWrite = false;
        // Writes first: a run whose sending is behind its pace would otherwise
        // spend every slice sending, and show nothing until the last send.
        // The status queries come last: the echoes decide when the run ends,
        // and a query waits for the window's spare time without changing
        // what it measures.
        write();
        send();
        ask(false);
    } while (m_again && !m_ended);
    m_stepping = false;
    if (!m_ended && (moreToSend() || m_moreToWrite || m_asked < sent()))
        m_pacer.start();
    else
        m_pacer.stop();
}

bool PingAllRun::moreToSend() const
{
    const bool blocked = !m_window.empty() && m_window.back().state == Echo::Rejected;
    return !m_pinged && !blocked && sent() < m_servers.rowCount();
}

void PingAllRun::send()
{
    for (qint64 allowed = m_pace.allowed(); !m_ended && moreToSend() && allowed > 0; --allowed) {
        if (sliceIsSpent())
            return; // the pacer's next tick goes on
        m_pace.sent();
        const int row = int(sent());
        const ServerEntry &entry = m_servers.entries().at(row);
        m_window.push_back({m_servers.keyOfRow(row)});
        const quint64 number = m_servers.startMeasurement();
        const QPointer<PingAllRun> run(this);
        const bool started = m_parts.probe.measure(serverOf(entry), [run, row, number](const Measurement &measured) {
            if (run)
                run->answered(row, number, measured);
        });
        if (!run)
            return;
        if (started)
            echoAt(row).measurement = quint32(number - m_firstMeasurement);
        else
            echoAt(row).state = Echo::Rejected; // a run of one server after the other stops here
    }
}

// Asks the status of each server whose echo is out, for its row's note, as
// the pace allows in what the slice leaves; all of them when the run fails.
void PingAllRun::ask(bool all)
{
    const ServerListModel &servers = m_servers;
    for (qint64 allowed = m_askPace.allowed(); !m_ended && m_asked < sent() && (all || allowed > 0);
         --allowed) {
        if (!all && sliceIsSpent())
            return;
        if (m_parts.run.closing)
            return end();
        m_askPace.sent();
        const int row = int(m_asked++);
        // A place that is gone, or holds another entry now, is pinged anew or ends the run.
        const Echo &echo = echoAt(row);
        if (echo.state != Echo::Rejected && row < servers.rowCount() && servers.keyOfRow(row) == echo.entry)
            askRowStatus(m_parts.probe, m_servers, row);
    }
    forgetDone();
    if (m_pinged && m_asked == sent())
        end();
}

void PingAllRun::forgetDone()
{
    while (!m_window.empty() && m_firstKept < std::min<qsizetype>(m_written, m_asked)) {
        m_window.pop_front();
        ++m_firstKept;
    }
}

void PingAllRun::answered(int row, quint64 measurement, const Measurement &measured)
{
    // An echo for a place that has since been pinged anew no longer counts.
    if (!m_ended && row >= m_firstKept && row < sent() && echoAt(row).measurement == measurement - m_firstMeasurement) {
        echoAt(row).state = Echo::Measured;
        echoAt(row).roundTrip = qint16(measured.roundTripTime().value_or(-1));
    }
    if (!m_ended)
        step();
}

void PingAllRun::write()
{
    // A silent first server lets thousands of answers wait: they are written
    // a slice at a time, so that the window keeps handling its events.
    while (!m_ended && m_written < sent()) {
        if (sliceIsSpent()) {
            m_moreToWrite = true;
            return;
        }
        if (m_parts.run.closing)
            return end(); // the window closed: touch nothing more
        const Echo &echo = echoAt(m_written);
        if (echo.state == Echo::Out)
            return; // its answer is still to come
        const QList<ServerEntry> &entries = m_servers.entries();
        if (m_written >= entries.size())
            return fail(); // the run's place no longer exists
        if (m_servers.keyOfRow(int(m_written)) != echo.entry) {
            // Another entry stands in this place now: ping it, and those after it, anew.
            m_window.resize(size_t(m_written - m_firstKept));
            m_asked = std::min(m_asked, sent());
            m_again = true;
            return;
        }
        if (echo.state == Echo::Rejected)
            return fail();
        const std::optional<qint32> time = echo.roundTrip < 0 ? std::nullopt : std::optional<qint32>(echo.roundTrip);
        m_servers.writeMeasuredPing(int(m_written), roundTripText(time), m_firstMeasurement + echo.measurement);
        ++m_written;
        if (entries.size() == m_written) {
            m_parts.progress.set(100);
            m_parts.progress.set(0);
            m_pinged = true; // the statuses still to ask end the run
            return;
        }
    }
}

void PingAllRun::fail()
{
    ask(true);
    end();
    if (!m_parts.quiet)
        m_parts.boxes.message({QStringLiteral("an error occurred while pinging the servers, please try again."),
                               QStringLiteral("error"), BoxIcon::Error});
}

void PingAllRun::end()
{
    if (m_ended)
        return; // a failing run ends while it asks its last statuses
    m_ended = true;
    m_pacer.stop();
    deleteLater();
}
