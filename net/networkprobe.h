#pragma once

#include "net/nameresolver.h"
#include "net/serverprobe.h"
#include "ping/asyncechoengine.h"
#include "ping/echoengine.h"

#include <memory>

// The probe on the real network: the ICMP echo engines and the games' status
// query, each made as it is first needed.
class NetworkProbe final : public ServerProbe
{
public:
    NetworkProbe();

    void lookUp(const QString &name, LookedUp done) override;
    std::optional<qint32> echoNow(const QString &address, EchoReply &reply) override;
    void tellUserWith(Warning warning) override;

protected:
    bool startEcho(const QString &address, std::function<void(const EchoReply &)> done) override;
    bool queryStatus(const Server &server, Answered done) override;

private:
    Warning m_warning;
    EchoEngine m_echo;
    AsyncEchoEngine m_asyncEcho{m_echo};
    std::unique_ptr<StatusQuery> m_query; // made at the first query: most runs never ask
    std::unique_ptr<NameResolver> m_names; // made at the first name
};
