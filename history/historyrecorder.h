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
// where no echo was heard, and who plays on which map. A round's answers come
// close together: what is gathered is written as one round once nothing more
// is heard for a status query's deadline and a half, or after a minute.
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
    struct Gathered {
        HistoryPoint point;
        bool echoed = false; // its ping is the echo's
    };
    Gathered *gatheredOf(const Server &server);
    void flushWhenQuiet();

    Listed m_listed;
    Write m_write;
    Clock m_now;
    QHash<QString, Gathered> m_gathered; // by Server::key()
    QElapsedTimer m_sinceHeard;
    QElapsedTimer m_sinceFirst;
    QTimer m_quiet; // runs only while points are gathered
    std::chrono::milliseconds m_longestRound = kLongestRound;
};
