/*
 * Checks how ICMP echo messages are built and read, on bytes made in memory. Requests, replies and
 * errors come from the packet builders of the test support; the parsers must either give the
 * answer with its status, sender and data, or give nothing. The raw parsers take a whole packet
 * with its IP header, the datagram parser only the ICMP message. The data tables write -1 where no
 * answer is expected, and the row tests match that with an empty optional.
 */
#include "echo/echoreply.h"
#include "support/packets.h"

#include <QTest>

#include <cerrno>

namespace {

// The two bytes of each number differ, so a swapped byte order cannot pass: 0x1234 would turn into
// 0x3412.
constexpr quint16 kId = 0x1234;
constexpr quint16 kSeq = 0xBEEF;
const QByteArray kData = "Echo This";

// Our request from 10.0.0.1 to 192.0.2.1, as a router would quote it.
QByteArray ourRequest(int optionWords = 0, quint16 id = kId)
{
    // Option words are four bytes each and lengthen the quoted IP header: with 2 of them the
    // quoted ICMP message begins at byte 28 rather than 20. Another id makes the request someone
    // else's.
    return ipPacket("10.0.0.1", "192.0.2.1", echoRequest(id, kSeq, kData), optionWords);
}

} // namespace

Q_DECLARE_METATYPE(std::optional<qint32>)

class TestIcmpPacket : public QObject
{
    Q_OBJECT
private slots:
    void checksum();
    void requestCarriesItsFields();
    void errorStatuses_data();
    void errorStatuses();
    void sendErrorStatuses();
    void rawPackets_data();
    void rawPackets();
    void rawReplyGivesDataAndHeaderFields();
    void datagramReplies();
    void answersNameTheirRequestsDestination();
};

// In the first case the four words add up to 0x2DDF0; the carry folds back to 0xDDF2, whose
// complement is 0x220D.
void TestIcmpPacket::checksum()
{
    // The worked example of RFC 1071.
    QCOMPARE(internetChecksum(QByteArray::fromHex("0001f203f4f5f6f7")), quint16(0x220d));
    // A lone byte is the high half of a word padded with zero: 01 is summed as 0x0100, which gives
    // 0xFEFF.
    QCOMPARE(internetChecksum(QByteArray::fromHex("01")), quint16(~0x0100));
}

void TestIcmpPacket::requestCarriesItsFields()
{
    const QByteArray request = echoRequest(kId, kSeq, kData);
    QCOMPARE(request.size(), 17); // an odd length: the checksum pads the last byte
    QCOMPARE(quint8(request[0]), IcmpType::EchoRequest);
    QCOMPARE(request.mid(4, 4), word(kId) + word(kSeq));
    QCOMPARE(request.mid(8), kData);
    QCOMPARE(internetChecksum(request), quint16(0)); // a valid checksum sums to zero
    QCOMPARE(echoSequence(request), std::optional<quint16>(kSeq));
}

void TestIcmpPacket::errorStatuses_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("status"); // -1: no answer
    for (int code : {0, 6, 9, 11})
        QTest::addRow("unreachable %d: net", code) << 3 << code << 11002;
    // Code 200 is not an assigned one; it too must come out as host unreachable, not as no answer.
    for (int code : {1, 7, 8, 10, 12, 13, 14, 15, 16, 200})
        QTest::addRow("unreachable %d: host", code) << 3 << code << 11003;
    QTest::newRow("unreachable 2: protocol") << 3 << 2 << 11004;
    QTest::newRow("unreachable 3: port") << 3 << 3 << 11005;
    QTest::newRow("unreachable 4: too big") << 3 << 4 << 11009;
    QTest::newRow("unreachable 5: bad route") << 3 << 5 << 11012;
    QTest::newRow("time exceeded in transit") << 11 << 0 << 11013;
    QTest::newRow("time exceeded in reassembly") << 11 << 1 << 11014;
    QTest::newRow("parameter problem") << 12 << 0 << 11015;
    QTest::newRow("source quench") << 4 << 0 << 11016;
    QTest::newRow("redirect is no answer") << 5 << 1 << -1;
    QTest::newRow("echo request is no answer") << 8 << 0 << -1;
    QTest::newRow("timestamp is no answer") << 13 << 0 << -1;
}

void TestIcmpPacket::errorStatuses()
{
    QFETCH(int, type);
    QFETCH(int, code);
    QFETCH(int, status);
    // An empty optional becomes -1, which no status in the table uses, so one column serves both
    // outcomes.
    QCOMPARE(statusForIcmpError(quint8(type), quint8(code)).value_or(-1), status);
}

