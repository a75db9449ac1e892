/*
 * Drives the wait-for-a-slot feature through the main window's menu actions and the server info
 * window, with a scripted probe and desktop behind them. Each test starts from the fixture that
 * init builds, adds and selects one server, usually through waitForArena, and changes
 * probe.queries to make the server full, free or silent. Results are read back from the row's
 * accessible description, the info window's label and button, and the notices, boxes and started
 * programs the desktop has recorded.
 */
#include "query/serverinfowindow.h"
#include "run/serverlistmodel.h"
#include "support/mainfixture.h"
#include "support/testfiles.h"
#include "watch/slotwaits.h"

#include <QAction>
#include <QDir>
#include <QPushButton>
#include <QLabel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The address is also the key of the scripted answer in probe.queries, so the two must stay the
// same.
const ServerEntry kArena{"arena", "10.0.0.5", "27960", "?", "q3"};

// A Quake 3 server's status: players (bots all) of four public slots.
ScriptedProbe::Query playing(int players)
{
    // Six clients less two private ones leave four public slots: playing(4) is a full server,
    // playing(3) has one slot free.
    ScriptedProbe::Query query;
    query.result.answered = true;
    query.result.status.rules = {{"sv_hostname", "arena"}, {"sv_maxclients", "6"}, {"sv_privateClients", "2"}};
    for (int i = 0; i < players; ++i)
        query.result.status.players.append({QStringLiteral("bot%1").arg(i), 0, 0});
    return query;
}

} // namespace

// "wait for a slot" in the program: the list menu's items, the row's note,
// server info's line and button, the join, and the notice; a scripted desktop
// and probe stand in for the world.
class TestWaitForASlot : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void theRowAndServerInfoSayWhoIsWaitedFor();
    void serverInfoSaysItWaitsForASilentServer();
    void aFreeSlotJoinsAndTells();
    void notifyOnlyTellsAndTheNoticeJoins();
    void withoutANotificationServiceNoBoxShows();
    void noServerSelected();

private:
    Main &main() { return *m_fixture->main; }
    void waitForArena();
    QString rowNote() const;

    std::unique_ptr<QTemporaryDir> m_games;
    std::unique_ptr<MainFixture> m_fixture;
};

void TestWaitForASlot::init()
{
    m_games = std::make_unique<QTemporaryDir>();
    QDir(m_games->path()).mkpath("q3test");
    writeProgram(m_games->filePath("q3test/quake3"));
    m_fixture = std::make_unique<MainFixture>();
    // The q3 directory is a temporary one, so its path is known only now and the settings text has
    // to be put together here.
    m_fixture->files.writeSettings(QByteArray("[settings]\r\nname=fragger\r\ntimes=1\r\n[dir]\r\nq2=/games/quake2\r\nq3=")
                                   + m_games->filePath("q3test").toUtf8() + "\r\n");
    m_fixture->started();
    // The server starts out full; a test that wants it free or silent changes this entry.
    m_fixture->probe.queries["10.0.0.5"] = playing(4);
}

void TestWaitForASlot::waitForArena()
{
    // The menu item acts on the selected row, so the append and the selection must come first.
    main().servers()->append(kArena);
    main().ui.ListView1->selectRow(0);
    main().ui.mnuwaitslot->trigger();
}

QString TestWaitForASlot::rowNote() const
{
    // An empty result means the row has no note, which is how the tests see that a wait has ended.
    const QModelIndex row = m_fixture->main->servers()->index(0, ServerListModel::NameColumn);
    return row.data(Qt::AccessibleDescriptionRole).toString();
}

void TestWaitForASlot::theRowAndServerInfoSayWhoIsWaitedFor()
{
    waitForArena();
    const QString note = QStringLiteral("waiting for a slot since 09:05"); // the scripted desktop's clock
    QCOMPARE(rowNote(), note);
    QVERIFY(main().servers()->index(0, 0).data(Qt::ToolTipRole).toString().contains(note));
    main().ui.mnuserverinfo->trigger();
    ServerInfoWindow *info = m_fixture->windows().openServerInfo();
    QTRY_COMPARE(info->state->text(), note);
    QCOMPARE(info->waitButton->text(), QStringLiteral("stop waiting"));
    // Stopped there, the row and the button follow.
    info->waitButton->click();
    QCOMPARE(rowNote(), QString());
    QCOMPARE(info->waitButton->text(), QStringLiteral("wait for a slot"));
    QCOMPARE(info->state->text(), QString());
    // The wait is begun again from the button, so that the menu's own way of stopping can be
    // checked too.
    info->waitButton->click();
    QCOMPARE(rowNote(), note);
    main().ui.mnustopwaiting->trigger();
    QCOMPARE(rowNote(), QString());
    QVERIFY(m_fixture->shell->waits->isEmpty());
    QVERIFY(m_fixture->desktop.shown.isEmpty());
}

