#pragma once

#include <QString>
#include <QStringList>

enum class Game;
class ServerProbe;
class SettingsFile;

// The master servers the player knows of, per game: [find servers]'s
// "q3test masters" and "quake2 masters", host:port entries and HTTP lists'
// URLs separated by blanks, at most kMost a game, read whole. While a game's
// key is absent, the probe's own are written there; a list the player has
// emptied stays empty.
class KnownMasters
{
public:
    static constexpr int kMost = 16;

    KnownMasters(SettingsFile &settings, const ServerProbe &probe);

    QStringList of(Game game);
    // Adds a master that answered at the end; false where it is known
    // already, the list is full, or the text is no single entry.
    bool add(Game game, const QString &master);
    // Removes one; false where it is not in the list.
    bool forget(Game game, const QString &master);

private:
    void keep(Game game, const QStringList &masters);

    SettingsFile &m_settings;
    const ServerProbe &m_probe;
};
