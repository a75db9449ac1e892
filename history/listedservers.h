#pragma once

#include "net/serverprobe.h"

#include <QObject>
#include <QSet>

class ServerListModel;

// Whether a server is in the list: its servers, gathered again at the first
// question after the list changes.
class ListedServers : public QObject
{
public:
    ListedServers(const ServerListModel &servers, QObject *parent);

    bool contains(const Server &server) const;

private:
    const ServerListModel &m_servers;
    mutable QSet<Server> m_listed; // each entry's server
    mutable bool m_stale = true;
};
