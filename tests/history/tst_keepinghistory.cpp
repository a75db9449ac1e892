#include "history/history.h"
#include "history/historygraph.h"
#include "history/historyrecorder.h"
#include "history/historysummary.h"
#include "query/serverinfowindow.h"
#include "run/entryserver.h"
#include "support/historyfiles.h"
#include "support/mainfixture.h"

#include <QAccessible>
#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

namespace {

const ServerEntry kArena{"arena", "10.0.0.5", "27960", "?", "q3"};
const ServerEntry kBase{"base", "10.0.0.6", "27910", "?", "q2"};
const ServerEntry kSilent{"gone", "10.0.0.7", "27960", "?", "q3"};

// Three players on q3dm17, one of them a bot.
ScriptedProbe::Query playing()
{
    ScriptedProbe::Query query;
    query.result.answered = true;
    query.result.roundTripTime = 30;
    query.result.status.rules = {{"sv_hostname", "arena"}, {"mapname", "q3dm17"}, {"sv_maxclients", "8"}};
    query.result.status.players = {{"fragger", 5, 40}, {"camper", 1, 60}, {"Sarge", 3, 0}};
    return query;
}

// Whether a library is in this process.
bool isLoaded(const QByteArray &library)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

} // namespace

// The history as the program keeps it: what ping all and server info
// measure of the list's servers, read back in server info's graph; a
// damaged file told in its line, never in a box.
class TestKeepingHistory : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void pingAllIsOneRound();
    void serverInfoDrawsTheServersDay();
    void aDamagedFileIsToldInServerInfosLine();
    void prunedSoonAfterTheStartUp();

private:
    History &history() { return *m_fixture->shell->history; }
    ServerInfoWindow *openServerInfo(int row);
    HistoryPoints load(const ServerEntry &entry);

    std::unique_ptr<MainFixture> m_fixture;
};

void TestKeepingHistory::init()
{
    m_fixture = std::make_unique<MainFixture>();
    m_fixture->files.writeSettings(MainFixture::kSettled);
    m_fixture->started();
    ScriptedProbe &probe = m_fixture->probe;
    probe.echoes["10.0.0.5"] = ScriptedProbe::Echo::reply(18);
    probe.echoes["10.0.0.6"] = ScriptedProbe::Echo::reply(44);
    probe.queries["10.0.0.5"] = playing();
    m_fixture->main->servers()->append({kArena, kBase, kSilent});
}

ServerInfoWindow *TestKeepingHistory::openServerInfo(int row)
{
    m_fixture->main->ui.ListView1->selectRow(row);
    m_fixture->main->ui.mnuserverinfo->trigger();
    return m_fixture->windows().openServerInfo();
}

HistoryPoints TestKeepingHistory::load(const ServerEntry &entry)
{
    HistoryPoints points;
    bool loaded = false;
    history().load(serverOf(entry), 0, &history(), [&](const HistoryPoints &got) {
        points = got;
        loaded = true;
    });
    if (!QTest::qWaitFor([&] { return loaded; }))
        qWarning("the history did not load");
    return points;
}

// A ping all is one round in the file: each server's echo, and who plays
// where its status was asked; a server that is silent is kept as silent.
// Qt SQL is loaded with the history's plugin at its first use, not before.
// (The first test: nothing has used a history in this process before.)
void TestKeepingHistory::pingAllIsOneRound()
{
    QVERIFY(!isLoaded("/vexto-history.so"));
    QVERIFY(!isLoaded("libQt6Sql"));
    QSignalSpy written(&history(), &History::written);
    m_fixture->main->ui.mnupingall->trigger();
    QVERIFY(written.wait(10000));
    QTest::qWait(int(HistoryRecorder::kQuiet.count()) * 2);
    QCOMPARE(written.size(), 1);
    const qint64 now = m_fixture->desktop.clock.toSecsSinceEpoch();
    QCOMPARE(load(kArena), (HistoryPoints{{serverOf(kArena), now, 18, 2, 1, "q3dm17"}}));
    QCOMPARE(load(kBase), (HistoryPoints{{serverOf(kBase), now, 44, std::nullopt, std::nullopt, QString()}}));
    QCOMPARE(load(kSilent), (HistoryPoints{{serverOf(kSilent), now, std::nullopt, std::nullopt, std::nullopt, QString()}}));
    QVERIFY(QFileInfo::exists(m_fixture->files.paths().historyFile));
    QVERIFY(isLoaded("/vexto-history.so") && isLoaded("libQt6Sql"));
}

