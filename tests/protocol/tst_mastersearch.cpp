#include "protocol/mastersearch.h"
#include "support/testmaster.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

namespace {

const QByteArray kPrefix("\xff\xff\xff\xff", 4);

// Servers 10.0.x.y:27960, as many as asked.
QList<ListedServer> tenServers(int count)
{
    QList<ListedServer> servers;
    for (int i = 0; i < count; ++i)
        servers.append(listedServer(QStringLiteral("10.0.%1.%2").arg(i >> 8).arg((i & 0xFF) + 1), 27960));
    return servers;
}

// What qstat lists of a master: its servers' "address:port", in order.
QStringList quakestatListing(const QString &kind, quint16 port)
{
    QProcess qstat;
    qstat.start(QStringLiteral("quakestat"), {"-raw", ",", "-retry", "1", kind, QStringLiteral("127.0.0.1:%1").arg(port)});
    QElapsedTimer clock;
    clock.start();
    while (qstat.state() != QProcess::NotRunning && clock.elapsed() < 20000)
        QTest::qWait(20); // our master answers on this event loop
    QStringList servers;
    for (const QByteArray &line : qstat.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> fields = line.split(',');
        if (fields.size() >= 2 && fields[0].endsWith('S'))
            servers.append(QString::fromLatin1(fields[1]));
    }
    return servers;
}

struct Asked {
    bool done = false;
    FoundServers answer;
};

} // namespace

Q_DECLARE_METATYPE(TestMaster::EndMark)

// The search against masters of our own on 127.0.0.1: no packet leaves the machine.
class TestMasterSearch : public QObject
{
    Q_OBJECT
private slots:
    void quake3AnswerOverManyDatagrams();
    void everyFormOfAnswerIsReadWhole_data();
    void everyFormOfAnswerIsReadWhole();
    void quake2Answer();
    void strangersDoNotCount();
    void silentMasterGivesUpAfterTwoSeconds();
    void refusesWhatItCannotAsk();
    void qstatReadsOurMasterAsWeDo_data();
    void qstatReadsOurMasterAsWeDo();
};

void TestMasterSearch::quake3AnswerOverManyDatagrams()
{
    TestMaster master;
    master.servers = tenServers(250);
    master.perDatagram = 40;
    MasterSearch search;
    Asked asked;
    QElapsedTimer clock;
    clock.start();
    QVERIFY(search.search("127.0.0.1", master.port(), Game::Q3Test, [&](const FoundServers &a) { asked = {true, a}; }));
    QVERIFY(!asked.done);
    QTRY_VERIFY(asked.done);
    QVERIFY(clock.elapsed() < 500); // done at the last datagram of each question, not at the deadline
    QVERIFY(asked.answer.answered);
    QCOMPARE(asked.answer.servers.size(), 250); // both protocols' answers, each server once
    QCOMPARE(dottedAddress(asked.answer.servers.first()), QStringLiteral("10.0.0.1"));
    QCOMPARE(asked.answer.servers.first().port, quint16(27960));
    QCOMPARE(master.requests, (QList<QByteArray>{kPrefix + "getservers 68 empty full", kPrefix + "getservers 71 empty full"}));
}

// The forms real masters write, each listing 300 servers for protocol 68
// and 300 others for 71 in datagrams of 100.
void TestMasterSearch::everyFormOfAnswerIsReadWhole_data()
{
    QTest::addColumn<TestMaster::EndMark>("endMark");
    QTest::addColumn<QByteArray>("beforeEntries");
    QTest::addColumn<bool>("endsAtTheDeadline");
    QTest::newRow("a mark on the last datagram (dpmaster 2)") << TestMaster::EndMark::LastDatagram << QByteArray() << false;
    QTest::newRow("a mark on every datagram (dpmaster 1)") << TestMaster::EndMark::EveryDatagram << QByteArray() << false;
    QTest::newRow("a bare mark") << TestMaster::EndMark::Bare << QByteArray() << false;
    QTest::newRow("bytes before the first entry") << TestMaster::EndMark::LastDatagram << QByteArray("\0\0\n", 3)
                                                  << false;
    QTest::newRow("no mark at all") << TestMaster::EndMark::None << QByteArray() << true;
}

void TestMasterSearch::everyFormOfAnswerIsReadWhole()
{
    QFETCH(TestMaster::EndMark, endMark);
    QFETCH(QByteArray, beforeEntries);
    QFETCH(bool, endsAtTheDeadline);
    TestMaster master;
    for (int i = 0; i < 600; ++i)
        master.byProtocol[i < 300 ? 68 : 71].append(listedServer(QStringLiteral("10.%1.%2.1").arg(i / 250).arg(i % 250), 27960));
    master.perDatagram = 100;
    master.endMark = endMark;
    master.beforeEntries = beforeEntries;
    MasterSearch search;
    Asked asked;
    QElapsedTimer clock;
    clock.start();
    QVERIFY(search.search("127.0.0.1", master.port(), Game::Q3Test, [&](const FoundServers &a) { asked = {true, a}; }));
    QTRY_VERIFY_WITH_TIMEOUT(asked.done, 4000);
    QCOMPARE(asked.answer.servers.size(), 600);
    QVERIFY(asked.answer.answered);
    if (endsAtTheDeadline)
        QVERIFY2(clock.elapsed() >= 1990, qPrintable(QString::number(clock.elapsed())));
    else
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
}

