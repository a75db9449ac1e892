#pragma once

#include <QList>
#include <QString>

#include <optional>

// Which IPv4 addresses a game server can have. vexto sends a server's
// questions to one host only: never to "this network" (0.0.0.0/8), a
// multicast group (224.0.0.0/4), the reserved block (240.0.0.0/4, the
// limited broadcast 255.255.255.255 among them), or the broadcast address of
// one of this machine's networks. Loopback and private addresses are servers
// like any other. Addresses are in network order.

// The broadcast addresses of this machine's IPv4 networks, of the interfaces
// that are up, read afresh at most once a second.
QList<quint32> interfaceBroadcasts();

// The address as dotted text, "10.0.0.5".
QString dottedText(quint32 address);

// Whether the address is this machine's loopback (127.0.0.0/8).
bool isLoopbackAddress(quint32 address);

// Whether questions may go to the address.
bool canBeServerAddress(quint32 address);

// Whether a master's (or any outside list's) entry may be asked: a server
// address, neither link-local (169.254.0.0/16) nor loopback, unless the list
// itself came from loopback.
bool isListableAddress(quint32 address, bool loopbackAllowed);

// What the user is told when a dotted address (as the echo and the status
// query read it) can be no server's: "not a server address: <named> is
// <address>", or "not a server address: <address>" where the user typed the
// address itself. Nothing when it may be asked, or is no address at all.
std::optional<QString> notAServerText(const QString &named, const QString &address);
