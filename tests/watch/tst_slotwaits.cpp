#include "run/entryserver.h"
#include "support/scriptedprobe.h"
#include "watch/slotwaits.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

namespace {

const QDateTime kNow(QDate(2026, 12, 24), QTime(21, 4));

// A Quake 3 server's status: its players, bots included, of public slots.
ScriptedProbe::Query playing(int players, int publicSlots)
{
    ScriptedProbe::Query query;
    query.result.answered = true;
    query.result.status.rules = {{"sv_maxclients", QString::number(publicSlots + 2)}, {"sv_privateClients", "2"}};
    for (int i = 0; i < players; ++i)
        query.result.status.players.append({QStringLiteral("bot%1").arg(i), 0, 0});
    return query;
}

ServerEntry server(const QString &address, const QString &game = QStringLiteral("q3"))
{
    return {QStringLiteral("arena"), address, QStringLiteral("27960"), QStringLiteral("?"), game};
}

} // namespace

Q_DECLARE_METATYPE(ServerEntry)

// Waiting for a slot: full servers asked every two seconds until a public
// slot is free, then joined (or told), through a probe the test scripts.
class TestSlotWaits : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void aFreeSlotEndsTheWaitWithinOnePoll();
    void eachServerIsAskedOncePerTwoSecondsWhoeverAsks();
    void aSilentServerIsStillWaitedFor();
    void theFirstFreeServerIsJoinedAndTheOtherWaitsEnd();
    void notifyOnlyEndsNoOtherWait();
    void aServerThatCannotBeAskedIsNotWaitedFor();
    void anotherFeaturesAnswerOpensTheSlotAtOnce();

private:
    std::unique_ptr<ScriptedProbe> m_probe;
    std::unique_ptr<SlotWaits> m_waits;
};

void TestSlotWaits::init()
{
    qRegisterMetaType<ServerEntry>();
    m_probe = std::make_unique<ScriptedProbe>();
    m_waits = std::make_unique<SlotWaits>(*m_probe, [] { return kNow; });
}

void TestSlotWaits::cleanup()
{
    m_waits.reset(); // before the probe it asks
    m_probe.reset();
}

void TestSlotWaits::aFreeSlotEndsTheWaitWithinOnePoll()
{
    m_probe->queries["10.0.0.5"] = playing(4, 4);
    QSignalSpy free(m_waits.get(), &SlotWaits::slotFree);
    QVERIFY(m_waits->start(server("10.0.0.5")));
    QCOMPARE(m_waits->noteOf(serverOf(server("10.0.0.5"))), QStringLiteral("waiting for a slot since 21:04"));
    QTRY_COMPARE(m_probe->queried.size(), 1);
    QTest::qWait(100);
    QVERIFY(free.isEmpty());
    m_probe->queries["10.0.0.5"] = playing(3, 4); // a player left
    QElapsedTimer opened;
    opened.start();
    QTRY_COMPARE_WITH_TIMEOUT(free.size(), 1, SlotWaits::kPollMs + 500);
    QVERIFY(opened.elapsed() <= SlotWaits::kPollMs + 200);
    QCOMPARE(free.first().at(0).value<ServerEntry>(), server("10.0.0.5"));
    QCOMPARE(free.first().at(1).toBool(), true); // to join
    QVERIFY(m_waits->isEmpty());
    QCOMPARE(m_waits->noteOf(serverOf(server("10.0.0.5"))), QString());
}

// The wait's polls and another feature's questions (server info, ping all)
// together ask a waited server once per two seconds at most; the other
// feature gets the answer of the question last sent.
void TestSlotWaits::eachServerIsAskedOncePerTwoSecondsWhoeverAsks()
{
    m_probe->queries["10.0.0.5"] = playing(4, 4);
    QVERIFY(m_waits->start(server("10.0.0.5")));
    QElapsedTimer clock;
    clock.start();
    int answeredOthers = 0;
    while (clock.elapsed() < 5000) {
        QVERIFY(m_probe->askStatus(serverOf(server("10.0.0.5")), [&answeredOthers](const QueryResult &result) {
            answeredOthers += result.answered ? 1 : 0;
        }));
        QTest::qWait(250);
    }
    QCOMPARE(m_probe->queried.size(), 3); // at 0, 2 and 4 seconds
    QVERIFY(answeredOthers >= 19);
    m_waits->stopAll();
    // No longer waited for, the server is asked as often as it is asked about.
    QVERIFY(m_probe->askStatus(serverOf(server("10.0.0.5")), [](const QueryResult &) {}));
    QTRY_COMPARE(m_probe->queried.size(), 4);
}

