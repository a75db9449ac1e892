#include "base/addresstolong.h"
#include "ping/pingallrun.h"
#include "run/serverlistmodel.h"
#include "support/mainfixture.h"
#include "support/outsidetext.h"
#include "widgets/progress.h"
#include "widgets/stayontop.h"

#include <QAccessible>
#include <QAction>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {

using Echo = ScriptedProbe::Echo;

ServerEntry server(const QString &address, const QString &ping = QStringLiteral("old"))
{
    return {QStringLiteral("s ") + address, address, QStringLiteral("27910"), ping, QStringLiteral("q2")};
}

const QString kPingError = QStringLiteral("an error occurred while pinging the server, please try again.");
const QString kPingAllError = QStringLiteral("an error occurred while pinging the servers, please try again.");

} // namespace

class TestPingCommands : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void rePing_data();
    void rePing();
    void rePingOnAnEmptyListSaysSo();
    void rePingFailures_data();
    void rePingFailures();
    void pingAll_data();
    void pingAll();
    void pingAllOnAnEmptyListSaysSo();
    void pingAllStopsAtARejectedAddress();
    void pingAllSelectsTheFirstVisibleRow();
    void entriesRemovedDuringARunEndIt();
    void entriesAddedDuringARunArePingedToo();
    void windowClosedDuringARunEndsIt();
    void pingAllWritesInListOrderWhateverOrderTheAnswersCome();
    void entryReplacedDuringARunIsPingedAnew();
    void silentServersHoldUpNoOthers();
    void namesArePingedAtTheirAddresses();
    void noQuestionGoesWhereNoServerCanBe();
    void secondPingAllJoinsTheFirst();
    void pingAllKeepsANewerRePing();
    void rePingLetsTheWindowWorkAndFollowsItsEntry();
    void theGamesAnswerIsTheRowsToolTip();
    void theGamesAnswerFollowsItsEntry_data();
    void theGamesAnswerFollowsItsEntry();
    void pingAllSendsTheEchoesBeforeTheStatusQueries();
    void withoutIcmpThePingColumnShowsTheGamesTime_data();
    void withoutIcmpThePingColumnShowsTheGamesTime();

private:
    Main &main() { return *m_fixture->main; }
    QStringList pings() const;
    // Waits until every echo is answered and every run has ended.
    void settle();
    std::unique_ptr<MainFixture> m_fixture;
};

void TestPingCommands::init()
{
    m_fixture = std::make_unique<MainFixture>();
    m_fixture->files.writeSettings(MainFixture::kSettled);
    m_fixture->started();
}

void TestPingCommands::settle()
{
    QTRY_VERIFY(m_fixture->probe.inFlight == 0 && !m_fixture->main->findChild<PingAllRun *>());
}

QStringList TestPingCommands::pings() const
{
    QStringList texts;
    for (const ServerEntry &entry : m_fixture->main->servers()->entries())
        texts.append(entry.ping);
    return texts;
}

void TestPingCommands::rePing_data()
{
    QTest::addColumn<Echo>("echo");
    QTest::addColumn<QString>("ping");
    QTest::newRow("reply in 47 ms") << Echo::reply(47) << "47";
    QTest::newRow("no reply") << Echo() << "999";
    QTest::newRow("reply under 1 ms") << Echo::reply(0) << "0";
    QTest::newRow("a router's error after 30 ms is no reply")
        << Echo::error(11003, *AddressToLong("10.0.0.1"), 30) << "999";
}

void TestPingCommands::rePing()
{
    QFETCH(Echo, echo);
    QFETCH(QString, ping);
    m_fixture->probe.echoes["10.0.0.5"] = echo;
    main().servers()->append({server("10.0.0.9"), server("10.0.0.5")});
    main().ui.ListView1->selectRow(1);
    const BarRecorder bar(main());
    main().ui.mnureping->trigger();
    settle();
    QCOMPARE(pings(), (QStringList{"old", ping}));
    QCOMPARE(bar.values(), (QList<int>{25, 50, 75, 100, 0}));
    QCOMPARE(m_fixture->probe.pinged, QStringList{"10.0.0.5"});
}

