/*
 * Carries the probe's questions out on the real network, handing each to the engine, query,
 * resolver or search that knows how to ask it. The status query and the resolver are made at their
 * first use and then kept, while a search for servers gets an object of its own that goes once it
 * has answered.
 */
#include "net/networkprobe.h"

#include "base/addresstolong.h"
#include "base/serveraddress.h"
#include "protocol/lansearch.h"
#include "protocol/mastersearch.h"

#include <QCoreApplication>
#include <QtEndian>

#include <netinet/in.h>

#include <cstring>

NetworkProbe::NetworkProbe(QString httpPlugin)
    : m_echo([this](const QString &text) {
          // Read when the warning comes, not when the engine is made, so tellUserWith may set the
          // receiver after construction; with none set the text is dropped.
          if (m_warning)
              m_warning(text);
      }),
      m_lists(std::move(httpPlugin))
{
}

QString httpPluginBesideProgram()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/vexto-http.so");
}

// The user may type any other master.
QStringList NetworkProbe::knownMasters(Game game) const
{
    return gameProfile(game).knownMasters;
}

void NetworkProbe::lookUp(const QString &name, LookedUp done)
{
    if (!m_names)
        m_names = std::make_unique<NameResolver>();
    m_names->lookUp(name, std::move(done));
}

StatusQuery &NetworkProbe::statusQuery()
{
    if (!m_query)
        m_query = std::make_unique<StatusQuery>();
    return *m_query;
}

bool NetworkProbe::queryStatus(const Server &server, Answered done)
{
    return statusQuery().query(server.address, server.port, server.game, std::move(done));
}

bool NetworkProbe::queryInfo(const Server &server, Answered done)
{
    return statusQuery().queryInfo(server.address, server.port, server.game, std::move(done));
}

void NetworkProbe::tellUserWith(Warning warning)
{
    m_warning = std::move(warning);
}

bool NetworkProbe::startEcho(const QString &address, std::function<void(const EchoReply &)> done)
{
    // The engine copies this record and fills the outcome into the copy, so what an outcome leaves
    // alone reads as zero.
    EchoReply cleared;
    std::memset(&cleared, 0, sizeof cleared);
    return m_asyncEcho.ping(address, cleared, std::move(done));
}

namespace {

// A search lives until it has answered.
template<typename Search>
auto answeredOnce(Search *search, ServerProbe::Found done)
{
    return [search, done = std::move(done)](const FoundServers &found) {
        // Not a plain delete, because the search may still be running the code that made this
        // call.
        search->deleteLater();
        done(found);
    };
}

// Where a broadcast reaches this network's servers: the broadcast address of
// every IPv4 network of an interface that is up, and this machine itself;
// in host order.
QList<quint32> lanAddresses()
{
    QList<quint32> addresses{INADDR_LOOPBACK};
    // The broadcasts come in network byte order, while INADDR_LOOPBACK is in host order already.
    for (const quint32 broadcast : interfaceBroadcasts())
        addresses.append(qFromBigEndian(broadcast));
    return addresses;
}

} // namespace

bool NetworkProbe::searchMaster(const QString &address, quint16 port, Game game, Found done)
{
    auto *search = new MasterSearch(&m_searches);
    if (search->search(address, port, game, answeredOnce(search, std::move(done))))
        return true;
    // A refused search never answers, so answeredOnce will not free it.
    delete search;
    return false;
}

bool NetworkProbe::searchLan(Game game, Found done)
{
    auto *search = new LanSearch(&m_searches);
    if (search->search(lanAddresses(), game, answeredOnce(search, std::move(done))))
        return true;
    delete search;
    return false;
}

bool NetworkProbe::fetchList(const QUrl &url, const QString &address, Found done)
{
    const std::optional<qint32> host = AddressToLong(address);
    if (!host)
        return false;
    // Judged by the address the host was looked up to, so a name that leads to this machine counts
    // as loopback too.
    m_lists.fetch(url, isLoopbackAddress(quint32(*host)), std::move(done));
    return true;
}
