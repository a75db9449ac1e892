/*
 * Answers a probe's questions from tables that a test fills, and delivers each answer through a
 * single-shot timer. The answer is looked up when the question is asked, so a table changed during
 * the delay affects only later questions. Look-ups and status queries keep a list of waiting
 * callbacks for each name or server: the first one starts the timer, and the rest share its
 * answer. Every timer has m_answers as its context, so answers still due are dropped when the
 * probe is destroyed. A question refused with false never calls its callback.
 */
#include "support/scriptedprobe.h"

#include "base/addresstolong.h"

#include <QTimer>

#include <cstring>

ScriptedProbe::Echo ScriptedProbe::Echo::reply(qint32 milliseconds, qint32 from)
{
    Echo echo;
    echo.status = EchoStatus::Success;
    echo.roundTripTime = milliseconds;
    echo.replyAddress = from;
    echo.dataPointer = 0x0012F5A8;
    return echo;
}

ScriptedProbe::Echo ScriptedProbe::Echo::error(qint32 status, qint32 from, qint32 milliseconds)
{
    Echo echo;
    echo.status = status;
    echo.roundTripTime = milliseconds;
    echo.replyAddress = from;
    return echo;
}

void ScriptedProbe::answer(const Echo &echo, EchoReply &reply)
{
    reply.status = echo.status;
    reply.roundTripTime = echo.roundTripTime;
    // A timed-out echo writes only the status and the time; the remaining fields stay as the
    // caller set them, which startEcho makes zero.
    if (echo.status == EchoStatus::ReqTimedOut)
        return;
    reply.replyAddress = echo.replyAddress;
    if (echo.status != EchoStatus::Success)
        return;
    reply.dataSize = qint16(echo.data.size());
    // At most 250 bytes are copied, while dataSize tells the full length: data of 300 bytes gives
    // dataSize 300 and 250 bytes copied.
    std::memcpy(reply.data, echo.data.constData(), size_t(qMin(echo.data.size(), qsizetype(250))));
    reply.dataPointer = echo.dataPointer;
}

bool ScriptedProbe::startEcho(const QString &address, std::function<void(const EchoReply &)> done)
{
    // Recorded before the address is checked, so a rejected address is listed too and onPing still
    // runs for it. Status and info queries record only what passes their checks.
    pinged.append(address);
    sent.append(QStringLiteral("echo ") + address);
    if (onPing)
        onPing(address);
    if (!AddressToLong(address))
        return false;
    // Read after onPing, so that callback can still change this echo's answer.
    const Echo echo = echoes.value(address);
    EchoReply reply;
    std::memset(&reply, 0, sizeof reply);
    answer(echo, reply);
    mostInFlight = qMax(mostInFlight, ++inFlight);
    QTimer::singleShot(echo.delayMs, Qt::PreciseTimer, &m_answers, [this, reply, done = std::move(done)] {
        // Lowered before done runs, so an echo that done starts takes this one's place: a chain of
        // single echoes keeps mostInFlight at 1.
        --inFlight;
        done(reply);
    });
    return true;
}

void ScriptedProbe::lookUp(const QString &name, LookedUp done)
{
    // As the real resolver, a question about a name that is out joins it.
    QList<LookedUp> &waiting = m_lookingUp[name];
    waiting.append(std::move(done));
    if (waiting.size() > 1)
        return;
    lookedUp.append(name);
    const QString address = names.value(name);
    QTimer::singleShot(lookUpDelayMs, Qt::PreciseTimer, &m_answers, [this, name, address] {
        // take() empties the entry before the callbacks run, so a callback that asks for the same
        // name starts a new look-up instead of joining a finished one.
        for (const LookedUp &answered : m_lookingUp.take(name))
            answered(address.isEmpty() ? std::nullopt : std::optional(address));
    });
}

bool ScriptedProbe::queryStatus(const Server &server, Answered done)
{
    if (!profileOfTag(server.game) || !AddressToLong(server.address))
        return false;
    // As the real query, a question about a server that is asked already joins it.
    const QString key = server.key();
    QList<Answered> &waiting = m_asking[key];
    waiting.append(std::move(done));
    if (waiting.size() > 1)
        return true;
    queried.append(server.address);
    sent.append(QStringLiteral("status ") + server.address);
    const Query query = queries.value(server.address);
    QTimer::singleShot(query.delayMs, Qt::PreciseTimer, &m_answers, [this, key, result = query.result] {
        for (const Answered &answered : m_asking.take(key))
            answered(result);
    });
    return true;
}

bool ScriptedProbe::queryInfo(const Server &server, Answered done)
{
    const GameProfile *game = profileOfTag(server.game);
    if (!game || game->infoRequest.isEmpty() || !AddressToLong(server.address))
        return false;
    infoAsked.append(server.address);
    QueryResult result;
    if (const auto info = infos.constFind(server.address); info != infos.cend()) {
        result.answered = true;
        result.status.info = *info;
    }
    // Even without a delay the answer goes through the event loop, so done runs after queryInfo
    // has returned.
    QTimer::singleShot(0, &m_answers, [result, done = std::move(done)] { done(result); });
    return true;
}

bool ScriptedProbe::searchMaster(const QString &address, quint16 port, Game, Found done)
{
    if (!AddressToLong(address) || port == 0)
        return false;
    answerSearch(address + u':' + QString::number(port), address.startsWith(QLatin1String("127.")), std::move(done));
    return true;
}

bool ScriptedProbe::fetchList(const QUrl &url, const QString &address, Found done)
{
    answerSearch(url.toString(), address.startsWith(QLatin1String("127.")), std::move(done));
    return true;
}

bool ScriptedProbe::searchLan(Game, Found done)
{
    answerSearch(kLan, true, std::move(done));
    return true;
}

void ScriptedProbe::answerSearch(const QString &source, bool fromLoopback, Found done)
{
    searched.append(source);
    const auto listed = sources.constFind(source);
    FoundServers found;
    found.fromLoopback = fromLoopback;
    found.answered = listed != sources.cend();
    if (found.answered)
        found.servers = *listed;
    QTimer::singleShot(searchDelayMs, Qt::PreciseTimer, &m_answers,
                       [found, done = std::move(done)] { done(found); });
}
