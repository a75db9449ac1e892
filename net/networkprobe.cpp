#include "net/networkprobe.h"

#include <cstring>

NetworkProbe::NetworkProbe()
    : m_echo([this](const QString &text) {
          if (m_warning)
              m_warning(text);
      })
{
}

void NetworkProbe::lookUp(const QString &name, LookedUp done)
{
    if (!m_names)
        m_names = std::make_unique<NameResolver>();
    m_names->lookUp(name, std::move(done));
}

bool NetworkProbe::queryStatus(const Server &server, Answered done)
{
    if (!m_query)
        m_query = std::make_unique<StatusQuery>();
    return m_query->query(server.address, server.port, server.game, std::move(done));
}

std::optional<qint32> NetworkProbe::echoNow(const QString &address, EchoReply &reply)
{
    return m_echo.PingAddress(address, reply);
}

void NetworkProbe::tellUserWith(Warning warning)
{
    m_warning = std::move(warning);
}

bool NetworkProbe::startEcho(const QString &address, std::function<void(const EchoReply &)> done)
{
    EchoReply cleared;
    std::memset(&cleared, 0, sizeof cleared);
    return m_asyncEcho.ping(address, cleared, std::move(done));
}