void TestSlotWaits::aSilentServerIsStillWaitedFor()
{
    QSignalSpy changed(m_waits.get(), &SlotWaits::changed);
    QVERIFY(m_waits->start(server("10.0.0.9"))); // it never answers
    QTRY_COMPARE(m_waits->noteOf(serverOf(server("10.0.0.9"))),
                 QStringLiteral("waiting for a slot since 21:04; no answer since 21:04"));
    QTRY_COMPARE_WITH_TIMEOUT(m_probe->queried.size(), 2, SlotWaits::kPollMs + 500);
    QVERIFY(m_waits->isWaiting(serverOf(server("10.0.0.9"))));
    // It answers again, full: the note says so.
    m_probe->queries["10.0.0.9"] = playing(4, 4);
    QTRY_COMPARE_WITH_TIMEOUT(m_waits->noteOf(serverOf(server("10.0.0.9"))),
                              QStringLiteral("waiting for a slot since 21:04"), SlotWaits::kPollMs + 500);
    QCOMPARE(changed.size(), 3); // begun, silent, answering
}

void TestSlotWaits::theFirstFreeServerIsJoinedAndTheOtherWaitsEnd()
{
    m_probe->queries["10.0.0.5"] = playing(4, 4);
    m_probe->queries["10.0.0.6"] = playing(2, 4);
    m_probe->queries["10.0.0.6"].delayMs = 50;
    QSignalSpy free(m_waits.get(), &SlotWaits::slotFree);
    QVERIFY(m_waits->start(server("10.0.0.5")));
    QVERIFY(m_waits->start(server("10.0.0.6")));
    QVERIFY(m_waits->start(server("10.0.0.7", "q2"))); // silent
    QTRY_COMPARE(free.size(), 1);
    QCOMPARE(free.first().at(0).value<ServerEntry>().address, QStringLiteral("10.0.0.6"));
    QCOMPARE(free.first().at(1).toBool(), true);
    QVERIFY(m_waits->isEmpty());
    QTest::qWait(SlotWaits::kPollMs + 200);
    QCOMPARE(free.size(), 1);
    QCOMPARE(m_probe->queried.size(), 3); // nothing asked once the waits ended
}

void TestSlotWaits::notifyOnlyEndsNoOtherWait()
{
    m_waits->setNotifyOnly(true);
    m_probe->queries["10.0.0.5"] = playing(4, 4);
    m_probe->queries["10.0.0.6"] = playing(1, 4);
    QSignalSpy free(m_waits.get(), &SlotWaits::slotFree);
    QVERIFY(m_waits->start(server("10.0.0.5")));
    QVERIFY(m_waits->start(server("10.0.0.6")));
    QTRY_COMPARE(free.size(), 1);
    QCOMPARE(free.first().at(1).toBool(), false); // told only
    QVERIFY(!m_waits->isWaiting(serverOf(server("10.0.0.6"))));
    QVERIFY(m_waits->isWaiting(serverOf(server("10.0.0.5"))));
}

void TestSlotWaits::aServerThatCannotBeAskedIsNotWaitedFor()
{
    QSignalSpy changed(m_waits.get(), &SlotWaits::changed);
    QVERIFY(!m_waits->start(server("10.0.0.5", "doom")));
    QVERIFY(m_waits->isEmpty());
    QCOMPARE(m_waits->noteOf(serverOf(server("10.0.0.5", "doom"))), QString());
    QVERIFY(changed.isEmpty());
}

// A refresh round or server info hears the slot open between two polls.
void TestSlotWaits::anotherFeaturesAnswerOpensTheSlotAtOnce()
{
    m_probe->queries["10.0.0.5"] = playing(4, 4);
    QSignalSpy free(m_waits.get(), &SlotWaits::slotFree);
    QVERIFY(m_waits->start(server("10.0.0.5")));
    QTRY_COMPARE(m_probe->queried.size(), 1);
    QTest::qWait(50);
    m_waits->heard(serverOf(server("10.0.0.5")), playing(4, 4).result); // still full
    QVERIFY(free.isEmpty());
    m_waits->heard(serverOf(server("10.0.0.6")), playing(0, 4).result); // another server
    QVERIFY(free.isEmpty());
    m_waits->heard(serverOf(server("10.0.0.5")), playing(3, 4).result);
    QCOMPARE(free.size(), 1);
    QVERIFY(m_waits->isEmpty());
}

QTEST_GUILESS_MAIN(TestSlotWaits)
#include "tst_slotwaits.moc"
