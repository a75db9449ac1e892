#pragma once

#include "support/udpgameresponder.h"

#include <QString>
#include <QStringList>

#include <memory>

// A thousand game servers of our own for the status query's benchmarks, on
// 198.18.0.0/16 in a private network namespace: a third silent, the rest
// answering after 5 to 150 ms.
constexpr int kGameServers = 1000;
constexpr int kAnsweringGameServers = 666;
constexpr quint16 kGameServerPort = 27960;

QString gameServerAddress(int i);
// Each server's delay in ms by address (network order); -1 for a silent one.
QHash<quint32, int> gameServerDelays();

// Enters a private network namespace holding the servers' addresses and the
// others given, and starts the servers; nothing, having said why, where no
// namespace can be made. Call it first in main, before any thread starts.
std::unique_ptr<UdpGameResponder> startGameServers(const QStringList &otherAddresses = {});