void TestPingCommands::rePingOnAnEmptyListSaysSo()
{
    main().ui.mnualwaysontop->trigger();
    const BarRecorder bar(main());
    main().ui.mnureping->trigger();
    settle();
    QCOMPARE(m_fixture->desktop.shownTexts(), QStringList{"no server to ping!"});
    QVERIFY(!m_fixture->desktop.shown.first().ownerTopMost);
    QVERIFY(isStayOnTop(&main()));
    QCOMPARE(bar.values(), QList<int>());
}

void TestPingCommands::rePingFailures_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("selected");
    QTest::newRow("nothing selected") << "10.0.0.5" << false;
    QTest::newRow("address rejected") << "10.0.x.5" << true;
}

void TestPingCommands::rePingFailures()
{
    QFETCH(QString, address);
    QFETCH(bool, selected);
    main().ui.mnualwaysontop->trigger();
    main().servers()->append(server(address));
    if (selected)
        main().ui.ListView1->selectRow(0);
    main().ui.mnureping->trigger();
    settle();
    QCOMPARE(m_fixture->desktop.shownTexts(), QStringList{kPingError});
    const ScriptedDesktop::Shown &box = m_fixture->desktop.shown.first();
    QCOMPARE(box.title, QStringLiteral("error"));
    QCOMPARE(box.icon, BoxIcon::Error);
    QVERIFY(box.ownerTopMost); // without the top-most steps
    QCOMPARE(pings(), QStringList{"old"});
    QCOMPARE(main().ui.ProgressBar1->value(), 0);
}

void TestPingCommands::pingAll_data()
{
    QTest::addColumn<QList<Echo>>("echoes");
    QTest::addColumn<QStringList>("written");
    QTest::newRow("three equal times, each its own")
        << QList{Echo::reply(50), Echo::reply(50), Echo::reply(50)} << QStringList{"50", "50", "50"};
    QTest::newRow("50 60 60 60") << QList{Echo::reply(50), Echo::reply(60), Echo::reply(60), Echo::reply(60)}
                                 << QStringList{"50", "60", "60", "60"};
    QTest::newRow("a silent second server") << QList{Echo::reply(20), Echo(), Echo::reply(30)}
                                            << QStringList{"20", "999", "30"};
    QTest::newRow("an error reply and a fast one")
        << QList{Echo::error(11013, 1, 40), Echo::reply(0)} << QStringList{"999", "0"};
    QTest::newRow("one server") << QList{Echo::reply(7)} << QStringList{"7"};
}

void TestPingCommands::pingAll()
{
    QFETCH(QList<Echo>, echoes);
    QFETCH(QStringList, written);
    QStringList addresses;
    for (int i = 0; i < echoes.size(); ++i) {
        addresses.append(QStringLiteral("10.0.0.%1").arg(i + 1));
        m_fixture->probe.echoes[addresses.last()] = echoes[i];
        main().servers()->append(server(addresses.last()));
    }
    const BarRecorder bar(main());
    main().ui.mnupingall->trigger();
    settle();
    QCOMPARE(pings(), written);
    QCOMPARE(m_fixture->probe.pinged, addresses);
    QCOMPARE(bar.values(), (QList<int>{100, 0}));
    QVERIFY(m_fixture->desktop.shown.isEmpty());
}

void TestPingCommands::pingAllOnAnEmptyListSaysSo()
{
    main().ui.mnupingall->trigger();
    settle();
    QCOMPARE(m_fixture->desktop.shownTexts(), QStringList{"no servers on list!"});
    QCOMPARE(m_fixture->desktop.shown.first().icon, BoxIcon::Error);
    QVERIFY(!m_fixture->desktop.shown.first().ownerTopMost);
}

void TestPingCommands::pingAllStopsAtARejectedAddress()
{
    // A numeric form that is no dotted quad goes to address 0 and shows no reply.
    main().servers()->append(server("1.2.3"));
    main().ui.mnupingall->trigger();
    settle();
    QCOMPARE(pings(), QStringList{"999"});
    QVERIFY(m_fixture->probe.lookedUp.isEmpty());
    main().servers()->clear();

    // An address that is neither a name nor a number ends the run at its entry.
    m_fixture->probe.echoes["10.0.0.1"] = Echo::reply(12);
    main().servers()->append({server("10.0.0.1"), server("1..3.4"), server("10.0.0.3")});
    main().ui.ProgressBar1->setValue(30);
    main().ui.mnupingall->trigger();
    settle();
    QCOMPARE(pings(), (QStringList{"12", "old", "old"}));
    QCOMPARE(m_fixture->desktop.shownTexts(), QStringList{kPingAllError});
    QVERIFY(m_fixture->probe.queried.contains("10.0.0.1")); // what it pinged before the stop is asked
    QVERIFY(!m_fixture->probe.queried.contains("10.0.0.3"));
    QCOMPARE(main().ui.ProgressBar1->value(), 30); // the bar keeps its value
}

