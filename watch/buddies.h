#pragma once

#include "net/serverprobe.h"
#include "protocol/serverstatus.h"

#include <QHash>
#include <QObject>
#include <QStringList>

#include <optional>

class SettingsFile;

// The players the user follows, kept in the settings file under [buddies],
// one key a name (1=, 2=, …). A buddy plays where a player's name holds the
// buddy's, colour codes removed, whatever its case.
class Buddies : public QObject
{
    Q_OBJECT
public:
    explicit Buddies(SettingsFile &settings, QObject *parent = nullptr);

    // Read from the settings at the first use: the run reads its settings once, at start-up.
    const QStringList &names() const;
    // False, and nothing added, for a name that is empty without its colour codes, or kept already.
    bool add(const QString &name);
    void remove(const QString &name);

    static bool matches(const QString &buddy, const QString &player);
    bool isBuddy(const QString &player) const;
    // The buddies among the players, by their names as kept.
    QStringList playingIn(const QList<PlayerStatus> &players) const;

signals:
    void changed();

private:
    void store();

    SettingsFile &m_settings;
    mutable std::optional<QStringList> m_names;
};

// Where the buddies are: each status answer about a server (from any
// feature: the probe tells them all) says which buddies play there.
class BuddySightings : public QObject
{
    Q_OBJECT
public:
    BuddySightings(const Buddies &buddies, QObject *parent = nullptr);

    // What an answer about the server said; a server that did not answer keeps what it said last.
    void heard(const Server &server, const QueryResult &result);
    // The buddies the server's last answer named.
    QStringList playingOn(const Server &server) const { return m_playing.value(server.key()); }
    // "buddies: fragger, Major"; "" for none.
    QString noteOf(const Server &server) const;

signals:
    // The buddies the server's last answer named changed.
    void changed(const Server &server);
    // Buddies that the server's answer names and its answer before did not:
    // told once each time they come, not while they stay.
    void appeared(const Server &server, const QString &hostName, const QStringList &names);

private:
    const Buddies &m_buddies;
    QHash<QString, QStringList> m_playing; // by server
};
