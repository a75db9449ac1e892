#pragma once

#include "net/serverprobe.h"

#include <QHash>
#include <QMetaType>
#include <QObject>
#include <QStringList>

#include <functional>

// A probe whose servers a test scripts: each echo and status query is answered
// through the event loop after the delay given for its address, as the real
// probe answers, and every question is recorded. It fails where the real one
// does: an address the echo engine rejects, a game that is not queried.
class ScriptedProbe final : public ServerProbe
{
public:
    // What the scripted echo engine answers for an address.
    struct Echo {
        qint32 status = 11010;  // 0 for a reply
        qint32 roundTripTime = 0;
        qint32 replyAddress = 0;
        quint32 dataPointer = 0;
        QByteArray data = "Echo This"; // a reply's data
        int delayMs = 0; // when an echo sent without waiting is answered

        static Echo reply(qint32 milliseconds, qint32 from = 0);
        static Echo error(qint32 status, qint32 from, qint32 milliseconds = 0);
    };
    // What the scripted game servers answer to the status query.
    struct Query {
        QueryResult result; // not answered unless a test says so
        int delayMs = 0;
    };

    // Addresses not listed time out; addresses the engine rejects give nothing.
    QHash<QString, Echo> echoes;
    // Servers by address; one not listed does not answer. Games other than
    // "q2" and "q3" are not queried.
    QHash<QString, Query> queries;
    // What servers answer to the info request, by address; one not listed does not answer.
    QHash<QString, QList<QPair<QString, QString>>> infos;
    QStringList infoAsked; // every info request's address, in order
    // Host names and their addresses; a name not listed, or listed with "",
    // is not found. Each look-up is answered after lookUpDelayMs.
    QHash<QString, QString> names;
    // What master servers ("address:port", dotted), HTTP lists (their URL)
    // and the LAN (kLan) list;
    // a source not listed does not answer. Each search is answered after searchDelayMs.
    QHash<QString, QList<ListedServer>> sources;
    int searchDelayMs = 0;
    QStringList searched; // every search's source, "address:port", a URL or kLan, in order
    int lookUpDelayMs = 0;
    QStringList lookedUp; // every name looked up, in order; a question that joins one is not
    // Called with the address of each echo, before it is answered.
    std::function<void(const QString &address)> onPing;

    QStringList pinged;   // every echo's address, in order
    QStringList queried;  // every status exchange's address, in order; a question that joins one is not
    QStringList sent;     // both, in the order they went out: "echo ADDRESS", "status ADDRESS"
    int inFlight = 0;     // echoes sent without waiting and not yet answered
    int mostInFlight = 0; // the most of them out at once
    int statusesOut() const { return int(m_asking.size()); } // status exchanges not yet answered
    Warning warning;

    // The masters the window offers: names under .test, never looked up but by a test's own name server.
    QStringList quake2Masters{"master.quake2.test:27900", "backup.quake2.test:27900"};
    QStringList q3testMasters{"master.arena.test:27950", "dpmaster.arena.test:27950"};

    QStringList knownMasters(Game game) const override
    {
        return game == Game::Quake2 ? quake2Masters : q3testMasters;
    }
    void lookUp(const QString &name, LookedUp done) override;
    void tellUserWith(Warning tell) override { warning = std::move(tell); }

protected:
    bool startEcho(const QString &address, std::function<void(const EchoReply &)> done) override;
    bool queryStatus(const Server &server, Answered done) override;
    bool queryInfo(const Server &server, Answered done) override;
    bool searchMaster(const QString &address, quint16 port, Game game, Found done) override;
    bool searchLan(Game game, Found done) override;
    bool fetchList(const QUrl &url, const QString &address, Found done) override;

private:
    // Writes what the real engine writes; everything else keeps the record's content.
    static void answer(const Echo &echo, EchoReply &reply);
    void answerSearch(const QString &source, bool fromLoopback, Found done);

    QHash<QString, QList<Answered>> m_asking;     // status exchanges out, by server
    QHash<QString, QList<LookedUp>> m_lookingUp;  // look-ups out, by name
    QObject m_answers; // answers still to come end with the probe
};
Q_DECLARE_METATYPE(ScriptedProbe::Echo)