void TestIcmpPacket::sendErrorStatuses()
{
    QCOMPARE(statusForSendError(EHOSTUNREACH), EchoStatus::DestHostUnreachable);
    QCOMPARE(statusForSendError(ENETUNREACH), EchoStatus::DestNetUnreachable);
    QCOMPARE(statusForSendError(EMSGSIZE), EchoStatus::PacketTooBig);
    QCOMPARE(statusForSendError(EACCES), EchoStatus::GeneralFailure);
}

void TestIcmpPacket::rawPackets_data()
{
    QTest::addColumn<QByteArray>("packet");
    QTest::addColumn<int>("status"); // -1: not ours
    QTest::addColumn<QString>("from");

    const QByteArray reply = echoReplyMessage(kId, kSeq, kData);
    QTest::newRow("echo reply") << ipPacket("192.0.2.1", "10.0.0.1", reply) << 0 << "192.0.2.1";
    QTest::newRow("reply with ip options") << ipPacket("192.0.2.1", "10.0.0.1", reply, 3) << 0 << "192.0.2.1";
    QTest::newRow("someone else's reply")
        << ipPacket("192.0.2.1", "10.0.0.1", echoReplyMessage(kId + 1, kSeq, kData)) << -1 << "";
    QTest::newRow("reply to another sequence")
        << ipPacket("192.0.2.1", "10.0.0.1", echoReplyMessage(kId, kSeq + 1, kData)) << -1 << "";
    QByteArray badChecksum = reply;
    // Bytes 2 and 3 of an ICMP message hold the checksum. One flipped bit there leaves type,
    // identifier and sequence right, so only the checksum can cause the refusal.
    badChecksum[2] = char(badChecksum[2] ^ 0x10);
    QTest::newRow("reply with a bad checksum") << ipPacket("192.0.2.1", "10.0.0.1", badChecksum) << -1 << "";
    QByteArray badError = icmpError(3, 1, ourRequest());
    badError[3] = char(badError[3] ^ 0x01);
    QTest::newRow("error with a bad checksum") << ipPacket("198.51.100.7", "10.0.0.1", badError) << -1 << "";
    // The request carries the same identifier and sequence as its reply, so only the type tells
    // the two apart.
    QTest::newRow("our own request seen on loopback")
        << ipPacket("10.0.0.1", "192.0.2.1", echoRequest(kId, kSeq, kData)) << -1 << "";

    // The sender is a router, not the host we asked, so a sender taken from the quoted header
    // would show as a wrong address.
    const auto error = [](quint8 type, quint8 code, const QByteArray &original) {
        return ipPacket("198.51.100.7", "10.0.0.1", icmpError(type, code, original));
    };
    QTest::newRow("host unreachable") << error(3, 1, ourRequest()) << 11003 << "198.51.100.7";
    QTest::newRow("net unreachable, quoted header with options")
        << error(3, 0, ourRequest(2)) << 11002 << "198.51.100.7";
    QTest::newRow("ttl expired in transit") << error(11, 0, ourRequest()) << 11013 << "198.51.100.7";
    QTest::newRow("ttl expired in reassembly") << error(11, 1, ourRequest()) << 11014 << "198.51.100.7";
    QTest::newRow("parameter problem") << error(12, 0, ourRequest()) << 11015 << "198.51.100.7";
    QTest::newRow("source quench") << error(4, 0, ourRequest()) << 11016 << "198.51.100.7";
    QTest::newRow("redirect keeps us waiting") << error(5, 1, ourRequest()) << -1 << "";
    QTest::newRow("error about someone else's request")
        << error(3, 1, ourRequest(0, kId + 1)) << -1 << "";
    // Protocol 17 is UDP. The quoted packet has our addresses but holds no echo request, so it
    // must not be matched.
    QTest::newRow("error about a udp packet")
        << error(3, 3, ipPacket("10.0.0.1", "192.0.2.1", QByteArray(8, 'u'), 0, 64, 0, 17)) << -1 << "";

    QTest::newRow("empty") << QByteArray() << -1 << "";
    QTest::newRow("shorter than an ip header") << QByteArray(19, 'x') << -1 << "";
    // The low half of the first byte is the header length in 32-bit words: 0xF claims 60 bytes in
    // a packet cut to 30.
    QTest::newRow("header length beyond the packet")
        << ipPacket("192.0.2.1", "10.0.0.1", reply).replace(0, 1, "\x4f") .left(30) << -1 << "";
    // 0x65 keeps the length of five words and changes only the version.
    QTest::newRow("ip version 6") << ipPacket("192.0.2.1", "10.0.0.1", reply).replace(0, 1, "\x65") << -1 << "";
    QTest::newRow("icmp header cut short") << ipPacket("192.0.2.1", "10.0.0.1", reply.left(5)) << -1 << "";
    // What is left is 8 bytes of ICMP header, 20 of quoted IP header and 4 of the quoted request.
    // Its identifier and sequence, in bytes 4 to 7, are gone, so there is nothing to match.
    QTest::newRow("quoted request cut short")
        << ipPacket("198.51.100.7", "10.0.0.1", icmpError(3, 1, ourRequest()).left(8 + 20 + 4)) << -1 << "";
    // 0x44 claims four words, 16 bytes, where an IP header has at least 20; the ICMP part would be
    // looked for in the destination address.
    QTest::newRow("header length below five words")
        << ipPacket("192.0.2.1", "10.0.0.1", reply).replace(0, 1, "\x44") << -1 << "";
}