void TestPingCommands::pingAllSelectsTheFirstVisibleRow()
{
    for (int i = 0; i < 40; ++i)
        main().servers()->append(server(QStringLiteral("10.0.1.%1").arg(i)));
    QVERIFY(QTest::qWaitForWindowExposed(&main()));
    main().ui.ListView1->verticalScrollBar()->setValue(main().ui.ListView1->verticalScrollBar()->maximum());
    const int top = main().ui.ListView1->indexAt(QPoint(0, 0)).row();
    QVERIFY(top > 0);
    main().ui.mnupingall->trigger();
    settle();
    QCOMPARE(selectedRow(main().ui.ListView1), top);
}

void TestPingCommands::entriesRemovedDuringARunEndIt()
{
    main().servers()->append({server("10.0.0.1"), server("10.0.0.2"), server("10.0.0.3")});
    m_fixture->probe.onPing = [this](const QString &address) {
        if (address == "10.0.0.2") // the user removes all but the first meanwhile
            QTimer::singleShot(0, &main(), [this] {
                main().servers()->removeEntry(2);
                main().servers()->removeEntry(1);
            });
    };
    main().ui.mnupingall->trigger();
    settle();
    QCOMPARE(pings(), QStringList{"999"});
    QCOMPARE(m_fixture->desktop.shownTexts(), QStringList{kPingAllError});
}

void TestPingCommands::entriesAddedDuringARunArePingedToo()
{
    main().servers()->append({server("10.0.0.1"), server("10.0.0.2")});
    m_fixture->probe.onPing = [this](const QString &address) {
        if (address == "10.0.0.1")
            QTimer::singleShot(0, &main(), [this] { main().servers()->append(server("10.0.0.3")); });
    };
    main().ui.mnupingall->trigger();
    settle();
    QCOMPARE(m_fixture->probe.pinged, (QStringList{"10.0.0.1", "10.0.0.2", "10.0.0.3"}));
    QCOMPARE(pings(), (QStringList{"999", "999", "999"}));
}

void TestPingCommands::windowClosedDuringARunEndsIt()
{
    main().servers()->append({server("10.0.0.1"), server("10.0.0.2"), server("10.0.0.3")});
    m_fixture->probe.onPing = [this](const QString &address) {
        if (address == "10.0.0.2")
            QTimer::singleShot(0, &main(), [this] { main().close(); });
    };
    main().ui.mnupingall->trigger();
    settle();
    QCOMPARE(pings(), (QStringList{"999", "old", "old"}));
    QVERIFY(m_fixture->desktop.shown.isEmpty());
    QVERIFY(!main().isVisible());
    // The shut-down ran: the settings are written.
    QVERIFY(m_fixture->files.settings().contains("stay on top=no"));
}

// The servers answer last first; the list is written first to last, each
// write as soon as the ones before it are in, and the echoes go out together.
void TestPingCommands::pingAllWritesInListOrderWhateverOrderTheAnswersCome()
{
    QStringList expected;
    for (int i = 0; i < 6; ++i) {
        const QString address = QStringLiteral("10.0.0.%1").arg(i + 1);
        Echo echo = i == 2 ? Echo() : Echo::reply(10 + i);
        echo.delayMs = 60 - 10 * i;
        m_fixture->probe.echoes[address] = echo;
        main().servers()->append(server(address));
        expected.append(i == 2 ? QStringLiteral("999") : QString::number(10 + i));
    }
    QList<int> writtenRows;
    connect(main().servers(), &QAbstractItemModel::dataChanged, this,
            [&](const QModelIndex &from, const QModelIndex &, const QList<int> &roles) {
                if (roles.contains(Qt::DisplayRole)) // not the tool tips of the status query
                    writtenRows.append(from.row());
            });
    const BarRecorder bar(main());
    main().ui.mnupingall->trigger();
    QVERIFY(writtenRows.isEmpty()); // nothing is written before its answer
    settle();
    QCOMPARE(pings(), expected);
    QCOMPARE(writtenRows, (QList<int>{0, 1, 2, 3, 4, 5}));
    QCOMPARE(m_fixture->probe.mostInFlight, 6);
    QCOMPARE(bar.values(), (QList<int>{100, 0}));
}

