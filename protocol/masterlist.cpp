/*
 * Builds the questions for master servers, reads their replies into lists of servers, and holds
 * the limits on what a search keeps. The readers share entryAt and isListable, so an entry means
 * the same in a Quake 3, Quake 2 or HTTP list. A reader returns nothing for data of the wrong
 * form, but an empty list for a valid reply that names no server. ServerListing then drops
 * duplicates, and AskableServers decides which servers may be asked.
 */
#include "protocol/masterlist.h"

#include "games/gameprofile.h"

#include "base/serveraddress.h"
#include "protocol/serverstatus.h"

#include <QString>
#include <QtEndian>

#include <cstring>

namespace {

// The headers below are built from this constant, so it must stay above them: constants in one
// file are initialised in the order they are written.
const QByteArray kPrefix("\xff\xff\xff\xff", 4);
const QByteArray kQuake3Header = kPrefix + "getserversResponse";
const QByteArray kQuake2Header = kPrefix + "servers ";
// The length is given because the text holds zero bytes; without it the constant would stop after
// "\EOT".
const QByteArray kEndOfList("\\EOT\0\0\0", 7);
const QByteArray kBareEndOfList("\\EOT");
constexpr qsizetype kEntry = 6; // 4 address bytes and 2 port bytes, in network order

ListedServer entryAt(QByteArrayView bytes)
{
    ListedServer server;
    // The address bytes are copied as they stand and remain in network order, while the port is
    // turned to host order: bytes 0x6D 0x38 become 27960.
    std::memcpy(&server.address, bytes.data(), 4);
    server.port = qFromBigEndian<quint16>(bytes.data() + 4);
    return server;
}

bool isListable(const ListedServer &server)
{
    return server.address != 0 && server.port != 0;
}

QByteArrayView bounded(QByteArrayView datagram)
{
    return datagram.first(qMin(datagram.size(), kLargestMasterReply));
}

} // namespace

size_t qHash(const ListedServer &server, size_t seed)
{
    // Address and port fill 48 separate bits, so different servers give different numbers before
    // the seed is mixed in.
    return ::qHash((quint64(server.address) << 16) | server.port, seed);
}

QString dottedAddress(const ListedServer &server)
{
    return dottedText(server.address);
}

std::optional<MasterAddress> parseMasterAddress(const QString &text, Game game)
{
    const QString trimmed = text.trimmed();
    // The last colon divides host from port. "host:" is refused, because the empty text after the
    // colon is no number.
    const qsizetype colon = trimmed.lastIndexOf(u':');
    MasterAddress master{colon < 0 ? trimmed : trimmed.left(colon), gameProfile(game).masterPort};
    if (colon >= 0) {
        bool isNumber = false;
        const uint port = trimmed.sliced(colon + 1).toUInt(&isNumber);
        // The range is tested before the cast to 16 bits, which would turn 70000 into 4464.
        if (!isNumber || port == 0 || port > 65535)
            return std::nullopt;
        master.port = quint16(port);
    }
    if (master.host.isEmpty() || master.host.contains(u' '))
        return std::nullopt;
    return master;
}

QByteArray quake3MasterRequest(int protocol)
{
    return kPrefix + "getservers " + QByteArray::number(protocol) + " empty full";
}

QByteArray quake2MasterRequest()
{
    return QByteArray("query\n\0", 7);
}

std::optional<MasterReply> parseQuake3MasterReply(QByteArrayView datagram)
{
    datagram = bounded(datagram);
    if (!datagram.startsWith(kQuake3Header))
        return std::nullopt;
    MasterReply reply;
    QByteArrayView rest = datagram.sliced(kQuake3Header.size());
    const qsizetype firstEntry = rest.indexOf('\\');
    rest = firstEntry < 0 ? QByteArrayView() : rest.sliced(firstEntry);
    while (!rest.isEmpty()) {
        // The marks are tested before the entry. The long mark is 7 bytes, as long as a backslash
        // and an entry, and would otherwise be dropped as a server with port 0, leaving marked
        // false. The bare mark must be all that is left, so an address starting with the bytes of
        // "EOT" is still read as an entry.
        if (rest.startsWith(kEndOfList) || rest == kBareEndOfList) {
            reply.marked = true;
            break;
        }
        if (rest.front() != '\\' || rest.size() < 1 + kEntry)
            break; // malformed: nothing after it counts
        const ListedServer server = entryAt(rest.sliced(1, kEntry));
        if (isListable(server))
            reply.servers.append(server);
        // The step is a fixed 7 bytes, not a search for the next backslash, since an address or
        // port may itself contain the byte 0x5C.
        rest = rest.sliced(1 + kEntry);
    }
    return reply;
}

namespace {

QList<ListedServer> entriesOf(QByteArrayView bytes)
{
    QList<ListedServer> servers;
    // Fewer than 6 bytes at the end are passed over: 20 bytes give three entries, and the last 2
    // are ignored.
    for (QByteArrayView rest = bytes; rest.size() >= kEntry; rest = rest.sliced(kEntry)) {
        const ListedServer server = entryAt(rest.first(kEntry));
        if (isListable(server))
            servers.append(server);
    }
    return servers;
}

} // namespace

std::optional<QList<ListedServer>> parseQuake2MasterReply(QByteArrayView datagram)
{
    datagram = bounded(datagram);
    if (!datagram.startsWith(kQuake2Header))
        return std::nullopt;
    return entriesOf(datagram.sliced(kQuake2Header.size()));
}

std::optional<QList<ListedServer>> parseHttpServerList(QByteArrayView body)
{
    // Here a partial entry refuses the whole body, so 20 bytes give nothing. An empty body passes
    // and gives an empty list.
    if (body.size() > kLargestHttpList || body.size() % kEntry != 0)
        return std::nullopt;
    return entriesOf(body);
}

std::optional<QUrl> httpListUrl(const QString &text)
{
    if (!text.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        && !text.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return std::nullopt;
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return std::nullopt;
    return url;
}

bool ServerListing::add(const QList<ListedServer> &servers)
{
    for (const ListedServer &server : servers) {
        if (m_servers.size() >= kMostListedServers)
            return false;
        if (!m_seen.contains(server)) {
            m_seen.insert(server);
            m_servers.append(server);
        }
    }
    // The server that fills the listing is kept, yet the result is already false, so the caller
    // can stop without waiting for one too many.
    return m_servers.size() < kMostListedServers;
}

AskableServers::AskableServers(bool loopbackAllowed) : m_loopbackAllowed(loopbackAllowed)
{
}

bool AskableServers::admit(const ListedServer &server)
{
    if (isListableAddress(server.address, m_loopbackAllowed)) {
        // A new address starts at 0 ports. The 64th port is admitted and the 65th refused; a
        // server given twice would use up two of the places.
        int &ports = m_portsOf[server.address];
        if (ports < kMostPortsOfOneAddress) {
            ++ports;
            return true;
        }
    }
    ++m_refused;
    return false;
}
