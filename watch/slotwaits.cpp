/*
 * Runs one wait per server, held in m_waits under the server's key. start() adds a wait and asks
 * at once; poll() then asks again each round, and answers arrive through ask()'s callback or
 * through heard(), both ending in answered(). A free slot ends the wait before slotFree is
 * emitted. Pacing in the probe is switched on with a wait and must be switched off wherever one
 * ends.
 */
#include "watch/slotwaits.h"

#include "games/gameprofile.h"
#include "run/entryserver.h"

#include <QPointer>

SlotWaits::SlotWaits(ServerProbe &probe, Clock now, QObject *parent)
    : QObject(parent), m_probe(probe), m_now(std::move(now))
{
    // Started again after each round's questions: the next is never sooner
    // than the probe's pacing lets it go.
    m_poll.setInterval(kPollMs);
    m_poll.setSingleShot(true);
    m_poll.setTimerType(Qt::PreciseTimer);
    connect(&m_poll, &QTimer::timeout, this, &SlotWaits::poll);
}

SlotWaits::~SlotWaits()
{
    for (const Wait &wait : std::as_const(m_waits))
        m_probe.pace(serverOf(wait.entry), false);
}

bool SlotWaits::start(const ServerEntry &entry)
{
    const Server server = serverOf(entry);
    const QString key = server.key();
    // A second start keeps the first one's time and counts as success.
    if (m_waits.contains(key))
        return true;
    // Inserted before asking, because ask() looks the wait up by key. A refused question undoes
    // this and the pacing, with no signal sent.
    m_waits.insert(key, {entry, m_now(), {}, false});
    m_probe.pace(server, true);
    if (!ask(key)) {
        m_waits.remove(key);
        m_probe.pace(server, false);
        return false;
    }
    // Restarts the interval for waits already running too.
    m_poll.start();
    emit changed(server);
    return true;
}

void SlotWaits::stop(const Server &server)
{
    if (m_waits.contains(server.key()))
        end(server.key());
}

void SlotWaits::stopAll()
{
    // A copy of the keys, since end() takes entries out of the hash.
    const QStringList keys = m_waits.keys();
    for (const QString &key : keys)
        end(key);
}

void SlotWaits::end(const QString &key)
{
    // Taken out before changed is emitted, so a listener that calls noteOf() finds no wait.
    const Server server = serverOf(m_waits.take(key).entry);
    m_probe.pace(server, false);
    if (m_waits.isEmpty())
        m_poll.stop();
    emit changed(server);
}

bool SlotWaits::isWaiting(const Server &server) const
{
    return m_waits.contains(server.key());
}

QString SlotWaits::noteOf(const Server &server) const
{
    const auto wait = m_waits.constFind(server.key());
    if (wait == m_waits.cend())
        return {};
    QString note = QStringLiteral("waiting for a slot since ") + wait->since.toString(QStringLiteral("HH:mm"));
    if (wait->silentSince.isValid())
        note += QStringLiteral("; no answer since ") + wait->silentSince.toString(QStringLiteral("HH:mm"));
    return note;
}

bool SlotWaits::ask(const QString &key)
{
    Wait &wait = m_waits[key];
    // The answer may come after this object is gone; the callback then does nothing.
    const QPointer<SlotWaits> self(this);
    wait.asking = m_probe.askStatus(serverOf(wait.entry), [self, key](const QueryResult &result) {
        if (self)
            self->answered(key, result);
    });
    return wait.asking;
}

void SlotWaits::poll()
{
    const QStringList keys = m_waits.keys();
    for (const QString &key : keys) {
        // A wait whose question is still open is skipped. One that could not be asked has asking
        // false and is tried again next round.
        if (!m_waits[key].asking)
            ask(key);
    }
    m_poll.start();
}

void SlotWaits::heard(const Server &server, const QueryResult &result)
{
    const auto found = m_waits.find(server.key());
    // While the wait's own question is open, its callback is left to deal with the answer.
    if (found != m_waits.end() && !found->asking)
        answered(server.key(), result);
}

void SlotWaits::answered(const QString &key, const QueryResult &result)
{
    const auto found = m_waits.find(key);
    if (found == m_waits.end())
        return; // ended meanwhile
    Wait &wait = *found;
    wait.asking = false;
    // Copied because end() and stopAll() destroy the wait that the reference points to, and
    // slotFree still needs the entry.
    const ServerEntry entry = wait.entry;
    if (!result.answered) {
        // Only the first silence is timed: silent at 21:06 and again at 21:08, the note still says
        // 21:06.
        if (!wait.silentSince.isValid()) {
            wait.silentSince = m_now();
            emit changed(serverOf(entry));
        }
        return;
    }
    const bool wasSilent = wait.silentSince.isValid();
    wait.silentSince = {};
    // A server that could be asked is of a game vexto knows.
    if (!result.status.hasFreePublicSlot(profileOfTag(entry.game)->game)) {
        if (wasSilent)
            emit changed(serverOf(entry));
        return;
    }
    if (m_notifyOnly)
        end(key);
    else
        stopAll();
    emit slotFree(entry, !m_notifyOnly);
}
