/*
 * Runs MasterSearch against a scripted UDP master in the same process and checks what its callback
 * receives. Each test that expects an answer sets up the fake master, starts a search on its port,
 * then spins the event loop until the callback fills an Asked. Master and search share one thread,
 * so neither makes progress until a QTRY macro runs that loop. The fake also keeps the raw
 * requests, which lets tests compare the exact bytes sent.
 */
#include "query/mastersearch.h"

#include <QElapsedTimer>
#include <QNetworkDatagram>
#include <QTest>
#include <QUdpSocket>

namespace {

const QByteArray kPrefix("\xff\xff\xff\xff", 4);

QByteArray entryOf(quint32 i)
{
    // The index fills the two middle address bytes, high byte first: 9999 is 0x270F, giving
    // 10.39.15.1. Entries are distinct up to 65535, after which they repeat. The port is also high
    // byte first, 0x6d38 being 27960.
    const char bytes[] = {10, char(i >> 8), char(i & 0xFF), 1, char(0x6d), char(0x38)}; // 10.x.y.1:27960
    return QByteArray(bytes, sizeof bytes);
}

// A master server of the test's own on 127.0.0.1, on the test's event loop.
class FakeMaster : public QObject
{
public:
    int servers = 0;          // listed as 10.x.y.1:27960
    // Must be above zero when servers are listed, or the loop in replies() never advances.
    int perDatagram = 100;    // entries in each datagram of a Quake 3 answer
    bool silent = false;
    bool strangerFirst = false; // a stranger's listing reaches the asker before the answer
    QList<QByteArray> requests;

    FakeMaster()
    {
        // Port 0 lets the system pick a free port, which port() reads back. Both sockets share the
        // address, so only the port tells the stranger from the master.
        m_socket.bind(QHostAddress::LocalHost, 0);
        m_stranger.bind(QHostAddress::LocalHost, 0);
        connect(&m_socket, &QUdpSocket::readyRead, this, [this] { answer(); });
    }
    quint16 port() const { return m_socket.localPort(); }

private:
    void answer()
    {
        // Several questions can be waiting behind one readyRead, so the socket is drained.
        // Requests are recorded even when the master stays silent.
        while (m_socket.hasPendingDatagrams()) {
            const QNetworkDatagram request = m_socket.receiveDatagram();
            requests.append(request.data());
            if (silent)
                continue;
            // This is a complete answer with its own end marker, so a search that accepted it
            // could gain a server or finish a question early.
            if (strangerFirst)
                m_stranger.writeDatagram(kPrefix + "getserversResponse\\" + entryOf(9999) + QByteArray("\\EOT\0\0\0", 7),
                                         request.senderAddress(), quint16(request.senderPort()));
            for (const QByteArray &reply : replies(request.data()))
                m_socket.writeDatagram(reply, request.senderAddress(), quint16(request.senderPort()));
        }
    }

    QList<QByteArray> replies(const QByteArray &request) const
    {
        if (request.startsWith("query")) {
            // The Quake 2 form is one datagram of back-to-back entries, with no separators or end
            // marker; perDatagram has no effect here.
            QByteArray reply = kPrefix + "servers ";
            for (int i = 0; i < servers; ++i)
                reply += entryOf(quint32(i));
            return {reply};
        }
        QList<QByteArray> replies;
        int i = 0;
        // The body runs at least once, so an empty list still yields a datagram holding just the
        // end marker. With 250 servers and 40 per datagram it makes seven, the last with 10
        // entries.
        do {
            QByteArray reply = kPrefix + "getserversResponse";
            for (int in = 0; in < perDatagram && i < servers; ++in, ++i)
                reply += '\\' + entryOf(quint32(i));
            // Only the final datagram gets the marker. The explicit length of 7 keeps its three
            // zero bytes.
            if (i >= servers)
                reply += QByteArray("\\EOT\0\0\0", 7);
            replies.append(reply);
        } while (i < servers);
        return replies;
    }

    QUdpSocket m_socket;
    QUdpSocket m_stranger;
};

// The done flag separates a callback that reported nothing from one that has not run.
struct Asked {
    bool done = false;
    FoundServers answer;
};

} // namespace