// A long list with silent servers among the first: every echo is out before
// the first answer, far more than the 256 that were once the limit, so the
// run lasts one time-out, not one per batch.
void TestPingCommands::silentServersHoldUpNoOthers()
{
    constexpr int kServers = 600;
    QStringList expected;
    for (int i = 0; i < kServers; ++i) {
        const QString address = QStringLiteral("10.1.%1.%2").arg(i / 250).arg(1 + i % 250);
        main().servers()->append(server(address));
        // Late enough that a slow build sends them all first.
        ScriptedProbe::Echo echo = i % 3 ? ScriptedProbe::Echo::reply(20) : ScriptedProbe::Echo::error(11010, 0);
        echo.delayMs = 1000;
        m_fixture->probe.echoes.insert(address, echo);
        expected.append(i % 3 ? QStringLiteral("20") : QStringLiteral("999"));
    }
    main().ui.mnupingall->trigger();
    settle();
    QCOMPARE(m_fixture->probe.mostInFlight, kServers);
    QCOMPARE(pings(), expected);
}

// Another server now stands where an echo went: it is pinged in its place.
void TestPingCommands::entryReplacedDuringARunIsPingedAnew()
{
    m_fixture->probe.echoes["10.0.0.1"] = Echo::reply(11);
    m_fixture->probe.echoes["10.0.0.2"] = Echo::reply(12);
    m_fixture->probe.echoes["10.0.0.3"] = Echo::reply(13);
    m_fixture->probe.echoes["10.0.0.4"] = Echo::reply(14);
    for (const char *address : {"10.0.0.1", "10.0.0.2", "10.0.0.3"})
        m_fixture->probe.echoes[address].delayMs = 20;
    main().servers()->append({server("10.0.0.1"), server("10.0.0.2"), server("10.0.0.3")});
    QTimer::singleShot(5, &main(), [this] {
        main().servers()->removeEntry(1);
        main().servers()->append(server("10.0.0.4"));
    });
    main().ui.mnupingall->trigger();
    settle();
    QCOMPARE(pings(), (QStringList{"11", "13", "14"}));
    QVERIFY(m_fixture->desktop.shown.isEmpty());
}

// A second run started while the first is out joins its measurements: one
// echo per server, the same texts written.
void TestPingCommands::secondPingAllJoinsTheFirst()
{
    for (const char *address : {"10.0.0.1", "10.0.0.2"}) {
        m_fixture->probe.echoes[address] = Echo::reply(70);
        m_fixture->probe.echoes[address].delayMs = 40;
    }
    main().servers()->append({server("10.0.0.1"), server("10.0.0.2")});
    main().ui.mnupingall->trigger();
    main().ui.mnupingall->trigger();
    QTRY_COMPARE(pings(), (QStringList{"70", "70"}));
    settle();
    QCOMPARE(pings(), (QStringList{"70", "70"}));
    QCOMPARE(m_fixture->probe.pinged.size(), 2);
}

// Ping all writes in list order: a silent first server holds back the
// second's text, and a re-ping of the second meanwhile measures later. The
// run's older text, written after, leaves the newer one standing.
void TestPingCommands::pingAllKeepsANewerRePing()
{
    m_fixture->probe.echoes["10.0.0.1"] = Echo();
    m_fixture->probe.echoes["10.0.0.1"].delayMs = 200; // a time-out
    m_fixture->probe.echoes["10.0.0.2"] = Echo::reply(70);
    main().servers()->append({server("10.0.0.1"), server("10.0.0.2")});
    main().ui.mnupingall->trigger();
    QTRY_COMPARE(m_fixture->probe.inFlight, 1); // the second server's echo is in
    m_fixture->probe.echoes["10.0.0.2"] = Echo::reply(20);
    main().ui.ListView1->selectRow(1);
    main().ui.mnureping->trigger();
    QTRY_COMPARE(pings(), (QStringList{"old", "20"}));
    QTRY_COMPARE(pings().first(), QStringLiteral("999"));
    settle();
    QCOMPARE(pings(), (QStringList{"999", "20"}));
    QCOMPARE(m_fixture->probe.pinged, (QStringList{"10.0.0.1", "10.0.0.2", "10.0.0.2"}));
}

