#pragma once

#include "base/addresstolong.h"
#include "echo/icmppacket.h"

#include <QByteArray>
#include <QString>

// Crafted packets for the reply parser and the test responder.

inline QByteArray word(quint16 value)
{
    return QByteArray(1, char(value >> 8)) + char(value & 0xFF);
}

inline QByteArray addressBytes(const QString &dotted)
{
    const quint32 address = quint32(*AddressToLong(dotted));
    QByteArray bytes;
    for (int i = 0; i < 4; ++i)
        bytes += char((address >> (8 * i)) & 0xFF);
    return bytes;
}

// An IPv4 header of 5 words plus optionWords words of options, then the payload.
inline QByteArray ipPacket(const QString &from, const QString &to, const QByteArray &payload,
                           int optionWords = 0, quint8 ttl = 64, quint8 tos = 0, quint8 protocol = 1)
{
    QByteArray header;
    header += char(0x40 | (5 + optionWords));
    header += char(tos);
    header += word(quint16(20 + 4 * optionWords + payload.size()));
    header += word(0) + word(0);
    header += char(ttl);
    header += char(protocol);
    header += word(0);
    header += addressBytes(from) + addressBytes(to);
    header += QByteArray(4 * optionWords, char(1)); // no-operation options
    return header + payload;
}

inline QByteArray icmpMessage(quint8 type, quint8 code, const QByteArray &rest)
{
    QByteArray message = QByteArray(1, char(type)) + char(code) + word(0) + rest;
    const quint16 checksum = internetChecksum(message);
    message[2] = char(checksum >> 8);
    message[3] = char(checksum & 0xFF);
    return message;
}

inline QByteArray echoReplyMessage(quint16 identifier, quint16 sequence, const QByteArray &data)
{
    return icmpMessage(IcmpType::EchoReply, 0, word(identifier) + word(sequence) + data);
}

// An ICMP error about the packet original: its IP header and first 8 bytes.
inline QByteArray icmpError(quint8 type, quint8 code, const QByteArray &original)
{
    const int headerLength = (quint8(original.at(0)) & 0x0F) * 4;
    return icmpMessage(type, code, QByteArray(4, '\0') + original.left(headerLength + 8));
}
