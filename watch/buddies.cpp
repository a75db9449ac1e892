/*
 * Keeps a list of names in numbered settings keys and matches it against the players that servers
 * report. Buddies loads the list at first use and writes it back whole on each change.
 * BuddySightings asks it who plays in each answer, remembers the result by server, and signals
 * only the differences.
 */
#include "watch/buddies.h"

#include "games/gameprofile.h"
#include "run/settingsfile.h"

#include <algorithm>

namespace {

const QString kSection = QStringLiteral("buddies");

IniKey keyOf(int position)
{
    return {kSection, QString::number(position), IniText::Utf8Only};
}

// A name as it is compared: no colour codes ("^1"), case folded.
QString comparable(const QString &name)
{
    return withoutColourCodes(name).toCaseFolded();
}

} // namespace

Buddies::Buddies(SettingsFile &settings, QObject *parent) : QObject(parent), m_settings(settings) {}

// Reading stops at the first missing number: with keys 1, 2 and 4, only 1 and 2 are read. Names
// that are blank without colour codes and exact repeats are dropped.
const QStringList &Buddies::names() const
{
    if (!m_names) {
        m_names.emplace();
        for (int position = 1; m_settings.has(keyOf(position)); ++position) {
            const QString name = m_settings.read(keyOf(position));
            if (!comparable(name).isEmpty() && !m_names->contains(name))
                m_names->append(name);
        }
    }
    return *m_names;
}

bool Buddies::add(const QString &name)
{
    const QString kept = name.trimmed();
    if (comparable(kept).isEmpty() || names().contains(kept))
        return false;
    // The names() call above has filled m_names by now.
    m_names->append(kept);
    store();
    return true;
}

void Buddies::remove(const QString &name)
{
    // Called for its loading: m_names may not be dereferenced while it is unset.
    names();
    if (m_names->removeAll(name) > 0)
        store();
}

void Buddies::store()
{
    int position = 1;
    for (const QString &name : std::as_const(*m_names))
        m_settings.write(keyOf(position++), name);
    // A shorter list leaves old keys behind. After 1, 2, 3 loses one name, key 3 must go, or the
    // next run would read it again.
    while (m_settings.has(keyOf(position)))
        m_settings.remove(keyOf(position++));
    emit changed();
}

// The test runs one way: "frag" matches the player "^1BigFragger", but not the reverse. An empty
// buddy is refused because every string contains the empty one.
bool Buddies::matches(const QString &buddy, const QString &player)
{
    const QString wanted = comparable(buddy);
    return !wanted.isEmpty() && comparable(player).contains(wanted);
}

bool Buddies::isBuddy(const QString &player) const
{
    const QStringList &buddies = names();
    return std::any_of(buddies.cbegin(), buddies.cend(), [&player](const QString &buddy) { return matches(buddy, player); });
}

QStringList Buddies::playingIn(const QList<PlayerStatus> &players) const
{
    QStringList playing;
    for (const QString &buddy : names()) {
        if (std::any_of(players.cbegin(), players.cend(),
                        [&buddy](const PlayerStatus &player) { return matches(buddy, player.name); }))
            playing.append(buddy);
    }
    return playing;
}

BuddySightings::BuddySightings(const Buddies &buddies, QObject *parent) : QObject(parent), m_buddies(buddies) {}

void BuddySightings::heard(const Server &server, const QueryResult &result)
{
    if (!result.answered)
        return;
    // The result follows the order of the kept names, not of the players, so a reshuffled player
    // list compares equal below.
    const QStringList now = m_buddies.playingIn(result.status.players);
    const QStringList before = m_playing.value(server.key());
    if (now == before)
        return;
    if (now.isEmpty())
        m_playing.remove(server.key());
    else
        m_playing.insert(server.key(), now);
    // From "A" to "A, B" only B has come; from "A, B" to "A" nobody has, and only changed is
    // emitted.
    QStringList come;
    for (const QString &name : now) {
        if (!before.contains(name))
            come.append(name);
    }
    emit changed(server);
    if (!come.isEmpty()) // an answer comes only from a server of a game vexto knows
        emit appeared(server, result.status.hostName(profileOfTag(server.game)->game), come);
}

QString BuddySightings::noteOf(const Server &server) const
{
    const QStringList playing = playingOn(server);
    return playing.isEmpty() ? QString() : QStringLiteral("buddies: ") + playing.join(QStringLiteral(", "));
}