void TestPingCommands::rePingLetsTheWindowWorkAndFollowsItsEntry()
{
    m_fixture->probe.echoes["10.0.0.5"] = Echo::reply(47);
    m_fixture->probe.echoes["10.0.0.5"].delayMs = 50;
    main().servers()->append({server("10.0.0.9"), server("10.0.0.5")});
    main().ui.ListView1->selectRow(1);
    bool handled = false;
    QTimer::singleShot(0, this, [&] { handled = true; });
    main().ui.mnureping->trigger();
    QCOMPARE(main().ui.ProgressBar1->value(), 25); // the command runs on while its echo is out
    main().servers()->removeEntry(0);              // the user removes another server meanwhile
    QTRY_VERIFY(handled);
    QCOMPARE(pings(), QStringList{"old"});
    settle();
    QCOMPARE(pings(), QStringList{"47"});
    QCOMPARE(main().ui.ProgressBar1->value(), 0);
}

namespace {

ScriptedProbe::Query gameAnswer(qint32 milliseconds, int players = 3)
{
    ScriptedProbe::Query query;
    query.result.answered = true;
    query.result.roundTripTime = milliseconds;
    query.result.status.rules = {{"hostname", "home"}, {"mapname", "q2dm1"}, {"maxclients", "16"}};
    for (int i = 0; i < players; ++i)
        query.result.status.players.append({QStringLiteral("p%1").arg(i), i, 40});
    return query;
}

} // namespace

void TestPingCommands::theGamesAnswerIsTheRowsToolTip()
{
    m_fixture->probe.echoes["10.0.0.1"] = Echo::reply(20);
    m_fixture->probe.queries["10.0.0.1"] = gameAnswer(24);
    ServerEntry other = server("10.0.0.3");
    other.game = QStringLiteral("quake");
    main().servers()->append({server("10.0.0.1"), server("10.0.0.2"), other});
    main().ui.mnupingall->trigger();
    settle();
    QTRY_COMPARE(m_fixture->probe.queried, (QStringList{"10.0.0.1", "10.0.0.2"})); // no query for another game
    const auto tip = [this](int row, int column) {
        return toolTipAsShown(main().servers()->index(row, column).data(Qt::ToolTipRole).toString());
    };
    // The note is each cell's accessible description too, for the keyboard and screen readers.
    const auto description = [this](int row, int column) {
        const QModelIndex cell = main().servers()->index(row, column);
        return QAccessible::queryAccessibleInterface(main().ui.ListView1)
            ->tableInterface()
            ->cellAt(cell.row(), cell.column())
            ->text(QAccessible::Description);
    };
    QTRY_COMPARE(tip(0, 0), QStringLiteral("q2dm1 · 3/16 players · the game answered in 24 ms"));
    QCOMPARE(tip(0, ServerListModel::PingColumn), tip(0, 0));
    QCOMPARE(description(0, ServerListModel::GameColumn), tip(0, 0));
    QTRY_COMPARE(tip(1, 0), QStringLiteral("the game did not answer"));
    QCOMPARE(description(1, 0), tip(1, 0));
    QCOMPARE(tip(2, 0), other.name); // a cell's own text, as before
    QCOMPARE(description(2, 0), QString());
    QCOMPARE(pings(), (QStringList{"20", "999", "999"})); // where ICMP works, the echo's time
}

// The note goes to the entry that was measured wherever it stands when the
// game answers, and to no other entry.
void TestPingCommands::theGamesAnswerFollowsItsEntry_data()
{
    const QString answer = QStringLiteral("q2dm1 · 3/16 players · the game answered in 24 ms");
    QTest::addColumn<QString>("change"); // what the user does while the answer is out
    QTest::addColumn<QStringList>("notes");
    QTest::newRow("a row before it removed") << "remove first" << QStringList{answer, ""};
    QTest::newRow("a row after it removed") << "remove last" << QStringList{"", answer};
    QTest::newRow("its own row removed") << "remove it" << QStringList{"", ""};
    QTest::newRow("rows added after it") << "add" << QStringList{"", answer, "", "", ""};
    QTest::newRow("the list cleared and filled again") << "refill" << QStringList{"", "", ""};
}

