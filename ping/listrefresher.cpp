/*
 * Starts a ping-all run over the server list at a chosen interval. restore and setMinutes both go
 * through apply, which starts or stops one repeating timer; its ticks reach round, which skips an
 * empty list or a closing window.
 */
#include "ping/listrefresher.h"

#include "ping/pingallrun.h"
#include "run/runstate.h"
#include "run/serverlistmodel.h"
#include "run/settingsfile.h"
#include "run/settingskeys.h"

const QList<int> ListRefresher::kChoices{0, 1, 5, 15};

ListRefresher::ListRefresher(const PingParts &parts, SettingsFile &settings, QObject *parent, int msPerMinute)
    : QObject(parent), m_parts(parts), m_settings(settings), m_msPerMinute(msPerMinute)
{
    m_parts.progress = Progress(nullptr);
    m_parts.quiet = true;
    connect(&m_rounds, &QTimer::timeout, this, &ListRefresher::round);
}

void ListRefresher::restore()
{
    // A missing or unreadable setting converts to 0, which is off.
    const int stored = m_settings.read(Keys::refreshEvery).toInt();
    apply(kChoices.contains(stored) ? stored : 0);
}

void ListRefresher::setMinutes(int minutes)
{
    if (!kChoices.contains(minutes))
        return;
    apply(minutes);
    m_settings.write(Keys::refreshEvery, QString::number(minutes));
}

void ListRefresher::apply(int minutes)
{
    m_minutes = minutes;
    // A QTimer with interval 0 would fire on every pass of the event loop, so 0 must stop it.
    if (minutes == 0)
        m_rounds.stop();
    else
        m_rounds.start(minutes * m_msPerMinute);
}

void ListRefresher::round()
{
    if (m_parts.run.closing || m_parts.servers.rowCount() == 0)
        return;
    (new PingAllRun(m_parts, this))->start();
    emit roundStarted();
}