// Server info reads the server's last day as it opens, and again once its own answer is kept.
void TestKeepingHistory::serverInfoDrawsTheServersDay()
{
    const qint64 now = m_fixture->desktop.clock.toSecsSinceEpoch();
    const HistoryPoints earlier{{serverOf(kArena), now - 3600, 25, 4, 0, "q3dm6"},
                                {serverOf(kArena), now - 25 * 3600, 99, 9, 0, "q3dm6"}}; // over a day ago
    QSignalSpy written(&history(), &History::written);
    history().write(earlier);
    QVERIFY(written.wait());
    ServerInfoWindow *info = openServerInfo(0);
    QTRY_COMPARE(info->historyGraph->accessibleDescription(), historySummary({earlier.first()}));
    // Its refresh is measured too, and the graph shows it once kept.
    QTRY_COMPARE(info->historyGraph->accessibleDescription(), QStringLiteral("last 24 hours: ping 25 to 30 ms, median 25; players 2 to 4"));
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(info->historyGraph);
    QCOMPARE(face->text(QAccessible::Name), QStringLiteral("history"));
    QCOMPARE(face->role(), QAccessible::Chart);
}

// A damaged file: server info's line and graph say so, no box shows, and the list is as it was.
void TestKeepingHistory::aDamagedFileIsToldInServerInfosLine()
{
    const QString file = m_fixture->files.paths().historyFile;
    QDir().mkpath(QFileInfo(file).absolutePath());
    writeFile(file, QByteArray("no database here\n").repeated(100));
    ServerInfoWindow *info = openServerInfo(0);
    QTRY_VERIFY2(info->state->text().startsWith(QStringLiteral("no history: its file was damaged")),
                 qPrintable(info->state->text()));
    QCOMPARE(info->historyGraph->accessibleDescription(), history().trouble());
    QVERIFY(QFileInfo::exists(file + QStringLiteral(".damaged")));
    info->refreshButton->click();
    QCOMPARE(info->state->text(), ServerInfoWindow::kWaiting + QStringLiteral("; ") + history().trouble());
    QTRY_COMPARE(info->state->text(), history().trouble());
    QVERIFY(m_fixture->desktop.shown.isEmpty());
    QCOMPARE(m_fixture->main->servers()->rowCount(), 3);
}

// Unused, the file is still pruned: opened on its thread soon after the start-up.
void TestKeepingHistory::prunedSoonAfterTheStartUp()
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    HistoryStore::Limits keepAll; // for the test's own reading
    keepAll.keepSeconds = 100LL * 365 * 24 * 3600;
    TestHistory other(m_fixture->files.paths().historyFile, keepAll);
    other.now = m_fixture->desktop.clock;
    const qint64 now = other.now.toSecsSinceEpoch();
    QVERIFY(other.write({{serverOf(kArena), now - 31 * 24 * 3600, 20, 1, 0, "q3dm6"},
                         {serverOf(kArena), now - 3600, 21, 1, 0, "q3dm6"}}));
    QCOMPARE(other.load(serverOf(kArena)).size(), 2);
    QTest::qWait(int(12000 - sinceStart.elapsed()));
    QCOMPARE(other.load(serverOf(kArena)).size(), 1);
}

QTEST_MAIN(TestKeepingHistory)
#include "tst_keepinghistory.moc"
