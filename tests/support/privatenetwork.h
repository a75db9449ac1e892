#pragma once

#include <QString>
#include <QStringList>

// A network namespace of this process's own, so that echo tests can use test
// addresses without a packet ever leaving the machine. Only loopback exists
// in it; the given addresses are added to it.
struct PrivateNetwork {
    bool ready = false;
    QString whyNot;
};

// Moves the process into new namespaces of the given kinds (CLONE_NEWNET,
// CLONE_NEWNS...), inside a new user namespace when not root; "" when done,
// else why not. Call it first in main, before any thread starts.
QString enterNamespaces(int kinds);

// Moves the process into a new network namespace (inside a new user namespace
// when not root), with any more kinds of namespace given (CLONE_NEWNS). Call
// it first in main, before any thread starts.
PrivateNetwork enterPrivateNetwork(const QStringList &addresses, int moreKinds = 0);

// Writes a sysctl of the current network namespace, such as
// "net/ipv4/icmp_echo_ignore_all".
bool setNetworkSysctl(const char *name, const char *value);

// Makes every address of a range ("198.18.0.0/15") this namespace's own, on
// loopback, through iproute2: for benchmarks with more test addresses than
// are worth adding one by one. Call it before any thread starts.
bool addLocalRange(const QString &range);

// Makes a network ("198.51.100.1/24", this namespace's address in it) reachable
// through a veth pair whose far end has no address, through iproute2: packets to
// its other hosts leave as through a network card and are lost, never seen by
// this namespace's raw sockets, and nothing answers before the neighbour
// look-up fails, seconds later.
bool addSilentNetwork(const QString &network);
