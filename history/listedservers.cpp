/*
 * Membership is answered from a set of servers that the model's signals only empty and mark stale;
 * the next question fills it again, so a run of changes costs one rebuild.
 */
#include "history/listedservers.h"

#include "run/entryserver.h"
#include "run/serverlistmodel.h"

ListedServers::ListedServers(const ServerListModel &servers, QObject *parent)
    : QObject(parent), m_servers(servers)
{
    const auto stale = [this] {
        m_stale = true;
        m_listed.clear();
    };
    connect(&servers, &ServerListModel::rowsInserted, this, stale);
    connect(&servers, &ServerListModel::rowsRemoved, this, stale);
    connect(&servers, &ServerListModel::modelReset, this, stale);
}

bool ListedServers::contains(const Server &server) const
{
    // Clears the mark while reading it, so later questions go straight to the set.
    if (std::exchange(m_stale, false)) {
        m_listed.reserve(m_servers.rowCount());
        for (const ServerEntry &entry : m_servers.entries())
            m_listed.insert(serverOf(entry));
    }
    return m_listed.contains(server);
}
