/*
 * Checks how echoes and status answers, heard one at a time, become rounds of history points, and
 * how such points are put in words. Each test gets a new recorder from init(), built on three
 * lambdas: a filter of servers, a sink that appends each round to m_rounds, and a clock that
 * stands still. The tests feed it through heardEcho() and heardStatus(), let the event loop run or
 * call flush(), and then look at m_rounds. The summary rows need no recorder, only points.
 */
#include "history/historyrecorder.h"
#include "history/historysummary.h"

#include <QTest>

namespace {

const Server kArena{QStringLiteral("arena.test"), QStringLiteral("27960"), QStringLiteral("q3")};
const Server kBase{QStringLiteral("10.0.0.5"), QStringLiteral("27910"), QStringLiteral("q2")};
const Server kOther{QStringLiteral("10.0.0.6"), QStringLiteral("27960"), QStringLiteral("q3")};
// The one server that init()'s filter turns down, so nothing heard of it may reach a round.
const Server kFound{QStringLiteral("10.0.0.9"), QStringLiteral("27960"), QStringLiteral("q3")};

// Without a time the round trip is 0 as well, so only the status tells silence from a reply of 0
// ms.
Measurement echoOf(std::optional<qint32> time)
{
    Measurement measured{};
    measured.echo.status = time ? EchoStatus::Success : EchoStatus::ReqTimedOut;
    measured.echo.roundTripTime = time.value_or(0);
    return measured;
}

// Two people and a bot (Quake 3's bots have no ping) on q3dm17.
QueryResult answerIn(qint32 time)
{
    QueryResult result;
    result.answered = true;
    result.roundTripTime = time;
    result.status.rules = {{QStringLiteral("mapname"), QStringLiteral("q3dm17")}};
    // The last number is the ping: two above 0 and one of 0 give the 2 humans and 1 bot expected
    // below.
    result.status.players = {{QStringLiteral("fragger"), 10, 40}, {QStringLiteral("camper"), 3, 55},
                             {QStringLiteral("Sarge"), 7, 0}};
    return result;
}

// Bears the same instant as init()'s clock, so that whole points can be compared. What is left out
// is nullopt, which is unknown, and not 0, which would be an empty server.
HistoryPoint point(const Server &server, std::optional<qint32> ping, std::optional<qint32> humans = std::nullopt,
                   std::optional<qint32> bots = std::nullopt, const QString &map = QString())
{
    return {server, QDateTime(QDate(2026, 12, 24), QTime(21, 4), Qt::UTC).toSecsSinceEpoch(), ping, humans, bots, map};
}

} // namespace

class TestHistoryRecorder : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void aRoundIsOneWrite();
    void theQueryStandsInForAMissingEcho();
    void aLongStreamIsCutIntoRounds();
    void flushWritesAtOnce();
    void summary_data();
    void summary();

private:
    // One entry for each call of the sink, so its size counts the writes.
    QList<HistoryPoints> m_rounds;
    // Declared after m_rounds, which its sink refers to: members are destroyed in reverse order,
    // so the list outlives the recorder.
    std::unique_ptr<HistoryRecorder> m_recorder;
};

void TestHistoryRecorder::init()
{
    // QTest runs all the tests on one object, so rounds left by the test before would be counted
    // in this one.
    m_rounds.clear();
    m_recorder = std::make_unique<HistoryRecorder>(
        [](const Server &server) { return server != kFound; }, [this](HistoryPoints round) { m_rounds.append(round); },
        [] { return QDateTime(QDate(2026, 12, 24), QTime(21, 4), Qt::UTC); });
}

// Echoes and statuses of a round, in any order, are one point a listed
// server, written once when nothing more is heard; servers of a search
// that are not in the list, and what was never asked, are not kept.
void TestHistoryRecorder::aRoundIsOneWrite()
{
    m_recorder->heardEcho(kArena, echoOf(18));
    m_recorder->heardStatus(kFound, answerIn(30));
    m_recorder->heardStatus(kBase, {});                  // silent
    m_recorder->heardStatus(kArena, answerIn(25));        // the echo's ping stands
    m_recorder->heardEcho(kBase, echoOf(std::nullopt)); // silent too
    Measurement unasked = echoOf(std::nullopt);
    // This server passes the filter, so only the text in unasked can keep it out of the round.
    unasked.unasked = QStringLiteral("host name not found: gone.test");
    m_recorder->heardEcho({QStringLiteral("gone.test"), "27960", "q3"}, unasked);
    // Half the quiet time after the last answer, the round must still be open.
    QTest::qWait(int(HistoryRecorder::kQuiet.count()) / 2);
    QVERIFY(m_rounds.isEmpty());
    QTRY_COMPARE(m_rounds.size(), 1);
    HistoryPoints round = m_rounds.first();
    std::sort(round.begin(), round.end(), [](const auto &a, const auto &b) { return a.server.address < b.server.address; });
    QCOMPARE(round, (HistoryPoints{point(kBase, std::nullopt), point(kArena, 18, 2, 1, QStringLiteral("q3dm17"))}));
    QTest::qWait(int(HistoryRecorder::kQuiet.count()) * 2);
    QCOMPARE(m_rounds.size(), 1);
}