// The line said the server did not answer; waiting, it says so, and since when it is silent.
void TestWaitForASlot::serverInfoSaysItWaitsForASilentServer()
{
    // Without the entry set in init the server gives no answer.
    m_fixture->probe.queries.remove("10.0.0.5");
    main().servers()->append(kArena);
    main().ui.ListView1->selectRow(0);
    main().ui.mnuserverinfo->trigger();
    ServerInfoWindow *info = m_fixture->windows().openServerInfo();
    QTRY_COMPARE(info->state->text(), ServerInfoWindow::kNoAnswer);
    info->waitButton->click();
    // Compared at once: the click itself sets the note, and the silence is added only when a
    // question has gone unanswered.
    QCOMPARE(info->state->text(), QStringLiteral("waiting for a slot since 09:05"));
    QTRY_COMPARE(info->state->text(), QStringLiteral("waiting for a slot since 09:05; no answer since 09:05"));
    // A refresh hides the note behind kWaiting until its own question ends, then the note returns
    // with the silence still in it.
    info->refreshButton->click();
    QCOMPARE(info->state->text(), ServerInfoWindow::kWaiting);
    QTRY_COMPARE(info->state->text(), QStringLiteral("waiting for a slot since 09:05; no answer since 09:05"));
    info->waitButton->click();
    QCOMPARE(info->state->text(), QString());
}

void TestWaitForASlot::aFreeSlotJoinsAndTells()
{
    waitForArena();
    // The first question must go out while the server is still full, or the wait could end on its
    // first poll and the change from full to free would go untested.
    QTRY_COMPARE(m_fixture->probe.queried.size(), 1);
    m_fixture->probe.queries["10.0.0.5"] = playing(3);
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture->desktop.started.size(), 1, SlotWaits::kPollMs + 1000);
    QVERIFY(m_fixture->desktop.started.first().arguments.join(u' ').contains("connect 10.0.0.5:27960"));
    QCOMPARE(m_fixture->desktop.notices.size(), 1);
    QCOMPARE(m_fixture->desktop.notices.first().body, QStringLiteral("a slot is free on arena (10.0.0.5:27960); joining it"));
    // The join is already under way, so the notice has none to offer.
    QVERIFY(!m_fixture->desktop.notices.first().offersJoin);
    QCOMPARE(rowNote(), QString());
    QVERIFY(m_fixture->shell->waits->isEmpty());
}

void TestWaitForASlot::notifyOnlyTellsAndTheNoticeJoins()
{
    // Set before the wait begins, because the server has a free slot from the first poll and would
    // otherwise be joined.
    main().ui.mnunotifyonly->trigger();
    m_fixture->probe.queries["10.0.0.5"] = playing(3);
    waitForArena();
    QTRY_COMPARE(m_fixture->desktop.notices.size(), 1);
    QCOMPARE(m_fixture->desktop.notices.first().body, QStringLiteral("a slot is free on arena (10.0.0.5:27960)"));
    QVERIFY(m_fixture->desktop.notices.first().offersJoin);
    QVERIFY(m_fixture->desktop.started.isEmpty());
    // Calling the stored callback stands for the player's choice; the game must have started by
    // the time it returns.
    m_fixture->desktop.joins.first()(); // the player picks "join"
    QCOMPARE(m_fixture->desktop.started.size(), 1);
}

// No service shows the notice and no tray icon is shown: the player learns it
// from the row alone, and never from a box.
void TestWaitForASlot::withoutANotificationServiceNoBoxShows()
{
    m_fixture->desktop.notificationService = false;
    main().ui.mnunotifyonly->trigger();
    m_fixture->probe.queries["10.0.0.5"] = playing(0);
    waitForArena();
    // The notice is still handed to the desktop without a service; the short wait after it gives a
    // late box time to appear before the checks.
    QTRY_COMPARE(m_fixture->desktop.notices.size(), 1);
    QTest::qWait(50);
    QVERIFY(m_fixture->desktop.shown.isEmpty());
    QVERIFY(m_fixture->desktop.started.isEmpty());
}

void TestWaitForASlot::noServerSelected()
{
    main().ui.mnuwaitslot->trigger();
    QCOMPARE(m_fixture->desktop.shownTexts(), QStringList{"no server selected!"});
    QVERIFY(m_fixture->shell->waits->isEmpty());
}

// The tests use real widgets, which need the QApplication this macro creates.
QTEST_MAIN(TestWaitForASlot)
#include "tst_waitforaslot.moc"
