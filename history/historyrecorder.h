#pragma once

#include "history/historypoint.h"
#include "net/serverprobe.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

// Gathers what the probe hears of the list's servers, whichever feature
// asked, into one point a server: the echo's ping, or the status query's
// where no echo was heard, and who plays on which map, at the time the
// round's first answer came. A round's answers come close together: what is
// gathered is written as one round once nothing more is heard for a status
// query's deadline and a half, or after a minute.
class HistoryRecorder : public QObject
{
    Q_OBJECT
public:
    using Listed = std::function<bool(const Server &server)>;
    using Write = std::function<void(HistoryPoints round)>;
    using Clock = std::function<QDateTime()>;
    static constexpr std::chrono::milliseconds kQuiet{1500};
    static constexpr std::chrono::milliseconds kLongestRound{60'000};

    HistoryRecorder(Listed listed, Write write, Clock now, QObject *parent = nullptr);

    void heardEcho(const Server &server, const Measurement &measurement);
    void heardStatus(const Server &server, const QueryResult &result);
    // Writes what is gathered now (at the exit).
    void flush();
    // A round is written after this at the latest, answers still coming or not.
    void setLongestRound(std::chrono::milliseconds longest) { m_longestRound = longest; }

private:
    // The server's place in the round, -1 for one not in the list.
    qsizetype placeOf(const Server &server);
    void flushWhenQuiet();

    Listed m_listed;
    Write m_write;
    Clock m_now;
    // The round as it is handed over, so that the hand-over copies nothing.
    HistoryPoints m_round;
    QList<bool> m_echoed;             // by place: the point's ping is the echo's
    QHash<Server, qsizetype> m_places;
    qint64 m_roundTime = 0; // when the round's first answer came: every point's time
    QElapsedTimer m_sinceHeard;
    QElapsedTimer m_sinceFirst;
    QTimer m_quiet; // runs only while points are gathered
    std::chrono::milliseconds m_longestRound = kLongestRound;
};