// Where no echo is heard (server info asks the status alone), the query's round trip is the ping.
void TestHistoryRecorder::theQueryStandsInForAMissingEcho()
{
    m_recorder->heardStatus(kArena, answerIn(25));
    Measurement byQuery = echoOf(std::nullopt);
    byQuery.echo.status = EchoStatus::GeneralFailure; // no ICMP socket: the measurement is the query's
    // The answer travels inside the measurement, so this one call gives the ping of 31, the
    // players and the map.
    byQuery.status = answerIn(31);
    m_recorder->heardEcho(kOther, byQuery);
    QTRY_COMPARE(m_rounds.size(), 1);
    HistoryPoints round = m_rounds.first();
    std::sort(round.begin(), round.end(), [](const auto &a, const auto &b) { return a.server.address < b.server.address; });
    QCOMPARE(round, (HistoryPoints{point(kOther, 31, 2, 1, QStringLiteral("q3dm17")),
                                   point(kArena, 25, 2, 1, QStringLiteral("q3dm17"))}));
}

// Answers that never stop (the longest ping all) are still written, a minute (here 4 s) at a time.
void TestHistoryRecorder::aLongStreamIsCutIntoRounds()
{
    constexpr std::chrono::milliseconds kLongest{4000};
    m_recorder->setLongestRound(kLongest);
    QElapsedTimer running;
    running.start();
    // Gives up after 7 s, so a round that is never cut fails the test and does not hang it.
    while (m_rounds.isEmpty() && running.elapsed() < kLongest.count() + 3000) {
        m_recorder->heardEcho(kArena, echoOf(18));
        QTest::qWait(500);
    }
    QCOMPARE(m_rounds.size(), 1);
    // A round ended by a quiet spell between two echoes would have come before the 4 s were over.
    QVERIFY(running.elapsed() >= kLongest.count());
    // The same server was heard about every half second, yet it has one point.
    QCOMPARE(m_rounds.first().size(), 1);
}

void TestHistoryRecorder::flushWritesAtOnce()
{
    m_recorder->flush();
    QVERIFY(m_rounds.isEmpty()); // nothing to write
    m_recorder->heardEcho(kArena, echoOf(18));
    m_recorder->flush();
    // No event loop has run since flush(), so the write must happen within the call.
    QCOMPARE(m_rounds.size(), 1);
}

void TestHistoryRecorder::summary_data()
{
    QTest::addColumn<HistoryPoints>("points");
    QTest::addColumn<QString>("said");
    QTest::newRow("nothing") << HistoryPoints{} << "last 24 hours: nothing measured";
    QTest::newRow("one point") << HistoryPoints{point(kArena, 21, 3)} << "last 24 hours: ping 21 ms; players 3";
    // Sorted, the pings are 18, 21, 22, 35: of an even count the median is the lower of the middle
    // two, 21. Likewise 40 and 44 give 40 in the last row.
    QTest::newRow("a day") << HistoryPoints{point(kArena, 35, 0), point(kArena, 18, 6), point(kArena, 21, 2),
                                            point(kArena, 22, 4)}
                           << "last 24 hours: ping 18 to 35 ms, median 21; players 0 to 6";
    // Silences are counted apart and stay out of the ranges; a single value is said without "to"
    // or a median.
    QTest::newRow("silences") << HistoryPoints{point(kArena, std::nullopt), point(kArena, 20, 1),
                                               point(kArena, std::nullopt)}
                              << "last 24 hours: ping 20 ms; players 1; no answer 2 times";
    QTest::newRow("only silence") << HistoryPoints{point(kArena, std::nullopt)} << "last 24 hours: no answer once";
    QTest::newRow("a ping without players (Quake 2's echo alone)")
        << HistoryPoints{point(kBase, 40), point(kBase, 44)} << "last 24 hours: ping 40 to 44 ms, median 40";
}

void TestHistoryRecorder::summary()
{
    QFETCH(HistoryPoints, points);
    QFETCH(QString, said);
    QCOMPARE(historySummary(points), said);
}

QTEST_GUILESS_MAIN(TestHistoryRecorder)
#include "tst_historyrecorder.moc"
