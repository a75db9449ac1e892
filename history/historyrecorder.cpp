#include "history/historyrecorder.h"

#include "games/gameprofile.h"

#include <utility>

HistoryRecorder::HistoryRecorder(Listed listed, Write write, Clock now, QObject *parent)
    : QObject(parent), m_listed(std::move(listed)), m_write(std::move(write)), m_now(std::move(now))
{
    m_quiet.setSingleShot(true);
    connect(&m_quiet, &QTimer::timeout, this, &HistoryRecorder::flushWhenQuiet);
}

// The server's point of this round, begun where it has none; nothing for a
// server that is not in the list.
HistoryRecorder::Gathered *HistoryRecorder::gatheredOf(const Server &server)
{
    if (!m_listed(server))
        return nullptr;
    m_sinceHeard.start();
    const QString key = server.key();
    if (auto gathered = m_gathered.find(key); gathered != m_gathered.end())
        return &*gathered;
    if (m_gathered.isEmpty()) {
        m_sinceFirst.start();
        m_quiet.start(kQuiet);
    }
    Gathered &gathered = m_gathered[key];
    gathered.point.server = server;
    gathered.point.time = m_now().toSecsSinceEpoch();
    return &gathered;
}

void HistoryRecorder::heardEcho(const Server &server, const Measurement &measurement)
{
    if (!measurement.unasked.isEmpty())
        return; // nothing was sent
    if (measurement.status)
        heardStatus(server, *measurement.status); // the query stood in for the echo
    Gathered *gathered = gatheredOf(server);
    if (!gathered || std::exchange(gathered->echoed, true))
        return;
    gathered->point.ping = measurement.roundTripTime();
}

void HistoryRecorder::heardStatus(const Server &server, const QueryResult &result)
{
    const GameProfile *profile = profileOfTag(server.game);
    if (!result.unasked.isEmpty() || !profile)
        return;
    Gathered *gathered = gatheredOf(server);
    if (!gathered || !result.answered || gathered->point.humans)
        return;
    HistoryPoint *point = &gathered->point;
    if (!gathered->echoed)
        point->ping = result.roundTripTime;
    point->humans = result.status.humans(profile->game);
    point->bots = result.status.bots(profile->game);
    point->map = result.status.map();
}

void HistoryRecorder::flushWhenQuiet()
{
    const auto quietFor = std::chrono::milliseconds(m_sinceHeard.elapsed());
    if (quietFor < kQuiet && m_sinceFirst.elapsed() < m_longestRound.count())
        return m_quiet.start(kQuiet - quietFor);
    flush();
}

void HistoryRecorder::flush()
{
    m_quiet.stop();
    if (m_gathered.isEmpty())
        return;
    HistoryPoints round;
    round.reserve(m_gathered.size());
    for (const Gathered &gathered : std::as_const(m_gathered))
        round.append(gathered.point);
    m_gathered.clear();
    m_write(std::move(round));
}