// The search against masters of our own on 127.0.0.1: no packet leaves the machine.
class TestMasterSearch : public QObject
{
    Q_OBJECT
private slots:
    void quake3AnswerOverManyDatagrams();
    void quake2Answer();
    void strangersDoNotCount();
    void silentMasterGivesUpAfterTwoSeconds();
    void refusesWhatItCannotAsk();
};

void TestMasterSearch::quake3AnswerOverManyDatagrams()
{
    FakeMaster master;
    master.servers = 250;
    master.perDatagram = 40;
    MasterSearch search;
    Asked asked;
    QElapsedTimer clock;
    clock.start();
    QVERIFY(search.search("127.0.0.1", master.port(), QueryGame::Quake3, [&](const FoundServers &a) { asked = {true, a}; }));
    // The callback must not run inside search() itself.
    QVERIFY(!asked.done);
    QTRY_VERIFY(asked.done);
    QVERIFY(clock.elapsed() < 500); // done at the last datagram of each question, not at the deadline
    QVERIFY(asked.answer.answered);
    QCOMPARE(asked.answer.servers.size(), 250); // both protocols' answers, each server once
    QCOMPARE(dottedAddress(asked.answer.servers.first()), QStringLiteral("10.0.0.1"));
    QCOMPARE(asked.answer.servers.first().port, quint16(27960));
    // Fixes the order of the questions and that each is sent once. The extra parentheses keep the
    // commas in the list from splitting the macro's arguments.
    QCOMPARE(master.requests, (QList<QByteArray>{kPrefix + "getservers 68 empty full", kPrefix + "getservers 71 empty full"}));
}

void TestMasterSearch::quake2Answer()
{
    FakeMaster master;
    master.servers = 3;
    MasterSearch search;
    Asked asked;
    QVERIFY(search.search("127.0.0.1", master.port(), QueryGame::Quake2, [&](const FoundServers &a) { asked = {true, a}; }));
    QTRY_VERIFY(asked.done);
    QCOMPARE(asked.answer.servers.size(), 3);
    // The length of 7 includes the trailing zero byte, which is part of the expected request.
    QCOMPARE(master.requests, QList<QByteArray>{QByteArray("query\n\0", 7)});
}

void TestMasterSearch::strangersDoNotCount()
{
    FakeMaster master;
    master.servers = 2;
    master.strangerFirst = true;
    MasterSearch search;
    Asked asked;
    QVERIFY(search.search("127.0.0.1", master.port(), QueryGame::Quake3, [&](const FoundServers &a) { asked = {true, a}; }));
    QTRY_VERIFY(asked.done);
    QCOMPARE(asked.answer.servers.size(), 2);
    for (const ListedServer &server : asked.answer.servers)
        QVERIFY(dottedAddress(server) != QStringLiteral("10.39.15.1")); // the stranger's 9999
}

void TestMasterSearch::silentMasterGivesUpAfterTwoSeconds()
{
    FakeMaster master;
    master.silent = true;
    MasterSearch search;
    Asked asked;
    QElapsedTimer clock;
    clock.start();
    QVERIFY(search.search("127.0.0.1", master.port(), QueryGame::Quake3, [&](const FoundServers &a) { asked = {true, a}; }));
    // The wait exceeds the two-second deadline, so a late finish is reported by the elapsed-time
    // check below.
    QTRY_VERIFY_WITH_TIMEOUT(asked.done, 4000);
    QVERIFY2(clock.elapsed() >= 1990 && clock.elapsed() < 2500, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(!asked.answer.answered);
    QVERIFY(asked.answer.servers.isEmpty());
}

void TestMasterSearch::refusesWhatItCannotAsk()
{
    MasterSearch search;
    // A host name, the unspecified address and an address with an empty part must each be refused
    // by the return value, without a callback.
    for (const char *address : {"master.example.test", "0.0.0.0", "1..3.4"})
        QVERIFY(!search.search(QLatin1String(address), 27950, QueryGame::Quake3, [](const FoundServers &) { QFAIL("answered"); }));
    // The address is one the other tests search successfully, so the refusal comes down to port 0.
    QVERIFY(!search.search("127.0.0.1", 0, QueryGame::Quake3, [](const FoundServers &) { QFAIL("answered"); }));
}

QTEST_GUILESS_MAIN(TestMasterSearch)
#include "tst_mastersearch.moc"
