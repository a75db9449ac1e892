#pragma once

#include "echo/echoreply.h"
#include "protocol/masterlist.h"
#include "protocol/statusquery.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

// A server as the network is asked about it: the list's address, port and game tag.
struct Server {
    QString address;
    QString port;
    QString game;

    // One text per server, for questions about it to join.
    QString key() const { return address + u'\n' + port + u'\n' + game; }

    friend bool operator==(const Server &, const Server &) = default;
    friend size_t qHash(const Server &server, size_t seed = 0)
    {
        return qHashMulti(seed, server.address, server.port, server.game);
    }
};

// One measurement of a server: its ICMP echo. Where no ICMP socket can be
// opened at all (the echo fails in general: a user without the right to
// ping), the game's own status query is asked, and its round-trip time stands
// in for the echo's.
struct Measurement {
    EchoReply echo;
    std::optional<QueryResult> status; // nothing: the game is not asked (the echo stands), or has not answered yet
    QString unasked; // why nothing was sent: "host name not found: ...", "not a server address: ..."

    // Whether the ping column shows the query's time rather than the echo's.
    bool byQuery() const;
    // The time the ping column shows, 0 for a reply under a millisecond;
    // nothing for no answer.
    std::optional<qint32> roundTripTime() const;
};

// Every question vexto asks the network. Answers come through the event loop,
// never before the call returns; a question about a server that is out
// already joins it. A server's address may be a host name (hostNameOf): it is
// looked up first, and what the echo and the query are sent to is its address.
class ServerProbe
{
public:
    using Measured = std::function<void(const Measurement &measurement)>;
    using Answered = std::function<void(const QueryResult &result)>;
    using LookedUp = std::function<void(const std::optional<QString> &address)>;
    using Warning = std::function<void(const QString &text)>;
    using Found = std::function<void(const FoundServers &found)>;

    // The source that stands for this network rather than a master server.
    static const QString kLan;
    // What is said of a server whose status cannot be asked (askStatus is false).
    static const QString kUnaskable;

    virtual ~ServerProbe() = default;

    // The server's echo; done gets the measurement once the ping column's
    // text is known: after the echo, or, where no ICMP socket can be opened,
    // after the status query asked then; for a name that is not found, or an
    // address no server can have (canBeServerAddress), at once, with nothing
    // sent. False, and nothing asked, when the echo engine rejects the address.
    bool measure(const Server &server, Measured done);

    // The game's status alone; a name that is not found, or an address no
    // server can have, is no answer, with the reason in unasked. False, and
    // done never called, for a game that is not queried, or an address or
    // port it cannot ask.
    bool askStatus(const Server &server, Answered done);
    // While a server is paced (a wait for a slot watches it), its status is
    // asked at most once per kPacingMs, whichever feature asks: a question
    // within that time of the last one sent joins it, or gets its answer.
    // Game servers limit status queries per address.
    void pace(const Server &server, bool on);
    static constexpr int kPacingMs = 2000;
    // Every status answer or silence, whichever feature asked, as it comes:
    // who plays where is known from all of them.
    using Heard = std::function<void(const Server &server, const QueryResult &result)>;
    void hearStatusWith(Heard heard) { m_heard = std::move(heard); }
    // Every measurement (measure), whichever feature asked, as it is known.
    using HeardMeasurement = std::function<void(const Server &server, const Measurement &measurement)>;
    void hearMeasurementsWith(HeardMeasurement heard) { m_heardMeasurement = std::move(heard); }
    // The game's info request (infoRequest) of a server at a dotted address,
    // its rules in the result's status.info. False, and done never called,
    // for a name, an address no server can have, or a game without one.
    bool askInfo(const Server &server, Answered done);

    // The servers a source lists: a master server of the game ("host:port" or
    // "host", by name or dotted address, the port defaulting to the game's
    // master port), an HTTP list (its http:// or https:// URL), or kLan, this
    // network by broadcast. A master's or a list's host name that is not
    // found, or an address no server can have, is no answer, with the reason
    // in unasked. False, and done never called, for a text that is no
    // master's address or list's URL.
    bool findServers(const QString &source, Game game, Found done);

    // The master servers of a game that the probe knows of ("host:port"),
    // offered before the user types another.
    virtual QStringList knownMasters(Game game) const = 0;

    // A host name's IPv4 address as dotted text; nothing when it has none.
    virtual void lookUp(const QString &name, LookedUp done) = 0;

    // One echo, without waiting, to an address that is no name (the advanced
    // ping window's); done gets its record through the event loop. False, and
    // done never called, when the address is rejected or can be no server's.
    bool echo(const QString &address, std::function<void(const EchoReply &)> done);

    // How the probe tells the user what they must know (that ICMP echo is
    // not permitted to them), once per run.
    virtual void tellUserWith(Warning warning) = 0;

protected:
    // One echo without waiting to an address that is no name; done gets its
    // record through the event loop. False, and done never called, when the
    // address is rejected.
    virtual bool startEcho(const QString &address, std::function<void(const EchoReply &)> done) = 0;
    // The status query of a server whose address is no name, as askStatus.
    virtual bool queryStatus(const Server &server, Answered done) = 0;
    virtual bool queryInfo(const Server &server, Answered done) = 0;
    // One master server at a dotted address, or this network, as findServers.
    virtual bool searchMaster(const QString &address, quint16 port, Game game, Found done) = 0;
    virtual bool searchLan(Game game, Found done) = 0;
    // The HTTP list at url, whose host is at a dotted address, as findServers.
    virtual bool fetchList(const QUrl &url, const QString &address, Found done) = 0;

private:
    using AskAt = std::function<bool(const QString &address, Found done)>;
    struct Paced;
    bool askPaced(const Server &server, const std::shared_ptr<Paced> &paced, Answered done);
    bool askUnpaced(const Server &server, Answered done);
    bool askAt(const QString &host, Found done, AskAt ask);
    struct Pending;
    bool send(const QString &key, const std::shared_ptr<Pending> &pending, const Server &server,
              const QString &named);
    void tellWhenKnown(const QString &key, const std::shared_ptr<Pending> &pending);
    void tellUnasked(const QString &key, const std::shared_ptr<Pending> &pending, const QString &why);

    QHash<QString, std::shared_ptr<Pending>> m_measuring; // by server
    QHash<QString, std::shared_ptr<Paced>> m_paced;       // by server
    Heard m_heard;
    HeardMeasurement m_heardMeasurement;
};
