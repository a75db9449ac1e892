/*
 * Builds ICMP echo requests and turns received bytes into keyed answers, without touching a
 * socket. A raw packet starts with its IPv4 header, and an ICMP error in it quotes the request it
 * is about, so replies and errors both come down to an identifier, a sequence and a destination.
 * Datagram messages start at the ICMP header. The read functions return whatever key they find,
 * and the parse functions narrow that to one echo. Lengths are checked before bytes are read,
 * since the byte helpers leave that to their callers.
 */
#include "echo/icmppacket.h"

#include "echo/echoreply.h"

#include <cerrno>
#include <tuple>
#include <utility>

namespace {

constexpr int kMinimumIpHeader = 20;
constexpr quint8 kProtocolIcmp = 1;

quint8 byteAt(QByteArrayView bytes, qsizetype i)
{
    // char may be signed; without the cast 0xFF would widen to -1 and spoil the shifts and sums.
    return quint8(bytes.at(i));
}

quint16 wordAt(QByteArrayView bytes, qsizetype i)
{
    return quint16((byteAt(bytes, i) << 8) | byteAt(bytes, i + 1));
}

// Length of a valid IPv4 header at the start of bytes, or 0.
qsizetype ipHeaderLength(QByteArrayView bytes)
{
    if (bytes.size() < kMinimumIpHeader || (byteAt(bytes, 0) >> 4) != 4)
        return 0;
    // The low four bits count 32-bit words: 0x45 gives 20 bytes, 0x46 gives 24 with options.
    const qsizetype length = (byteAt(bytes, 0) & 0x0F) * 4;
    return length >= kMinimumIpHeader && length <= bytes.size() ? length : 0;
}

quint32 networkOrderAt(QByteArrayView bytes, qsizetype i)
{
    // In memory the address stays in network order: first octet in the lowest byte.
    return quint32(byteAt(bytes, i)) | quint32(byteAt(bytes, i + 1)) << 8
           | quint32(byteAt(bytes, i + 2)) << 16 | quint32(byteAt(bytes, i + 3)) << 24;
}

// The identifier and sequence of an echo request, if the message is one.
std::optional<std::pair<quint16, quint16>> requestKey(QByteArrayView icmp)
{
    if (icmp.size() < kIcmpHeaderSize || byteAt(icmp, 0) != IcmpType::EchoRequest)
        return std::nullopt;
    return std::pair(wordAt(icmp, 4), wordAt(icmp, 6));
}

} // namespace

// Over a message whose checksum field is already filled in, the result is 0 when the bytes are
// intact; readRawPacket relies on this.
quint16 internetChecksum(QByteArrayView bytes)
{
    quint32 sum = 0;
    qsizetype i = 0;
    for (; i + 1 < bytes.size(); i += 2)
        sum += wordAt(bytes, i);
    // An odd last byte counts as the high half of a word, as in the 17-byte message that a
    // nine-byte payload makes.
    if (i < bytes.size())
        sum += quint32(byteAt(bytes, i)) << 8;
    // One fold can carry again: 0x1FFFF becomes 0x10000, then 1.
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return quint16(~sum);
}

QByteArray echoRequest(quint16 identifier, quint16 sequence, QByteArrayView payload)
{
    QByteArray message(kIcmpHeaderSize, '\0');
    message[0] = char(IcmpType::EchoRequest);
    message[4] = char(identifier >> 8);
    message[5] = char(identifier & 0xFF);
    message[6] = char(sequence >> 8);
    message[7] = char(sequence & 0xFF);
    message += payload.toByteArray();
    // Bytes 2 and 3 must still be zero here, because the sum covers them.
    const quint16 checksum = internetChecksum(message);
    message[2] = char(checksum >> 8);
    message[3] = char(checksum & 0xFF);
    return message;
}

std::optional<qint32> statusForIcmpError(quint8 type, quint8 code)
{
    switch (type) {
    case IcmpType::DestUnreachable:
        switch (code) {
        case 0: case 6: case 9: case 11: return EchoStatus::DestNetUnreachable;
        case 2: return EchoStatus::DestProtUnreachable;
        case 3: return EchoStatus::DestPortUnreachable;
        case 4: return EchoStatus::PacketTooBig;
        case 5: return EchoStatus::BadRoute;
        // Code 1 and codes not listed, such as 13, count as an unreachable host.
        default: return EchoStatus::DestHostUnreachable;
        }
    case IcmpType::TimeExceeded:
        return code == 1 ? EchoStatus::TtlExpiredReassem : EchoStatus::TtlExpiredTransit;
    case IcmpType::ParameterProblem:
        return EchoStatus::ParamProblem;
    case IcmpType::SourceQuench:
        return EchoStatus::SourceQuench;
    default:
        return std::nullopt; // a redirect, or no error at all: keep waiting
    }
}

