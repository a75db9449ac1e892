/*
 * Derives the benchmark game servers from an index: it gives the address and the delay, so the
 * responder and the masters' lists agree without a shared table. The namespace is entered before
 * the responder is made, since the addresses exist only inside it. Masters are filled on the
 * calling thread, then served by the event loop of another.
 */
#include "gameservers.h"

#include "base/addresstolong.h"
#include "support/privatenetwork.h"
#include "support/testmaster.h"

#include <iostream>

QString gameServerAddress(int i)
{
    return QStringLiteral("198.18.%1.%2").arg(i / 250).arg(1 + i % 250);
}

QHash<quint32, int> gameServerDelays(bool allAnswer, int count)
{
    QHash<quint32, int> delays;
    for (int i = 0; i < count; ++i) {
        // Index 1 answers after 5 + 37 = 42 ms, index 4 after 5 + 148 % 146 = 7 ms.
        delays.insert(quint32(*AddressToLong(gameServerAddress(i))),
                      i % 3 == 0 && !allAnswer ? -1 : 5 + (i * 37) % 146);
    }
    return delays;
}

std::unique_ptr<UdpGameResponder> startGameServers(const QStringList &otherAddresses, bool allAnswer, int count)
{
    QStringList addresses = otherAddresses;
    for (int i = 0; i < count; ++i)
        addresses.append(gameServerAddress(i));
    const PrivateNetwork network = enterPrivateNetwork(addresses);
    if (!network.ready) {
        std::cerr << "no private network namespace: " << network.whyNot.toStdString() << '\n';
        return nullptr;
    }
    return std::make_unique<UdpGameResponder>(kGameServerPort, gameServerDelays(allAnswer, count));
}

MasterThread::MasterThread()
{
    m_thread.start();
}

MasterThread::~MasterThread()
{
    m_thread.quit();
    m_thread.wait();
}

void MasterThread::listGameServers(const QString &address, quint16 masterPort, quint16 serverPort,
                                   const QList<int> &numbers)
{
    auto *master = new TestMaster(QHostAddress(address), masterPort);
    for (int i = 0; i < kGameServers && numbers.isEmpty(); ++i)
        master->servers.append(listedServer(gameServerAddress(i), serverPort));
    for (const int i : numbers)
        master->servers.append(listedServer(gameServerAddress(i), serverPort));
    master->moveToThread(&m_thread);
    QObject::connect(&m_thread, &QThread::finished, master, &QObject::deleteLater);
}
