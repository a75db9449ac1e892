#pragma once

#include "support/udpgameresponder.h"

#include <QString>
#include <QStringList>
#include <QThread>

#include <memory>

// A thousand game servers of our own for the status query's benchmarks (or
// as many as asked), on 198.18.0.0/16 in a private network namespace: a
// third silent, the rest answering after 5 to 150 ms (or all of them
// answering, where asked).
constexpr int kGameServers = 1000; // the state lines of bench_find and bench_idle write it "1,000"
constexpr int kAnsweringGameServers = 666;
constexpr quint16 kGameServerPort = 27960;

QString gameServerAddress(int i);
// Each server's delay in ms by address (network order); -1 for a silent one.
QHash<quint32, int> gameServerDelays(bool allAnswer = false, int count = kGameServers);

// Enters a private network namespace holding the servers' addresses and the
// others given, and starts the servers; nothing, having said why, where no
// namespace can be made. Call it first in main, before any thread starts.
std::unique_ptr<UdpGameResponder> startGameServers(const QStringList &otherAddresses = {}, bool allAnswer = false,
                                                   int count = kGameServers);

// Master servers of our own listing the game servers, answering on a thread
// of their own, as masters elsewhere would; they end with it. Make it after
// the application.
class MasterThread
{
public:
    MasterThread();
    ~MasterThread();
    // A master at the address and port listing the first kGameServers game
    // servers at the given port, or those of the numbers given.
    void listGameServers(const QString &address, quint16 masterPort, quint16 serverPort, const QList<int> &numbers = {});

private:
    QThread m_thread;
};
