#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

#include <optional>

// ICMP messages of the echo: building the request, and reading what comes back.

namespace IcmpType {
constexpr quint8 EchoReply = 0;
constexpr quint8 DestUnreachable = 3;
constexpr quint8 SourceQuench = 4;
constexpr quint8 EchoRequest = 8;
constexpr quint8 TimeExceeded = 11;
constexpr quint8 ParameterProblem = 12;
} // namespace IcmpType

constexpr int kIcmpHeaderSize = 8;

// The one's complement sum of 16-bit words, an odd last byte padded with zero.
quint16 internetChecksum(QByteArrayView bytes);

// An echo request with its checksum.
QByteArray echoRequest(quint16 identifier, quint16 sequence, QByteArrayView payload);

// The echo status that an ICMP error stands for; nothing for a message that
// is no answer to an echo (a redirect, or a type that reports no error).
std::optional<qint32> statusForIcmpError(quint8 type, quint8 code);

// The echo status of a send that failed with errno.
qint32 statusForSendError(int errorNumber);

// An answer to our request.
struct IcmpAnswer {
    qint32 status = 0; // 0 for an echo reply
    QByteArray data;   // an echo reply's data
    std::optional<quint32> from; // network order, when the packet names it
    std::optional<quint8> ttl;
    std::optional<quint8> tos;
};

// An answer with the identifier, sequence and destination (network order) of
// the echo request it answers: for a reply its sender, for an error the
// destination of the request it quotes.
struct KeyedAnswer {
    quint16 identifier = 0;
    quint16 sequence = 0;
    quint32 destination = 0;
    IcmpAnswer answer;
};

// A packet from a raw ICMP socket (IP header first): an echo reply, or an ICMP
// error whose embedded original header is an echo request, with a correct
// ICMP checksum. Anything else answers no echo request.
std::optional<KeyedAnswer> readRawPacket(QByteArrayView packet);
// The same, when it answers the request with this identifier and sequence.
std::optional<IcmpAnswer> parseRawPacket(QByteArrayView packet, quint16 identifier, quint16 sequence);

// A message from a datagram ICMP socket (no IP header; the kernel has matched
// the identifier): an echo reply.
std::optional<KeyedAnswer> readDatagramReply(QByteArrayView message);
// The same, when it answers the request with this sequence.
std::optional<IcmpAnswer> parseDatagramReply(QByteArrayView message, quint16 sequence);

// The sequence number of an ICMP echo message, if it is one.
std::optional<quint16> echoSequence(QByteArrayView message);
