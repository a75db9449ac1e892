/*
 * Drives the history through real SQLite files: writing and reading back, thinning, pruning, and
 * what becomes of a file that is damaged, locked or left by a killed writer. Many tests write
 * through one TestHistory, let it go and open the file again with another, since pruning comes
 * with opening and the rules must hold across runs. countIn() reads the file directly through Qt's
 * SQL classes, so that its result does not rest on the code under test.
 */
#include "support/historyfiles.h"
#include "support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

const Server kArena{QStringLiteral("arena.test"), QStringLiteral("27960"), QStringLiteral("q3")};
const Server kBase{QStringLiteral("10.0.0.5"), QStringLiteral("27910"), QStringLiteral("q2")};
// Both are in seconds, like the times of the points.
constexpr qint64 kMinute = 60;
constexpr qint64 kDay = 24 * 3600;

// The fifth value and the map are the same in all these points; tests tell them apart by server,
// time, ping and humans.
HistoryPoint pointAt(const Server &server, qint64 time, qint32 ping, qint32 humans)
{
    return {server, time, ping, humans, 2, QStringLiteral("q3dm17")};
}

// A query of the file itself, outside the program.
qint64 countIn(const QString &file, const QString &query)
{
    // Qt keeps connections by name, and adding a name again replaces the earlier connection; a
    // random name keeps this one clear of others in the process.
    const QString name = QStringLiteral("check-%1").arg(QRandomGenerator::global()->generate());
    // Stays -1 if the file cannot be opened or the query fails, so that a failure is not taken for
    // a count of zero.
    qint64 count = -1;
    {
        // The database and its query must be gone before removeDatabase(), which otherwise warns
        // that the connection is still in use; the inner block sees to that.
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        database.setDatabaseName(file);
        if (database.open()) {
            QSqlQuery counted(database);
            if (counted.exec(query) && counted.next())
                count = counted.value(0).toLongLong();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return count;
}

} // namespace

class TestHistory_ : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and each data row, so no file is left over from
    // the one before.
    void init();
    void roundTrip();
    void onePointPerServerInFiveMinutes();
    void prunesWhatIsOld();
    void prunesTheOldestBeyondItsSize();
    void aDamagedFileIsSetAside_data();
    void aDamagedFileIsSetAside();
    void aLockedFileIsLeftAlone();
    void aKillLosesAtMostTheRoundBeingWritten();

private:
    // init() makes only the temporary directory; tests that write the file by hand first create
    // the directories below it.
    QString file() const { return m_dir->filePath(QStringLiteral("data/vexto/history.sqlite")); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestHistory_::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
}

// What is written is read back as it was, by server: the address as typed,
// the port and the game; a silent server's point has no values.
void TestHistory_::roundTrip()
{
    TestHistory kept(file());
    const qint64 now = kept.now.toSecsSinceEpoch();
    const Server sameAddressOtherGame{kArena.address, kArena.port, QStringLiteral("q2")};
    const HistoryPoint silent{kArena, now - 10 * kMinute, std::nullopt, std::nullopt, std::nullopt, QString()};
    QVERIFY(kept.write({pointAt(kArena, now - 20 * kMinute, 18, 3), silent, pointAt(kBase, now, 40, 0),
                        pointAt(sameAddressOtherGame, now, 7, 1)}));
    QCOMPARE(kept.load(kArena), (HistoryPoints{pointAt(kArena, now - 20 * kMinute, 18, 3), silent}));
    // The second argument is the earliest time wanted: the point of 20 minutes ago is left out,
    // the one of 10 minutes ago stays.
    QCOMPARE(kept.load(kArena, now - 15 * kMinute), HistoryPoints{silent});
    QCOMPARE(kept.load(kBase), HistoryPoints{pointAt(kBase, now, 40, 0)});
    QCOMPARE(kept.load(sameAddressOtherGame).size(), 1);
    QVERIFY(kept.load({kArena.address, QStringLiteral("27961"), kArena.game}).isEmpty());
    QCOMPARE(kept.history->trouble(), QString());
    // Another run reads the same.
    kept.history.reset();
    TestHistory again(file());
    QCOMPARE(again.load(kArena).size(), 2);
}

// At most one point a server in five minutes, in a round, across rounds and across runs.
void TestHistory_::onePointPerServerInFiveMinutes()
{
    // This object serves only for its clock and is gone at the end of the statement, before the
    // test writes.
    const qint64 start = TestHistory(file()).now.toSecsSinceEpoch();
    {
        TestHistory kept(file());
        // For the arena 10 stays and 11, a minute later, goes. In the next rounds 12 at 4 minutes
        // goes too, and 13 at exactly 5 minutes stays.
        QVERIFY(kept.write({pointAt(kArena, start, 10, 1), pointAt(kArena, start + kMinute, 11, 1)}));
        QVERIFY(kept.write({pointAt(kArena, start + 4 * kMinute, 12, 1), pointAt(kBase, start + 4 * kMinute, 5, 0)}));
        QVERIFY(kept.write({pointAt(kArena, start + 5 * kMinute, 13, 1)}));
    }
    TestHistory again(file());
    // The stored times must count in a new run: the arena's point comes 4 minutes after its last
    // one and goes, the base's comes 5 minutes after its own and stays.
    QVERIFY(again.write({pointAt(kArena, start + 9 * kMinute, 14, 1), pointAt(kBase, start + 9 * kMinute, 6, 0)}));
    QList<qint32> pings;
    for (const HistoryPoint &point : again.load(kArena))
        pings.append(*point.ping);
    QCOMPARE(pings, (QList<qint32>{10, 13}));
    QCOMPARE(again.load(kBase).size(), 2);
}

// Opening the file prunes the points older than 30 days, and servers left with none.
void TestHistory_::prunesWhatIsOld()
{
    const qint64 now = TestHistory(file()).now.toSecsSinceEpoch();
    {
        TestHistory kept(file());
        QVERIFY(kept.write({pointAt(kArena, now - 31 * kDay, 10, 1), pointAt(kArena, now - 29 * kDay, 11, 1),
                            pointAt(kBase, now - 40 * kDay, 12, 1)}));
    }
    TestHistory again(file());
    // The point 29 days old outlives this, those of 31 and 40 days do not. The base had no other
    // point, so its row in servers goes as well.
    again.history->open();
    const HistoryPoints kept = again.load(kArena);
    QCOMPARE(kept.size(), 1);
    QCOMPARE(kept.first().time, now - 29 * kDay);
    // The history lets go of the file before another connection counts in it.
    again.history.reset();
    QCOMPARE(countIn(file(), QStringLiteral("SELECT count(*) FROM servers")), 1);
}

// Beyond its size the file loses its oldest points first, and is not larger on disk.
void TestHistory_::prunesTheOldestBeyondItsSize()
{
    HistoryStore::Limits small;
    small.mostBytes = 128 * 1024;
    const qint64 now = TestHistory(file()).now.toSecsSinceEpoch();
    // Together 24000 points, well beyond the limit of 128 KiB, as the size check after the writing
    // confirms.
    constexpr int kServers = 400, kRounds = 60;
    {
        TestHistory kept(file());
        for (int round = 0; round < kRounds; ++round) {
            HistoryPoints points;
            // Rounds are five minutes apart, so none is thinned out; the first lies 300 minutes
            // back, the last 5. The ping is the round's number and later tells which rounds are
            // left.
            for (int server = 0; server < kServers; ++server) {
                points.append(pointAt({QStringLiteral("10.1.0.%1").arg(server), QStringLiteral("27960"),
                                       QStringLiteral("q3")},
                                      now - (kRounds - round) * 5 * kMinute, round, server % 8));
            }
            QVERIFY(kept.write(points));
        }
    }
    // Points may still be in the write-ahead log beside the file, so both sizes count; a missing
    // log counts as 0.
    QVERIFY(QFileInfo(file()).size() + QFileInfo(file() + "-wal").size() > 4 * small.mostBytes);
    TestHistory again(file(), small);
    const Server first{QStringLiteral("10.1.0.0"), QStringLiteral("27960"), QStringLiteral("q3")};
    const HistoryPoints kept = again.load(first);
    QVERIFY(!kept.isEmpty());
    QVERIFY2(kept.size() < kRounds, qPrintable(QString::number(kept.size())));
    QCOMPARE(kept.last().ping, kRounds - 1); // the newest stay
    again.history.reset();
    // The check allows 64 KiB over the limit, 192 KiB in all. Deleting rows alone would not pass,
    // since SQLite keeps the freed pages in the file unless it is vacuumed.
    QVERIFY2(QFileInfo(file()).size() <= small.mostBytes + 64 * 1024, qPrintable(QString::number(QFileInfo(file()).size())));
}

void TestHistory_::aDamagedFileIsSetAside_data()
{
    QTest::addColumn<QByteArray>("damage");
    QTest::addColumn<qint64>("at"); // where the damage is written; -1 for the whole file
    QTest::newRow("no database") << QByteArray("these are not the bytes of a database\n").repeated(200) << qint64(-1);
    // Offset 12288 lies past the SQLite header at the start, so the file still looks like a
    // database and the damage shows only further in.
    QTest::newRow("a damaged page") << QByteArray(4096, '\xa5') << qint64(3 * 4096);
}

// A damaged file leaves the run without history, told and never a box; it
// is kept beside as history.sqlite.damaged, and the next run starts anew.
void TestHistory_::aDamagedFileIsSetAside()
{
    QFETCH(QByteArray, damage);
    QFETCH(qint64, at);
    const qint64 now = TestHistory(file()).now.toSecsSinceEpoch();
    QDir().mkpath(QFileInfo(file()).absolutePath());
    // The 2000 servers make the file large enough for the damage to fall inside it and not after
    // its end.
    if (at >= 0) {
        TestHistory kept(file());
        HistoryPoints points;
        for (int server = 0; server < 2000; ++server)
            points.append(pointAt({QStringLiteral("10.2.%1.%2").arg(server / 256).arg(server % 256), "27960", "q3"}, now, 5, 1));
        QVERIFY(kept.write(points));
        kept.history.reset(); // its log is in the file now
    }
    QFile damaged(file());
    // WriteOnly empties the file first, while ReadWrite keeps what lies around the damaged page.
    QVERIFY(damaged.open(at < 0 ? QIODevice::WriteOnly : QIODevice::ReadWrite));
    // The -1 for the whole file is no position and becomes 0.
    damaged.seek(std::max<qint64>(at, 0));
    damaged.write(damage);
    damaged.close();
    const QByteArray bytes = readFile(file());

    TestHistory kept(file());
    // The spy has to listen before open() so that it misses nothing; wait() then runs the event
    // loop until the signal comes, 20 seconds at most.
    QSignalSpy troubled(kept.history.get(), &History::troubled);
    kept.history->open();
    QVERIFY(troubled.wait(20000));
    QVERIFY2(kept.history->trouble().startsWith(QStringLiteral("no history: its file was damaged")),
             qPrintable(kept.history->trouble()));
    QVERIFY2(kept.history->trouble().endsWith(QStringLiteral("and is kept as history.sqlite.damaged")),
             qPrintable(kept.history->trouble()));
    QCOMPARE(readFile(file() + QStringLiteral(".damaged")), bytes);
    QVERIFY(!QFile::exists(file()));
    QVERIFY(kept.load(kArena).isEmpty());
    kept.history->write({pointAt(kArena, now, 5, 1)}); // dropped
    kept.history.reset();
    // Neither the read nor the dropped write may start a new file in this run; that is left to the
    // next one.
    QVERIFY(!QFile::exists(file()));
    QCOMPARE(troubled.size(), 1);

    TestHistory next(file());
    QVERIFY(next.write({pointAt(kArena, now, 5, 1)}));
    QCOMPARE(next.load(kArena).size(), 1);
}

// A file another program holds is not touched: this run goes without history.
void TestHistory_::aLockedFileIsLeftAlone()
{
    const qint64 now = TestHistory(file()).now.toSecsSinceEpoch();
    QDir().mkpath(QFileInfo(file()).absolutePath());
    {
        // As in countIn(), an inner block ends the connection's use before removeDatabase().
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        other.setDatabaseName(file());
        QVERIFY(other.open());
        QSqlQuery hold(other);
        // In this mode SQLite keeps its locks after a transaction ends, so the file stays held
        // between the statements. The row inserted below is still uncommitted while the history
        // tries the file.
        QVERIFY(hold.exec(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE")));
        QVERIFY(hold.exec(QStringLiteral("CREATE TABLE mine (x)")));
        QVERIFY(hold.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        QVERIFY(hold.exec(QStringLiteral("INSERT INTO mine VALUES (1)")));

        TestHistory kept(file());
        QSignalSpy troubled(kept.history.get(), &History::troubled);
        kept.history->write({pointAt(kArena, now, 5, 1)});
        QVERIFY(troubled.wait(20000));
        QCOMPARE(kept.history->trouble(), QStringLiteral("no history: its file is in use by another program"));
        kept.history.reset();
        // The commit succeeds only if the history left the file alone; the count at the end finds
        // the one row.
        QVERIFY(hold.exec(QStringLiteral("COMMIT")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
    QVERIFY(!QFile::exists(file() + QStringLiteral(".damaged")));
    QCOMPARE(countIn(file(), QStringLiteral("SELECT count(*) FROM mine")), 1);
}

// A writer killed at a random moment of its rounds leaves every round it
// committed, whole, and of the round it was writing all or nothing.
void TestHistory_::aKillLosesAtMostTheRoundBeingWritten()
{
    // A big round takes longer to write, which gives the kill a better chance to fall in the
    // middle of one.
    constexpr int kRoundSize = 20000;
    QProcess writer;
    writer.setProgram(QStringLiteral(VEXTO_HISTORY_WRITER));
    writer.setArguments({file(), QString::number(kRoundSize)});
    writer.start();
    QVERIFY(writer.waitForStarted());
    QByteArray told;
    // The writer prints a line once a round is in the file. Waiting for two makes sure that there
    // is something to lose.
    QVERIFY(QTest::qWaitFor([&] {
        writer.waitForReadyRead(100);
        told += writer.readAllStandardOutput();
        return told.count('\n') >= 2;
    }, 60000));
    QTest::qWait(int(QRandomGenerator::global()->bounded(200)));
    ::kill(pid_t(writer.processId()), SIGKILL);
    QVERIFY(writer.waitForFinished());
    // Lines printed just before the kill may still be in the pipe, and they count as told.
    told += writer.readAllStandardOutput();
    const qint64 committed = told.count('\n');

    const qint64 points = countIn(file(), QStringLiteral("SELECT count(*) FROM points"));
    QCOMPARE(points % kRoundSize, 0);
    // The writer can die after a commit but before it prints the number: with 2 rounds told, 40000
    // or 60000 points are both right.
    QVERIFY2(points / kRoundSize == committed || points / kRoundSize == committed + 1,
             qPrintable(QStringLiteral("%1 points, %2 rounds told").arg(points).arg(committed)));
    QCOMPARE(countIn(file(), QStringLiteral("SELECT count(*) FROM pragma_integrity_check WHERE integrity_check = 'ok'")), 1);
    TestHistory again(file());
    // The file must also take new points after the kill, not only be readable.
    QVERIFY(again.write({pointAt(kArena, again.now.toSecsSinceEpoch() + kDay, 5, 1)}));
}

QTEST_GUILESS_MAIN(TestHistory_)
#include "tst_history.moc"
