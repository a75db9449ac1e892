#pragma once

#include <QHostAddress>
#include <QUdpSocket>

// A UDP port on 127.0.0.1 that nothing holds now, from a game's range; 0 for none.
inline quint16 freeUdpPort(quint16 from = 27960)
{
    for (quint16 port = from; port < from + 40; ++port) {
        QUdpSocket probe;
        if (probe.bind(QHostAddress::LocalHost, port))
            return port;
    }
    return 0;
}
