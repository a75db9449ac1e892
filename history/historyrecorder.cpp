/*
 * Echoes and status answers are folded into one point for each listed server, and the finished
 * round goes to m_write as a whole. Both kinds of answer pass through placeOf, which finds or
 * begins the server's point and, for a round's first point, starts the timers; flushWhenQuiet
 * later decides whether the round is over. A point, its echo flag and its index in m_places share
 * one position, so the three are filled and cleared together.
 */
#include "history/historyrecorder.h"

#include "games/gameprofile.h"

#include <utility>

HistoryRecorder::HistoryRecorder(Listed listed, Write write, Clock now, QObject *parent)
    : QObject(parent), m_listed(std::move(listed)), m_write(std::move(write)), m_now(std::move(now))
{
    m_quiet.setSingleShot(true);
    connect(&m_quiet, &QTimer::timeout, this, &HistoryRecorder::flushWhenQuiet);
}

// The server's place in this round, a point begun there where it has none.
qsizetype HistoryRecorder::placeOf(const Server &server)
{
    // Asked before m_sinceHeard restarts, so that servers outside the list do not hold a round
    // open.
    if (!m_listed(server))
        return -1;
    m_sinceHeard.start();
    if (const auto place = m_places.constFind(server); place != m_places.cend())
        return *place;
    if (m_round.isEmpty()) {
        m_sinceFirst.start();
        m_quiet.start(kQuiet);
        m_roundTime = m_now().toSecsSinceEpoch();
    }
    HistoryPoint point;
    point.server = server;
    point.time = m_roundTime;
    m_round.append(std::move(point));
    m_echoed.append(false);
    m_places.insert(server, m_round.size() - 1);
    return m_round.size() - 1;
}

void HistoryRecorder::heardEcho(const Server &server, const Measurement &measurement)
{
    if (!measurement.unasked.isEmpty())
        return; // nothing was sent
    // Goes first, so that the echo's round trip below replaces the ping taken from the status.
    if (measurement.status)
        heardStatus(server, *measurement.status); // the query stood in for the echo
    const qsizetype place = placeOf(server);
    if (place < 0 || std::exchange(m_echoed[place], true))
        return;
    m_round[place].ping = measurement.roundTripTime();
}

void HistoryRecorder::heardStatus(const Server &server, const QueryResult &result)
{
    const GameProfile *profile = profileOfTag(server.game);
    if (!result.unasked.isEmpty() || !profile)
        return;
    // Taken before the check for an answer, so that a silent server still gets its empty point.
    const qsizetype place = placeOf(server);
    if (place < 0 || !result.answered || m_round.at(place).humans)
        return;
    HistoryPoint &point = m_round[place];
    if (!m_echoed.at(place))
        point.ping = result.roundTripTime;
    point.humans = result.status.humans(profile->game);
    point.bots = result.status.bots(profile->game);
    point.map = result.status.map();
}

void HistoryRecorder::flushWhenQuiet()
{
    const auto quietFor = std::chrono::milliseconds(m_sinceHeard.elapsed());
    // Answers do not restart the timer: if the last came 400 ms ago, it is set for the remaining
    // 1100 ms.
    if (quietFor < kQuiet && m_sinceFirst.elapsed() < m_longestRound.count())
        return m_quiet.start(kQuiet - quietFor);
    flush();
}

void HistoryRecorder::flush()
{
    m_quiet.stop();
    if (m_round.isEmpty())
        return;
    m_places.clear();
    m_echoed.clear();
    m_write(std::exchange(m_round, {}));
}
