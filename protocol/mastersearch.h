#pragma once

#include "protocol/datagramsearch.h"
#include "protocol/serverstatus.h"

#include <QTimer>

// Asks one master server of a game for every server it lists, without
// blocking: a Quake 3 master once for each protocol asked, a Quake 2 master
// once. A Quake 2 master answers in one datagram. A Quake 3 answer may span
// many, and their end marks do not say which question they end: some
// masters mark only the last datagram of an answer, older ones every
// datagram. So the search reads on until it has seen a mark for each
// question and the master has then been quiet for kQuietAfterMarks; a
// master that marks nothing is read until the deadline, 2 s. Only datagrams
// from the master's address and port count.
class MasterSearch : public DatagramSearch
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kDeadline{2000};
    static constexpr std::chrono::milliseconds kQuietAfterMarks{250};

    explicit MasterSearch(QObject *parent = nullptr);

    // Asks the master at a dotted IPv4 address and port; done gets the answer
    // through the event loop, once. False, and done never called, for an
    // address that is no dotted address, or when no socket can be had.
    bool search(const QString &address, quint16 port, Game game, Done done);

private:
    void take(QByteArrayView datagram, quint32 from, quint16 fromPort) override;

    Game m_game = Game::Q3Test;
    quint32 m_master = 0; // network order
    quint16 m_port = 0;
    int m_unmarked = 0;   // questions for which no end mark has come yet
    QTimer m_quiet;       // after the marks: the master has said all once it is quiet
};