void TestIcmpPacket::rawPackets()
{
    QFETCH(QByteArray, packet);
    QFETCH(int, status);
    QFETCH(QString, from);
    const std::optional<IcmpAnswer> answer = parseRawPacket(packet, kId, kSeq);
    QCOMPARE(answer.has_value(), status >= 0);
    if (!answer)
        return;
    QCOMPARE(answer->status, status);
    QCOMPARE(answer->from, std::optional<quint32>(quint32(*AddressToLong(from))));
}

void TestIcmpPacket::rawReplyGivesDataAndHeaderFields()
{
    // One option word makes the IP header 24 bytes long, so the data starts at byte 32, after the
    // 8 bytes of ICMP header.
    const QByteArray packet = ipPacket("192.0.2.1", "10.0.0.1", echoReplyMessage(kId, kSeq, kData), 1, 57, 0x10);
    const std::optional<IcmpAnswer> answer = parseRawPacket(packet, kId, kSeq);
    QVERIFY(answer);
    QCOMPARE(answer->data, kData);
    QCOMPARE(answer->ttl, std::optional<quint8>(57));
    QCOMPARE(answer->tos, std::optional<quint8>(0x10));
}

void TestIcmpPacket::datagramReplies()
{
    // This identifier is not kId: the datagram parser is given only the sequence to match.
    const QByteArray reply = echoReplyMessage(0x4242, kSeq, kData);
    QCOMPARE(parseDatagramReply(reply, kSeq)->data, kData); // the kernel checked the identifier
    QVERIFY(!parseDatagramReply(reply, kSeq + 1));
    QVERIFY(!parseDatagramReply(echoRequest(1, kSeq, kData), kSeq));
    QVERIFY(!parseDatagramReply(reply.left(7), kSeq));
    // The bare header of eight bytes is the shortest reply taken, and its data is empty.
    QCOMPARE(parseDatagramReply(reply.left(8), kSeq)->data, QByteArray());
}

// Many echoes out at once: a reply names its sender, an error the host the
// request it quotes went to, so that an answer is matched to the right echo.
void TestIcmpPacket::answersNameTheirRequestsDestination()
{
    const std::optional<KeyedAnswer> reply =
        readRawPacket(ipPacket("192.0.2.1", "10.0.0.1", echoReplyMessage(kId, kSeq, kData)));
    QVERIFY(reply);
    QCOMPARE(reply->destination, quint32(*AddressToLong("192.0.2.1")));
    QCOMPARE(reply->identifier, kId);
    QCOMPARE(reply->sequence, kSeq);
    // The quoted header has two option words, so the right sequence is found only if that header's
    // length is read.
    const std::optional<KeyedAnswer> error =
        readRawPacket(ipPacket("198.51.100.7", "10.0.0.1", icmpError(3, 1, ourRequest(2))));
    QVERIFY(error);
    QCOMPARE(error->destination, quint32(*AddressToLong("192.0.2.1")));
    QCOMPARE(*error->answer.from, quint32(*AddressToLong("198.51.100.7")));
    QCOMPARE(error->sequence, kSeq);
}

QTEST_GUILESS_MAIN(TestIcmpPacket)
#include "tst_icmppacket.moc"
