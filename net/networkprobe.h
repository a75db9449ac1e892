#pragma once

#include "echo/asyncechoengine.h"
#include "echo/echoengine.h"
#include "net/httplists.h"
#include "net/nameresolver.h"
#include "net/serverprobe.h"

#include <QObject>

#include <memory>

// The probe on the real network: the ICMP echo engines, the games' status
// query and the name resolver, each made as it is first needed, and one
// search of its own for each search for servers.
class NetworkProbe final : public ServerProbe
{
public:
    // httpPlugin: the path of the plugin that fetches HTTP lists (httpPluginBesideProgram()).
    explicit NetworkProbe(QString httpPlugin);

    QStringList knownMasters(Game game) const override;
    void lookUp(const QString &name, LookedUp done) override;
    void tellUserWith(Warning warning) override;

protected:
    bool startEcho(const QString &address, std::function<void(const EchoReply &)> done) override;
    bool queryStatus(const Server &server, Answered done) override;
    bool queryInfo(const Server &server, Answered done) override;
    bool searchMaster(const QString &address, quint16 port, Game game, Found done) override;
    bool searchLan(Game game, Found done) override;
    bool fetchList(const QUrl &url, const QString &address, Found done) override;

private:
    StatusQuery &statusQuery();

    Warning m_warning;
    EchoEngine m_echo;
    AsyncEchoEngine m_asyncEcho{m_echo};
    std::unique_ptr<StatusQuery> m_query; // made at the first query: most runs never ask
    std::unique_ptr<NameResolver> m_names; // made at the first name
    HttpLists m_lists;
    QObject m_searches; // the searches for servers still out end with the probe
};

// Where the installed program keeps the plugin that fetches HTTP lists: beside itself.
QString httpPluginBesideProgram();
