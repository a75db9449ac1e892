#pragma once

#include "net/serverprobe.h"
#include "run/serverentry.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QTimer>

#include <functional>

// "wait for a slot": full servers asked again every two seconds (their
// status, through the probe, which paces them) until one has a free public
// slot. A server that stops answering is still waited for.
class SlotWaits : public QObject
{
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;
    static constexpr int kPollMs = ServerProbe::kPacingMs;

    SlotWaits(ServerProbe &probe, Clock now, QObject *parent = nullptr);
    ~SlotWaits() override;

    // Begins waiting for the server, and asks it at once; false, and no
    // wait, for a server whose game is not asked or whose address cannot be.
    bool start(const ServerEntry &entry);
    void stop(const Server &server);
    void stopAll();
    bool isWaiting(const Server &server) const;
    bool isEmpty() const { return m_waits.isEmpty(); }
    // "waiting for a slot since 21:04", and "; no answer since 21:06" while it
    // is silent; "" for a server not waited for.
    QString noteOf(const Server &server) const;
    // A slot that opens is only told: its wait ends, and no other.
    void setNotifyOnly(bool on) { m_notifyOnly = on; }
    // A status answer about a server that another feature asked (a refresh
    // round, server info): a waited server's free slot is taken at once.
    void heard(const Server &server, const QueryResult &result);

signals:
    // A wait began or ended, or its note changed.
    void changed(const Server &server);
    // A waited server has a free public slot: join it, unless told only. Its
    // wait has ended; a join ends every other, as any join does (stopAll).
    void slotFree(const ServerEntry &entry, bool join);

private:
    struct Wait {
        ServerEntry entry;
        QDateTime since;
        QDateTime silentSince; // invalid while it answers
        bool asking = false;
    };
    bool ask(const QString &key);
    void answered(const QString &key, const QueryResult &result);
    void poll();
    void end(const QString &key);

    ServerProbe &m_probe;
    Clock m_now;
    QTimer m_poll; // runs only while something is waited for
    QHash<QString, Wait> m_waits; // by server
    bool m_notifyOnly = false;
};
