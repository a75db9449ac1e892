#pragma once

#include "base/deadlines.h"
#include "protocol/serverstatus.h"

#include <QHash>
#include <QObject>
#include <QVarLengthArray>

#include <functional>

class UdpSocket;

// The answer to one status query.
struct QueryResult {
    bool answered = false;
    qint32 roundTripTime = 0; // whole milliseconds on the steady clock, from the last send
    ServerStatus status;
    QString unasked; // why nothing was asked: "host name not found: ...", "not a server address: ..."
};

// The games' status queries over UDP, many servers at once on one socket,
// without threads and without blocking: each query is sent at once, sent
// again after 500 ms where the first packet may have been lost, and answered
// through the event loop by the server's reply, or after 1 s without one.
// Replies are matched by their sender's address and port and by the game
// whose reply they are; strangers' and late packets are ignored.
class StatusQuery : public QObject
{
    Q_OBJECT
public:
    using Done = std::function<void(const QueryResult &result)>;

    static constexpr int kDeadlineMs = 1000;
    static constexpr int kResendMs = 500;
    // The most replies, and about the most bytes of them, read in one pass of the event loop.
    static constexpr int kMostReadAtOnce = 256;
    static constexpr qsizetype kMostBytesReadAtOnce = 256 * 1024;

    explicit StatusQuery(QObject *parent = nullptr);

    // Asks the server at a dotted IPv4 address and port ("" for the game's
    // own) for its status; done gets the result later, never before this
    // returns. False, and done never called, for a tag other than "q2" and
    // "q3", or an address or port that is no number.
    bool query(const QString &address, const QString &port, const QString &gameTag, Done done);
    // The same for the game's info request (infoRequest): the answer's rules
    // are the result's status.info. False, too, for a game without one.
    bool queryInfo(const QString &address, const QString &port, const QString &gameTag, Done done);

    int pending() const { return int(m_pending.size()); }

    // What an exchange asks: the server's status, or its info (the key holds it in one bit).
    enum class Question { Status = 0, Info = 1 };

private:
    struct Pending {
        Game game;
        Question question;
        QVarLengthArray<Done, 1> waiting; // queries of the same server share one exchange; mostly there is one
        Deadlines::Clock::time_point sent;
        bool resent = false;
    };

    bool ask(const QString &address, const QString &port, const QString &gameTag, Question question, Done done);
    void readReplies();
    void resendOrGiveUp(const QList<Deadlines::Key> &keys);
    void send(quint64 key, Pending &pending, std::chrono::milliseconds wait);
    void finish(quint64 key, const QueryResult &result);

    UdpSocket *m_socket; // opened at the first query
    Deadlines *m_deadlines; // each exchange's resend, then its end
    QHash<quint64, Pending> m_pending; // by address, port, game and question
};
