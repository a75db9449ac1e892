#pragma once

#include "net/serverprobe.h"

#include <QObject>
#include <QSet>
#include <QString>

class ServerListModel;

// Whether a server is in the list: its keys, gathered again at the first
// question after the list changes.
class ListedServers : public QObject
{
public:
    ListedServers(const ServerListModel &servers, QObject *parent);

    bool contains(const Server &server) const;

private:
    const ServerListModel &m_servers;
    mutable QSet<QString> m_keys; // Server::key() of each entry
    mutable bool m_stale = true;
};
