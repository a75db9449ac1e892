/*
 * Opens ICMP sockets, trying the datagram kind first, and writes echo outcomes into records.
 * openSocket passes the descriptor to its caller, who must close it, while SocketsInitialize opens
 * one only as a trial. The flag for the warning belongs to the engine, so users of one engine
 * share one warning.
 */
#include "echo/echoengine.h"

#include "base/addresstolong.h"

#include <cerrno>
#include <cstring>
#include <limits>
#include <unistd.h>

namespace {

// The datagram socket is refused for lack of permission or support; a raw one may still do.
bool mayTryRaw(int errorNumber)
{
    return errorNumber == EACCES || errorNumber == EPERM || errorNumber == EAFNOSUPPORT
           || errorNumber == EPROTONOSUPPORT;
}

} // namespace

void EchoEngine::fill(EchoReply &reply, const EchoOutcome &outcome)
{
    reply.status = outcome.status;
    reply.roundTripTime = outcome.roundTripTime;
    const IcmpAnswer &answer = outcome.answer;
    if (answer.from)
        reply.replyAddress = qint32(*answer.from);
    if (!outcome.isReply)
        return;
    // The copy stops at the record's 250 bytes, while dataSize keeps the answer's own length up to
    // 32767: 300 bytes give 250 copied and a dataSize of 300.
    const qsizetype size = qMin(answer.data.size(), qsizetype(sizeof reply.data));
    std::memcpy(reply.data, answer.data.constData(), size_t(size));
    reply.dataSize = qint16(qMin(answer.data.size(), qsizetype(std::numeric_limits<qint16>::max())));
    // Keeps the low 32 bits of the pointer, so on a 64-bit system it cannot be followed back.
    reply.dataPointer = quint32(reinterpret_cast<quintptr>(reply.data));
    if (answer.ttl)
        reply.options.ttl = *answer.ttl;
    if (answer.tos)
        reply.options.tos = *answer.tos;
}

const QString EchoEngine::kNotPermitted = QStringLiteral(
    "ICMP echo is not permitted for this user. Allow it with the sysctl "
    "net.ipv4.ping_group_range, or give the vexto program the cap_net_raw capability "
    "(setcap cap_net_raw+ep). Until then vexto measures each server with the game's own status query.");

EchoEngine::EchoEngine(Messenger tell, SocketOpener open)
    : m_tell(std::move(tell)), m_open(std::move(open))
{
}

std::optional<EchoEngine::Socket> EchoEngine::openSocket() const
{
    const int datagram = m_open(IcmpSocketKind::Datagram);
    if (datagram >= 0)
        return Socket{datagram, IcmpSocketKind::Datagram};
    // errno is still that of the datagram attempt; a call put in between could change it. EMFILE,
    // for one, ends here without a raw attempt.
    if (!mayTryRaw(errno))
        return std::nullopt;
    const int raw = m_open(IcmpSocketKind::Raw);
    if (raw >= 0)
        return Socket{raw, IcmpSocketKind::Raw};
    return std::nullopt;
}

bool EchoEngine::SocketsInitialize()
{
    if (const std::optional<Socket> socket = openSocket()) {
        ::close(socket->descriptor);
        return true;
    }
    // Once per run: ping all would otherwise bury the user under boxes.
    if (!m_toldNotPermitted) {
        m_toldNotPermitted = true;
        m_tell(kNotPermitted);
    }
    return false;
}
