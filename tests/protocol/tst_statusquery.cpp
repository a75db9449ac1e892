/*
 * Runs StatusQuery against UDP responders on the loopback address and checks what it reports: the
 * answer, the round trip time and the number of packets sent. A test starts a responder with a
 * chosen behaviour, passes its port as text to the query along with a lambda, then lets the event
 * loop run until the lambda has filled a local Answer. The lambdas write to the test's locals by
 * reference, so a test waits for its callbacks before it ends. The time limits follow from the
 * responders' delays, so a change to a delay needs its limits changed too.
 */
#include "protocol/statusquery.h"
#include "support/gameresponder.h"
#include "support/gamerows.h"

#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A time-out calls the callback too, with result.answered false, so done is needed to tell "given
// up" from "still waiting".
struct Answer {
    bool done = false;
    QueryResult result;
};

} // namespace

// The query against game servers of our own on 127.0.0.1: no packet leaves the machine.
class TestStatusQuery : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs the private slots in this order; a slot ending in _data fills the table for the
    // test of the same name, which then runs once for each row.
    void answersOfEveryGame_data();
    void answersOfEveryGame();
    void serversSideBySide();
    void aReplyReadLateIsTimedByItsArrival();
    void lostFirstPacketIsSentAgain();
    void silentServerGivesUpAfterASecond();
    void strangersAndJunkAreIgnored();
    void oneAddressAndPortForBothGames();
    void theInfoIsAnExchangeOfItsOwn();
    void refusesWhatItCannotAsk_data();
    void refusesWhatItCannotAsk();
};

void TestStatusQuery::answersOfEveryGame_data()
{
    addGameRows();
}

void TestStatusQuery::answersOfEveryGame()
{
    QFETCH(Game, game);
    const QString tag = gameProfile(game).tag;
    GameResponder server(game, {.delayMs = 24});
    StatusQuery query;
    Answer answer;
    QVERIFY(query.query("127.0.0.1", QString::number(server.port()), tag, [&](const QueryResult &result) {
        answer = {true, result};
    }));
    QVERIFY(!answer.done); // never before the call returns
    // The reply is read only while the event loop runs, and this macro runs it until the flag is
    // set, for five seconds at most by default.
    QTRY_VERIFY(answer.done);
    QVERIFY(answer.result.answered);
    // The responder holds its reply for 24 ms, so a smaller time would be wrong; the limit of 100
    // leaves 76 ms for a slow machine.
    QVERIFY2(answer.result.roundTripTime >= 24 && answer.result.roundTripTime < 100,
             qPrintable(QString::number(answer.result.roundTripTime)));
    QCOMPARE(answer.result.status.hostName(game), QStringLiteral("our ") + tag);
    QCOMPARE(answer.result.status.players.size(), 1);
}

// Many servers at once, each answered after its own delay, none waiting for another.
void TestStatusQuery::serversSideBySide()
{
    StatusQuery query;
    std::vector<std::unique_ptr<GameResponder>> servers;
    // Sized before the first query, so that each callback finds its element; i is captured by
    // value because the loop moves on before a callback runs.
    QList<Answer> answers(30);
    for (int i = 0; i < 30; ++i) {
        // Delays run from 0 to 90 ms, three servers to each: number 17 answers after 70 ms.
        servers.push_back(std::make_unique<GameResponder>(Game::Q3Test, GameResponder::Behaviour{.delayMs = 10 * (i % 10)}));
        QVERIFY(query.query("127.0.0.1", QString::number(servers.back()->port()), "q3",
                            [&answers, i](const QueryResult &result) { answers[i] = {true, result}; }));
    }
    QElapsedTimer clock;
    clock.start();
    QTRY_VERIFY(std::all_of(answers.cbegin(), answers.cend(), [](const Answer &a) { return a.done; }));
    // One after another, the delays alone would add up to 3 * (0 + 10 + ... + 90) = 1350 ms, so
    // passing under 400 means they overlapped.
    QVERIFY(clock.elapsed() < 400);
    for (int i = 0; i < 30; ++i) {
        QVERIFY(answers[i].result.answered);
        QVERIFY(answers[i].result.roundTripTime >= 10 * (i % 10));
        // Each time is held against its own server's delay: for number 17, from 70 to under 130
        // ms. A reply matched to the wrong query would tend to fall outside.
        QVERIFY(answers[i].result.roundTripTime < 10 * (i % 10) + 60);
    }
    QCOMPARE(query.pending(), 0);
}