qint32 statusForSendError(int errorNumber)
{
    switch (errorNumber) {
    case EHOSTUNREACH: return EchoStatus::DestHostUnreachable;
    case ENETUNREACH: return EchoStatus::DestNetUnreachable;
    case EMSGSIZE: return EchoStatus::PacketTooBig;
    default: return EchoStatus::GeneralFailure;
    }
}

std::optional<KeyedAnswer> readRawPacket(QByteArrayView packet)
{
    const qsizetype headerLength = ipHeaderLength(packet);
    if (headerLength == 0 || byteAt(packet, 9) != kProtocolIcmp)
        return std::nullopt;
    const QByteArrayView icmp = packet.sliced(headerLength);
    // The kernel drops a message whose checksum is wrong before a datagram socket sees it.
    if (icmp.size() < kIcmpHeaderSize || internetChecksum(icmp) != 0)
        return std::nullopt;

    KeyedAnswer keyed;
    IcmpAnswer &answer = keyed.answer;
    answer.from = networkOrderAt(packet, 12);
    const quint8 type = byteAt(icmp, 0);
    if (type == IcmpType::EchoReply) {
        keyed.identifier = wordAt(icmp, 4);
        keyed.sequence = wordAt(icmp, 6);
        // A reply's sender stands for the host pinged. An error may come from a router on the way,
        // so there the destination is taken from the quoted header.
        keyed.destination = *answer.from;
        answer.data = icmp.sliced(kIcmpHeaderSize).toByteArray();
        answer.tos = byteAt(packet, 1);
        answer.ttl = byteAt(packet, 8);
        return keyed;
    }
    const std::optional<qint32> status = statusForIcmpError(type, byteAt(icmp, 1));
    // Echo requests also end here; a raw socket sees them when this machine pings itself.
    if (!status)
        return std::nullopt;
    // An error carries the header of the packet it is about, and that packet's first 8 bytes.
    const QByteArrayView original = icmp.sliced(kIcmpHeaderSize);
    // The quoted header can have options too, so its length is measured again. The quoted
    // request's checksum is not tested, as its payload may be cut off.
    const qsizetype originalHeader = ipHeaderLength(original);
    if (originalHeader == 0 || byteAt(original, 9) != kProtocolIcmp)
        return std::nullopt;
    const auto key = requestKey(original.sliced(originalHeader));
    if (!key)
        return std::nullopt;
    std::tie(keyed.identifier, keyed.sequence) = *key;
    keyed.destination = networkOrderAt(original, 16);
    answer.status = *status;
    return keyed;
}

std::optional<IcmpAnswer> parseRawPacket(QByteArrayView packet, quint16 identifier, quint16 sequence)
{
    const std::optional<KeyedAnswer> keyed = readRawPacket(packet);
    if (!keyed || keyed->identifier != identifier || keyed->sequence != sequence)
        return std::nullopt;
    return keyed->answer;
}

std::optional<KeyedAnswer> readDatagramReply(QByteArrayView message)
{
    if (message.size() < kIcmpHeaderSize || byteAt(message, 0) != IcmpType::EchoReply)
        return std::nullopt;
    // Without an IP header there is no sender, destination, ttl or tos to fill in.
    KeyedAnswer keyed;
    keyed.identifier = wordAt(message, 4);
    keyed.sequence = wordAt(message, 6);
    keyed.answer.data = message.sliced(kIcmpHeaderSize).toByteArray();
    return keyed;
}

// Compares no identifier, unlike parseRawPacket: Linux sets a datagram ICMP socket's identifier
// itself and delivers only the replies that carry it.
std::optional<IcmpAnswer> parseDatagramReply(QByteArrayView message, quint16 sequence)
{
    const std::optional<KeyedAnswer> keyed = readDatagramReply(message);
    if (!keyed || keyed->sequence != sequence)
        return std::nullopt;
    return keyed->answer;
}

// The type is not checked: requests and replies both keep the sequence in bytes 6 and 7.
std::optional<quint16> echoSequence(QByteArrayView message)
{
    if (message.size() < kIcmpHeaderSize)
        return std::nullopt;
    return wordAt(message, 6);
}
