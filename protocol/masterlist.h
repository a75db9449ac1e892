#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QUrl>

#include <optional>

// The games' master servers, which list the game servers that announced
// themselves to them. Widget-free: the requests, the readers of the replies,
// and the list that a search collects.

// A game server as a master lists it: its IPv4 address (network order, as
// the reply carries it) and port.
struct ListedServer {
    quint32 address = 0;
    quint16 port = 0;

    friend bool operator==(const ListedServer &, const ListedServer &) = default;
};
size_t qHash(const ListedServer &server, size_t seed = 0);

// The dotted text of a listed server's address.
QString dottedAddress(const ListedServer &server);

// What one search said: the servers it found, each once, and whether its
// source answered at all.
struct FoundServers {
    bool answered = false;
    QList<ListedServer> servers;
    bool fromLoopback = false; // the source was asked on loopback: its loopback entries count
    QString unasked;           // why the source was not asked: "host name not found: ..."
};

enum class Game;

// A master server's address as the user types it, "host:port" or "host" (the
// game's master port); nothing for an empty host or a port that is no number
// from 1 to 65535.
struct MasterAddress {
    QString host;
    quint16 port = 0;
};
std::optional<MasterAddress> parseMasterAddress(const QString &text, Game game);
// The URL of an HTTP list as the player writes one: http:// or https:// with a
// host and no user; nothing for every other text.
std::optional<QUrl> httpListUrl(const QString &text);

// The Quake 3 protocol numbers asked for: Quake III Arena 1.32 and ioquake3
// (68), and OpenArena (71).
inline constexpr int kQuake3Protocols[] = {68, 71};

// "\xff\xff\xff\xffgetservers <protocol> empty full": every server, the empty and full ones too.
QByteArray quake3MasterRequest(int protocol);
// "query\n\0", without the connectionless prefix.
QByteArray quake2MasterRequest();

// Limits that keep a hostile master small: a longer datagram is cut; a
// search keeps at most this many servers.
constexpr qsizetype kLargestMasterReply = 64 * 1024;
constexpr qsizetype kMostListedServers = 65536;

// One datagram of a Quake 3 master's answer: its servers, and whether it
// ends with the end mark ("\EOT\0\0\0", or a bare "\EOT" at its very end).
// A mark does not say that the answer is complete: older masters end every
// datagram with one. Bytes between the header and the first backslash are
// passed over, as the games' own browsers do. Nothing when it is no
// getserversResponse. Entries with address or port 0 are dropped; a
// malformed entry ends the datagram.
struct MasterReply {
    QList<ListedServer> servers;
    bool marked = false;
};
std::optional<MasterReply> parseQuake3MasterReply(QByteArrayView datagram);

// A Quake 2 master's answer, one datagram of 6-byte entries; nothing when it
// is no "servers" reply.
std::optional<QList<ListedServer>> parseQuake2MasterReply(QByteArrayView datagram);

// An HTTP list of servers, as q2servers serves one: a body of 6-byte entries
// alone, each 4 address bytes and the port, in network order. Nothing for a
// body over kLargestHttpList, or one that is no whole number of entries.
constexpr qsizetype kLargestHttpList = 1024 * 1024;
std::optional<QList<ListedServer>> parseHttpServerList(QByteArrayView body);

// The servers one search found, each once, in the order found, at most kMostListedServers.
class ServerListing
{
public:
    // Adds the servers not listed yet; false once the listing is full.
    bool add(const QList<ListedServer> &servers);
    const QList<ListedServer> &servers() const { return m_servers; }

private:
    QList<ListedServer> m_servers;
    QSet<ListedServer> m_seen;
};

// Which of the servers a search found are asked: an entry that no server can
// have (isListableAddress) is refused, and so is every port of one address
// after its first kMostPortsOfOneAddress, all sources of the search together.
// Server farms run tens of ports on an address, never thousands; a list
// naming more would have vexto flood that host.
class AskableServers
{
public:
    static constexpr int kMostPortsOfOneAddress = 64;

    // Loopback entries count only where the list itself came from loopback.
    explicit AskableServers(bool loopbackAllowed);

    // Whether to ask a server, each given once.
    bool admit(const ListedServer &server);
    // For the next list's entries, of several lists searched together.
    void setLoopbackAllowed(bool allowed) { m_loopbackAllowed = allowed; }
    int refused() const { return m_refused; }

private:
    bool m_loopbackAllowed;
    QHash<quint32, int> m_portsOf; // the ports admitted of each address
    int m_refused = 0;
};
