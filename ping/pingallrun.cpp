#include "ping/pingallrun.h"

#include "app/mainwindow.h"
#include "app/pacing.h"
#include "list/serverlistmodel.h"
#include "ping/pingtext.h"
#include "ping/rowmeasurement.h"

#include <QPointer>

PingAllRun::PingAllRun(Main &main, ServerProbe &probe) : QObject(&main), m_main(main), m_probe(probe)
{
    m_pacer.setInterval(kPacingTick);
    connect(&m_pacer, &QTimer::timeout, this, &PingAllRun::step);
}

void PingAllRun::start()
{
    step();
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
        send();
        write();
    } while (m_again && !m_ended);
    m_stepping = false;
    if (!m_ended && moreToSend())
        m_pacer.start();
    else
        m_pacer.stop();
}

bool PingAllRun::moreToSend() const
{
    const bool blocked = !m_echoes.isEmpty() && m_echoes.last().rejected;
    return !blocked && m_echoes.size() < m_main.servers()->rowCount();
}

void PingAllRun::send()
{
    for (int sent = 0; !m_ended && moreToSend() && m_inFlight < kInFlight && sent < kSendsPerTick; ++sent) {
        const int row = int(m_echoes.size());
        m_echoes.append({m_main.servers()->entries().at(row).address, {}, false, std::nullopt});
        const QPointer<PingAllRun> run(this);
        const std::optional<RowMeasurement> started =
            measureRow(m_probe, *m_main.servers(), row,
                       [run, row](const RowMeasurement &measuring, const Measurement &measured) {
                           if (run)
                               run->answered(row, measuring.number, measured);
                       });
        if (!run)
            return;
        if (started) {
            m_echoes[row].measurement = started->number;
            ++m_inFlight;
        } else {
            m_echoes[row].rejected = true; // a run of one server after the other stops here
        }
    }
}

void PingAllRun::answered(int row, quint64 measurement, const Measurement &measured)
{
    --m_inFlight;
    // An echo for a place that has since been pinged anew no longer counts.
    if (!m_ended && row < m_echoes.size() && m_echoes[row].measurement == measurement)
        m_echoes[row].measured = measured;
    if (!m_ended)
        step();
}

void PingAllRun::write()
{
    while (!m_ended && m_written < m_echoes.size()) {
        if (m_main.isClosing())
            return end(); // the window closed: touch nothing more
        const Echo &echo = m_echoes[m_written];
        if (!echo.rejected && !echo.measured)
            return; // its answer is still to come
        const QList<ServerEntry> &entries = m_main.servers()->entries();
        if (m_written >= entries.size())
            return fail(); // the run's place no longer exists
        if (entries.at(m_written).address != echo.address) {
            // Another server stands in this place now: ping it, and those after it, anew.
            m_echoes.resize(m_written);
            m_again = true;
            return;
        }
        if (echo.rejected)
            return fail();
        m_main.servers()->writeMeasuredPing(m_main.servers()->followRow(m_written),
                                            roundTripText(echo.measured->roundTripTime()), echo.measurement);
        ++m_written;
        if (entries.size() == m_written) {
            m_main.setProgress(100);
            m_main.setProgress(0);
            return end();
        }
    }
}

void PingAllRun::fail()
{
    end();
    m_main.message({QStringLiteral("an error occurred while pinging the servers, please try again."),
                    QStringLiteral("error"), BoxIcon::Error});
}

void PingAllRun::end()
{
    m_ended = true;
    m_pacer.stop();
    deleteLater();
}