void TestPingCommands::theGamesAnswerFollowsItsEntry()
{
    QFETCH(QString, change);
    QFETCH(QStringList, notes);
    m_fixture->probe.echoes["10.0.0.5"] = Echo::reply(20);
    m_fixture->probe.queries["10.0.0.5"] = gameAnswer(24);
    m_fixture->probe.queries["10.0.0.5"].delayMs = 50;
    ServerListModel &servers = *main().servers();
    servers.append({server("10.0.0.9"), server("10.0.0.5"), server("10.0.0.8")});
    main().ui.ListView1->selectRow(1);
    main().ui.mnureping->trigger();
    if (change == "remove first")
        servers.removeEntry(0);
    else if (change == "remove last")
        servers.removeEntry(2);
    else if (change == "remove it")
        servers.removeEntry(1);
    else if (change == "add")
        servers.append({server("10.0.0.7"), server("10.0.0.6")});
    else {
        servers.clear();
        servers.append({server("10.0.0.9"), server("10.0.0.5"), server("10.0.0.8")});
    }
    QTRY_COMPARE(m_fixture->probe.statusesOut(), 0);
    QStringList shown;
    for (int row = 0; row < servers.rowCount(); ++row)
        shown.append(servers.index(row, 0).data(Qt::AccessibleDescriptionRole).toString());
    QCOMPARE(shown, notes);
    settle();
}

// The echoes decide when a run ends: the status queries for the notes wait
// for the time the echoes leave, and each server is still asked once.
void TestPingCommands::pingAllSendsTheEchoesBeforeTheStatusQueries()
{
    for (const char *address : {"10.0.0.1", "10.0.0.2", "10.0.0.3"}) {
        m_fixture->probe.echoes[address] = Echo::reply(20);
        m_fixture->probe.queries[address] = gameAnswer(24);
    }
    main().servers()->append({server("10.0.0.1"), server("10.0.0.2"), server("10.0.0.3")});
    main().ui.mnupingall->trigger();
    settle();
    QCOMPARE(m_fixture->probe.sent, (QStringList{"echo 10.0.0.1", "echo 10.0.0.2", "echo 10.0.0.3", "status 10.0.0.1",
                                                 "status 10.0.0.2", "status 10.0.0.3"}));
    QCOMPARE(pings(), (QStringList{"20", "20", "20"}));
    for (int row = 0; row < 3; ++row)
        QTRY_COMPARE(main().servers()->index(row, 0).data(Qt::AccessibleDescriptionRole).toString(),
                     QStringLiteral("q2dm1 · 3/16 players · the game answered in 24 ms"));
}

void TestPingCommands::withoutIcmpThePingColumnShowsTheGamesTime_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("answers");
    QTest::addColumn<int>("milliseconds");
    QTest::addColumn<QString>("ping");
    QTest::newRow("ping all") << "mnupingall" << true << 33 << "33";
    QTest::newRow("ping all, under 1 ms") << "mnupingall" << true << 0 << "0";
    QTest::newRow("ping all, no answer") << "mnupingall" << false << 0 << "999";
    QTest::newRow("re-ping") << "mnureping" << true << 33 << "33";
    QTest::newRow("re-ping, under 1 ms") << "mnureping" << true << 0 << "0";
    QTest::newRow("re-ping, no answer") << "mnureping" << false << 0 << "999";
}

// No ICMP socket could be opened: the echo fails in general, and the game's
// own round trip stands in the ping column, with the same text rules.
void TestPingCommands::withoutIcmpThePingColumnShowsTheGamesTime()
{
    QFETCH(QString, command);
    QFETCH(bool, answers);
    QFETCH(int, milliseconds);
    QFETCH(QString, ping);
    m_fixture->probe.echoes["10.0.0.1"] = Echo::error(11050, 0);
    if (answers) {
        m_fixture->probe.queries["10.0.0.1"] = gameAnswer(milliseconds);
        m_fixture->probe.queries["10.0.0.1"].delayMs = 40; // the column waits for the query
    }
    main().servers()->append(server("10.0.0.1"));
    main().ui.ListView1->selectRow(0);
    main().findChild<QAction *>(command)->trigger();
    QTRY_COMPARE(pings(), QStringList{ping});
    settle();
    QCOMPARE(main().ui.ProgressBar1->value(), 0);
}

