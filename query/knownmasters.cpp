/*
 * Keeps each game's masters as one blank-separated settings value and reads it afresh for every
 * call, so nothing is cached here. Adding and forgetting both start from the capped list that of()
 * returns and write the whole of it back.
 */
#include "query/knownmasters.h"

#include "games/gameprofile.h"
#include "net/serverprobe.h"
#include "run/settingsfile.h"

KnownMasters::KnownMasters(SettingsFile &settings, const ServerProbe &probe) : m_settings(settings), m_probe(probe)
{
}

QStringList KnownMasters::of(Game game)
{
    const IniKey &key = gameProfile(game).mastersKey;
    if (!m_settings.has(key))
        keep(game, m_probe.knownMasters(game));
    QStringList masters = m_settings.readWhole(key).split(u' ', Qt::SkipEmptyParts);
    masters.removeDuplicates();
    // Repeats go before the cut: 17 entries with one repeated still give 16 masters.
    return masters.first(qMin(masters.size(), qsizetype(kMost)));
}

bool KnownMasters::add(Game game, const QString &master)
{
    QStringList masters = of(game);
    if (masters.contains(master) || masters.size() >= kMost || master.isEmpty() || master.contains(u' '))
        return false;
    keep(game, masters << master);
    return true;
}

bool KnownMasters::forget(Game game, const QString &master)
{
    QStringList masters = of(game);
    if (!masters.removeOne(master))
        return false;
    keep(game, masters);
    return true;
}

void KnownMasters::keep(Game game, const QStringList &masters)
{
    m_settings.write(gameProfile(game).mastersKey, masters.join(u' '));
}
