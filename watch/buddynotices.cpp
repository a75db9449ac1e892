/*
 * Collects arrivals in m_came until a single-shot timer fires, then hands them over as one notice.
 */
#include "watch/buddynotices.h"

#include "watch/watchnotices.h"

BuddyNotices::BuddyNotices(Tell tell, QObject *parent) : QObject(parent), m_tell(std::move(tell))
{
    m_gathering.setSingleShot(true);
    m_gathering.setInterval(kGatherMs);
    connect(&m_gathering, &QTimer::timeout, this, &BuddyNotices::tellGathered);
}

void BuddyNotices::came(const ServerEntry &server, const QStringList &names)
{
    m_came.append({server, names});
    // A running timer is not restarted, so a steady stream of arrivals cannot put the notice off.
    if (!m_gathering.isActive())
        m_gathering.start();
}

void BuddyNotices::tellGathered()
{
    // Emptied before telling. The list has an entry here, as only came() starts the timer. Five
    // servers give three lines and "and on 2 more servers".
    const QList<QPair<ServerEntry, QStringList>> came = std::exchange(m_came, {});
    QStringList lines;
    for (qsizetype i = 0; i < came.size() && i < kServersNamed; ++i)
        lines.append(buddiesText(came[i].second, came[i].first));
    if (came.size() > kServersNamed)
        lines.append(QStringLiteral("and on %1 more servers").arg(came.size() - kServersNamed));
    m_tell({lines.join(u'\n'), came.size() == 1}, came.first().first);
}