void TestMasterSearch::quake2Answer()
{
    TestMaster master;
    master.servers = tenServers(3);
    MasterSearch search;
    Asked asked;
    QVERIFY(search.search("127.0.0.1", master.port(), Game::Quake2, [&](const FoundServers &a) { asked = {true, a}; }));
    QTRY_VERIFY(asked.done);
    QCOMPARE(asked.answer.servers.size(), 3);
    QCOMPARE(master.requests, QList<QByteArray>{QByteArray("query\n\0", 7)});
}

void TestMasterSearch::strangersDoNotCount()
{
    TestMaster master;
    master.servers = tenServers(2);
    master.strangerFirst = true;
    MasterSearch search;
    Asked asked;
    QVERIFY(search.search("127.0.0.1", master.port(), Game::Q3Test, [&](const FoundServers &a) { asked = {true, a}; }));
    QTRY_VERIFY(asked.done);
    QCOMPARE(asked.answer.servers.size(), 2);
    for (const ListedServer &server : asked.answer.servers)
        QVERIFY(dottedAddress(server) != QStringLiteral("10.39.15.1")); // the stranger's 9999
}

void TestMasterSearch::silentMasterGivesUpAfterTwoSeconds()
{
    TestMaster master;
    master.silent = true;
    MasterSearch search;
    Asked asked;
    QElapsedTimer clock;
    clock.start();
    QVERIFY(search.search("127.0.0.1", master.port(), Game::Q3Test, [&](const FoundServers &a) { asked = {true, a}; }));
    QTRY_VERIFY_WITH_TIMEOUT(asked.done, 4000);
    QVERIFY2(clock.elapsed() >= 1990 && clock.elapsed() < 2500, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(!asked.answer.answered);
    QVERIFY(asked.answer.servers.isEmpty());
}

void TestMasterSearch::refusesWhatItCannotAsk()
{
    MasterSearch search;
    for (const char *address : {"master.example.test", "0.0.0.0", "1..3.4"})
        QVERIFY(!search.search(QLatin1String(address), 27950, Game::Q3Test, [](const FoundServers &) { QFAIL("answered"); }));
    QVERIFY(!search.search("127.0.0.1", 0, Game::Q3Test, [](const FoundServers &) { QFAIL("answered"); }));
}

void TestMasterSearch::qstatReadsOurMasterAsWeDo_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<Game>("game");
    QTest::addColumn<TestMaster::EndMark>("endMark");
    QTest::addColumn<QByteArray>("beforeEntries");
    QTest::newRow("quake 3 over several datagrams") << "-q3m" << Game::Q3Test << TestMaster::EndMark::LastDatagram
                                                    << QByteArray();
    QTest::newRow("quake 3, a mark on every datagram") << "-q3m" << Game::Q3Test
                                                       << TestMaster::EndMark::EveryDatagram << QByteArray();
    QTest::newRow("quake 3, a bare mark") << "-q3m" << Game::Q3Test << TestMaster::EndMark::Bare << QByteArray();
    QTest::newRow("quake 3, bytes before the first entry") << "-q3m" << Game::Q3Test
                                                           << TestMaster::EndMark::LastDatagram << QByteArray("\n\n");
    QTest::newRow("quake 2") << "-q2m" << Game::Quake2 << TestMaster::EndMark::LastDatagram << QByteArray();
}

// qstat asks every server it lists: they stand on loopback addresses where
// nobody listens, and are down at once.
void TestMasterSearch::qstatReadsOurMasterAsWeDo()
{
    QFETCH(QString, kind);
    QFETCH(Game, game);
    QFETCH(TestMaster::EndMark, endMark);
    QFETCH(QByteArray, beforeEntries);
    if (QStandardPaths::findExecutable("quakestat").isEmpty())
        QSKIP("qstat's reading of our master is not compared: qstat (quakestat) is not installed");
    TestMaster master;
    for (int i = 0; i < 70; ++i)
        master.servers.append(listedServer(QStringLiteral("127.0.%1.%2").arg(1 + i / 50).arg(1 + i % 50), quint16(27960 + i % 3)));
    master.perDatagram = 25;
    master.endMark = endMark;
    master.beforeEntries = beforeEntries;
    MasterSearch search;
    Asked asked;
    QVERIFY(search.search("127.0.0.1", master.port(), game, [&](const FoundServers &a) { asked = {true, a}; }));
    QTRY_VERIFY(asked.done);
    QStringList ours;
    for (const ListedServer &server : std::as_const(asked.answer.servers))
        ours.append(dottedAddress(server) + u':' + QString::number(server.port));
    QStringList theirs = quakestatListing(kind, master.port());
    QCOMPARE(ours.size(), 70);
    ours.sort();
    theirs.sort();
    QCOMPARE(theirs, ours);
}

QTEST_GUILESS_MAIN(TestMasterSearch)
#include "tst_mastersearch.moc"