// A busy window reads a reply late: its time is still the time it came in.
void TestStatusQuery::aReplyReadLateIsTimedByItsArrival()
{
    // A server that answers at once, without the event loop.
    const int server = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    QVERIFY(server >= 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof at;
    QVERIFY(::bind(server, reinterpret_cast<const sockaddr *>(&at), sizeof at) == 0);
    // The port was zero at bind, so the kernel picked a free one; this call writes it back into
    // the address, in network byte order, hence ntohs below.
    QVERIFY(::getsockname(server, reinterpret_cast<sockaddr *>(&at), &size) == 0);
    StatusQuery query;
    Answer answer;
    QVERIFY(query.query("127.0.0.1", QString::number(ntohs(at.sin_port)), "q3",
                        [&](const QueryResult &result) { answer = {true, result}; }));
    char request[64];
    sockaddr_in from{};
    socklen_t fromSize = sizeof from;
    // This blocks with no event loop running, so it needs the request to have been sent before
    // query() returned. It also fills in the address to reply to.
    QVERIFY(::recvfrom(server, request, sizeof request, 0, reinterpret_cast<sockaddr *>(&from), &fromSize) > 0);
    const QByteArray reply("\xff\xff\xff\xffstatusResponse\n\\sv_hostname\\at once\n");
    QVERIFY(::sendto(server, reply.constData(), size_t(reply.size()), 0, reinterpret_cast<const sockaddr *>(&from),
                     fromSize) == reply.size());
    QThread::msleep(300); // the window is busy; the reply waits in the socket
    QTRY_VERIFY(answer.done);
    ::close(server);
    QVERIFY(answer.result.answered);
    // Timed when it was read, the reply would show at least the 300 ms of sleep.
    QVERIFY2(answer.result.roundTripTime < 100, qPrintable(QString::number(answer.result.roundTripTime)));
}

void TestStatusQuery::lostFirstPacketIsSentAgain()
{
    GameResponder server(Game::Quake2, {.ignoreFirst = 1});
    StatusQuery query;
    Answer answer;
    QElapsedTimer clock;
    clock.start();
    QVERIFY(query.query("127.0.0.1", QString::number(server.port()), "q2", [&](const QueryResult &r) { answer = {true, r}; }));
    QTRY_VERIFY(answer.done);
    QVERIFY(answer.result.answered);
    // The first request gets no reply, so an answer can follow only the second, which must not go
    // out before half a second has passed.
    QVERIFY(clock.elapsed() >= 500);
    QVERIFY(answer.result.roundTripTime < 100); // timed from the second packet
    // The ignored request is counted as well.
    QCOMPARE(server.requests(), 2);
}

void TestStatusQuery::silentServerGivesUpAfterASecond()
{
    GameResponder server(Game::Q3Test, {.silent = true});
    GameResponder late(Game::Q3Test, {.delayMs = 1300});
    StatusQuery query;
    Answer silent, tooLate;
    QElapsedTimer clock;
    clock.start();
    QVERIFY(query.query("127.0.0.1", QString::number(server.port()), "q3", [&](const QueryResult &r) { silent = {true, r}; }));
    QVERIFY(query.query("127.0.0.1", QString::number(late.port()), "q3", [&](const QueryResult &r) { tooLate = {true, r}; }));
    QTRY_VERIFY(silent.done && tooLate.done);
    // The lower limit is 10 ms short of a second, for a timer that fires slightly early; the upper
    // one lies below the 1300 ms at which the late server first replies.
    QVERIFY2(clock.elapsed() >= 990 && clock.elapsed() < 1200, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(!silent.result.answered);
    QVERIFY(!tooLate.result.answered);
    // The first packet and a single resend, then no more.
    QCOMPARE(server.requests(), 2);
    // Giving up comes at about 1000 ms, so 800 more reach past 1300 ms, when the first late reply
    // is due.
    QTest::qWait(800); // the late answers arrive and are ignored
    QCOMPARE(query.pending(), 0);
}

void TestStatusQuery::strangersAndJunkAreIgnored()
{
    // The 35 bytes are the whole text, 4 + 14 + 1 + 12 + 4, with no newline after the last value;
    // the host name must still be read.
    GameResponder server(Game::Q3Test, {.delayMs = 30, .strangersFirst = true,
                                             .reply = QByteArray("\xff\xff\xff\xffstatusResponse\n\\sv_hostname\\cut", 35)});
    StatusQuery query;
    Answer answer;
    QVERIFY(query.query("127.0.0.1", QString::number(server.port()), "q3", [&](const QueryResult &r) { answer = {true, r}; }));
    QTRY_VERIFY(answer.done);
    QVERIFY(answer.result.answered);
    QVERIFY(answer.result.roundTripTime >= 30); // not the stranger's copy sent at once
    QCOMPARE(answer.result.status.hostName(Game::Q3Test), QStringLiteral("cut"));
}

// A list may hold one address and port for both games: each game's question
// gets its own answer, the one its game reads, or its time-out.
void TestStatusQuery::oneAddressAndPortForBothGames()
{
    GameResponder server(Game::Q3Test, {.delayMs = 20});
    const QString port = QString::number(server.port());
    StatusQuery query;
    Answer quake3, quake2, quake3Again;
    QVERIFY(query.query("127.0.0.1", port, "q3", [&](const QueryResult &r) { quake3 = {true, r}; }));
    QVERIFY(query.query("127.0.0.1", port, "q2", [&](const QueryResult &r) { quake2 = {true, r}; }));
    QVERIFY(query.query("127.0.0.1", port, "q3", [&](const QueryResult &r) { quake3Again = {true, r}; }));
    // Three calls make two exchanges, yet both q3 callbacks are called.
    QCOMPARE(query.pending(), 2); // the second q3 question joins the first
    QTRY_VERIFY(quake3.done && quake3Again.done);
    QVERIFY(quake3.result.answered && quake3Again.result.answered);
    QCOMPARE(quake3.result.status.hostName(Game::Q3Test), QStringLiteral("our q3"));
    QVERIFY(!quake2.done); // the Quake 3 reply is no answer to Quake 2's question
    // The q2 question ends by its one-second time-out, which 2000 ms covers.
    QTRY_VERIFY_WITH_TIMEOUT(quake2.done, 2000);
    QVERIFY(!quake2.result.answered);
    QCOMPARE(query.pending(), 0);
}

// The status and the info of one server are asked side by side: each reply
// answers its own question. Quake 2 has no info to ask.
void TestStatusQuery::theInfoIsAnExchangeOfItsOwn()
{
    GameResponder server(Game::Q3Test, {.delayMs = 20});
    const QString port = QString::number(server.port());
    StatusQuery query;
    Answer status, info;
    QVERIFY(query.query("127.0.0.1", port, "q3", [&](const QueryResult &r) { status = {true, r}; }));
    QVERIFY(query.queryInfo("127.0.0.1", port, "q3", [&](const QueryResult &r) { info = {true, r}; }));
    // A refused question leaves nothing pending, so the count below stays at two.
    QVERIFY(!query.queryInfo("127.0.0.1", port, "q2", [](const QueryResult &) {}));
    QCOMPARE(query.pending(), 2);
    QTRY_VERIFY(status.done && info.done);
    QVERIFY(status.result.answered && info.result.answered);
    QCOMPARE(status.result.status.hostName(Game::Q3Test), QStringLiteral("our q3"));
    // Each result fills only its own part of the status: info stays empty here, rules and players
    // in the other.
    QVERIFY(status.result.status.info.isEmpty());
    QVERIFY(info.result.status.rules.isEmpty() && info.result.status.players.isEmpty());
    QVERIFY(info.result.status.info.contains(QPair<QString, QString>("g_humanplayers", "0")));
    QVERIFY(info.result.roundTripTime >= 15);
    QCOMPARE(server.requests(), 2);
}

void TestStatusQuery::refusesWhatItCannotAsk_data()
{
    // Each row spoils one argument and keeps the other two valid, so a refusal can only come from
    // that one.
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("game");
    QTest::newRow("another game") << "127.0.0.1" << "27910" << "quake";
    QTest::newRow("a host name") << "q2.example.net" << "27910" << "q2";
    QTest::newRow("no address") << "0.0.0.0" << "27910" << "q2";
    QTest::newRow("a port that is no number") << "127.0.0.1" << "27x" << "q3";
    // Cut to 16 bits, 70000 would become 4464, a valid port, so the range must be checked before
    // narrowing.
    QTest::newRow("a port too large") << "127.0.0.1" << "70000" << "q3";
}

void TestStatusQuery::refusesWhatItCannotAsk()
{
    QFETCH(QString, address);
    QFETCH(QString, port);
    QFETCH(QString, game);
    StatusQuery query;
    // A refusal is the false return alone; a callback made during the call would fail the test
    // through QFAIL.
    QVERIFY(!query.query(address, port, game, [](const QueryResult &) { QFAIL("answered"); }));
    QCOMPARE(query.pending(), 0);
}

// Makes a QCoreApplication, which gives sockets and timers their event loop without needing a
// display.
QTEST_GUILESS_MAIN(TestStatusQuery)
#include "tst_statusquery.moc"