// Names are looked up, then pinged and asked at their addresses; a name not
// found is no reply, and the row's note says why, with no box.
void TestPingCommands::namesArePingedAtTheirAddresses()
{
    m_fixture->probe.names["arena.test"] = QStringLiteral("10.0.0.5");
    m_fixture->probe.lookUpDelayMs = 30;
    m_fixture->probe.echoes["10.0.0.5"] = Echo::reply(30);
    m_fixture->probe.echoes["10.0.0.6"] = Echo::reply(40);
    m_fixture->probe.queries["10.0.0.5"] = gameAnswer(31);
    main().servers()->append({server("arena.test"), server("10.0.0.6"), server("gone.test")});
    main().ui.mnupingall->trigger();
    settle();
    QTRY_COMPARE(pings(), (QStringList{"30", "40", "999"}));
    QCOMPARE(m_fixture->probe.lookedUp, (QStringList{"arena.test", "gone.test"}));
    QCOMPARE(m_fixture->probe.pinged, (QStringList{"10.0.0.6", "10.0.0.5"})); // nothing sent for gone.test
    const auto note = [this](int row) {
        return main().servers()->index(row, 0).data(Qt::AccessibleDescriptionRole).toString();
    };
    QTRY_COMPARE(note(0), QStringLiteral("q2dm1 · 3/16 players · the game answered in 31 ms"));
    QCOMPARE(note(2), QStringLiteral("host name not found: gone.test"));
    QCOMPARE(toolTipAsShown(main().servers()->index(2, 0).data(Qt::ToolTipRole).toString()), note(2));
    QVERIFY(m_fixture->desktop.shown.isEmpty());
    // The list keeps the names as typed.
    QCOMPARE(main().servers()->entries().first().address, QStringLiteral("arena.test"));
    // Re-ping by name, and an add of a name not found.
    m_fixture->probe.echoes["10.0.0.5"] = Echo::reply(35);
    main().ui.ListView1->selectRow(0);
    main().ui.mnureping->trigger();
    QTRY_COMPARE(pings().first(), QStringLiteral("35"));
    main().ui.mnupingadd->setChecked(true);
    main().ui.Text1->setText(QStringLiteral("gone.test"));
    main().ui.Command1->click();
    QTRY_COMPARE(main().servers()->entries().value(3).ping, QStringLiteral("?"));
    QVERIFY(m_fixture->desktop.shown.isEmpty());
}

// Neither an echo nor a status query goes to an address that no server can
// have, typed or looked up: the ping column shows no reply, and the note says
// why. Loopback and private addresses are asked.
void TestPingCommands::noQuestionGoesWhereNoServerCanBe()
{
    m_fixture->probe.names["all.test"] = QStringLiteral("255.255.255.255");
    m_fixture->probe.echoes["127.0.0.1"] = Echo::reply(1);
    m_fixture->probe.echoes["10.0.0.6"] = Echo::reply(40);
    main().servers()->append({server("255.255.255.255"), server("224.0.0.1"), server("0.0.0.0"), server("240.0.0.9"),
                              server("all.test"), server("127.0.0.1"), server("10.0.0.6")});
    main().ui.mnupingall->trigger();
    settle();
    QTRY_COMPARE(pings(), (QStringList{"999", "999", "999", "999", "999", "1", "40"}));
    const auto note = [this](int row) {
        return main().servers()->index(row, 0).data(Qt::AccessibleDescriptionRole).toString();
    };
    QTRY_COMPARE(note(6), QStringLiteral("the game did not answer"));
    QCOMPARE(note(0), QStringLiteral("not a server address: 255.255.255.255"));
    QCOMPARE(note(1), QStringLiteral("not a server address: 224.0.0.1"));
    QCOMPARE(note(2), QStringLiteral("not a server address: 0.0.0.0"));
    QCOMPARE(note(3), QStringLiteral("not a server address: 240.0.0.9"));
    QCOMPARE(note(4), QStringLiteral("not a server address: all.test is 255.255.255.255"));
    QCOMPARE(toolTipAsShown(main().servers()->index(4, 2).data(Qt::ToolTipRole).toString()), note(4));
    QCOMPARE(m_fixture->probe.pinged, (QStringList{"127.0.0.1", "10.0.0.6"}));
    QCOMPARE(m_fixture->probe.queried, (QStringList{"127.0.0.1", "10.0.0.6"}));
    QVERIFY(m_fixture->desktop.shown.isEmpty());
}

QTEST_MAIN(TestPingCommands)
#include "tst_pingcommands.moc"
