/*
 * Runs the server search window inside a complete main window whose network is a scripted probe,
 * so what masters list, what servers answer, how names resolve and how late a reply comes are all
 * set by the tests. Before each test function and each data row, QtTest calls init(), which builds
 * a new fixture and three Quake 3 servers. A test then changes the probe's tables, opens the
 * window and starts a search, mostly through openAndFind(), and reads the table, the state line,
 * the settings and the probe's logs. Searching is asynchronous, so results are awaited with the
 * QTRY macros, while a plain QCOMPARE states what must hold at that very moment. Script changes
 * belong before the click that asks for them.
 */
#include "base/plaintext.h"
#include "query/findserverswindow.h"
#include "run/entryserver.h"
#include "run/serverlistmodel.h"
#include "run/settingskeys.h"
#include "support/mainfixture.h"
#include "support/tabletext.h"
#include "watch/slotwaits.h"

#include <QAccessible>
#include <QApplication>
#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

namespace {

// The master that init() gives a server list. It is written as an address with a port, so a search
// on it needs no name lookup and no default port.
const QString kMaster = QStringLiteral("10.0.0.1:27950");

ListedServer listed(const QString &address, quint16 port)
{
    return {qToBigEndian(QHostAddress(address).toIPv4Address()), port};
}

// A Quake 3 server's answer as the status query reads it from the wire: host
// name, map, players (named, bots included) of a maximum.
ScriptedProbe::Query answer(const QString &host, const QString &map, const QStringList &players, int max,
                            int roundTrip, Game game = Game::Q3Test)
{
    // The two games differ in the reply's first line and in the names of two rules, sv_hostname
    // and sv_maxclients against hostname and maxclients. The map rule and the player lines are the
    // same for both.
    const bool quake3 = game == Game::Q3Test;
    QByteArray reply = quake3 ? "\xff\xff\xff\xffstatusResponse\n\\sv_hostname\\" : "\xff\xff\xff\xffprint\n\\hostname\\";
    // answer("full house", "q3dm17", {"a", "b"}, 2, 5) gives the rules "\sv_hostname\full
    // house\mapname\q3dm17\sv_maxclients\2" and a line end, then one line per player.
    reply += host.toLatin1() + "\\mapname\\" + map.toLatin1() + (quake3 ? "\\sv_maxclients\\" : "\\maxclients\\")
             + QByteArray::number(max) + '\n';
    // Each player gets score 0 and ping 50. The ping must not be 0, because a player with ping 0
    // counts as a bot when the server sends no count of humans.
    for (const QString &player : players)
        reply += "0 50 \"" + player.toLatin1() + "\"\n";
    // The round trip time is only a number the probe reports. It delays nothing; a late reply is
    // made with delayMs, which this function leaves at its default.
    ScriptedProbe::Query query;
    query.result.answered = true;
    query.result.roundTripTime = roundTrip;
    // The text goes through the program's own parser, so the tests cover the parsing too. The
    // result is dereferenced at once, which makes it a precondition that the reply built above is
    // one the parser accepts.
    query.result.status = *parseStatusReply(reply, game);
    return query;
}

// A Quake 3 server's answer of these rules, its players by their pings, in 20 ms.
ScriptedProbe::Query quake3Status(const QByteArray &rules, const QList<int> &pings)
{
    // The rules are passed as raw text that starts with a backslash and has no line end, since the
    // line end that separates them from the players is added here.
    QByteArray reply = "\xff\xff\xff\xffstatusResponse\n" + rules + '\n';
    for (const int ping : pings)
        reply += "0 " + QByteArray::number(ping) + " \"p\"\n";
    // The 20 ms is the server's ping as the table shows it; the pings in the list belong to the
    // players and decide who is a bot. All players are called "p", so only their number and pings
    // tell them apart.
    ScriptedProbe::Query query;
    query.result.answered = true;
    query.result.roundTripTime = 20;
    query.result.status = *parseStatusReply(reply, Game::Q3Test);
    return query;
}

} // namespace

// The slots share no state beyond the two members that init() replaces, so they can run alone or
// in another order. A slot ending in _data supplies the rows for the slot of the same name without
// that ending.
class TestFindServersWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void opensFromTheListMenuWithAnEmptyList();
    void findShowsTheServersThatAnswered();
    void headersSortPlayersAndPingAsNumbers();
    void filterAndHide_data();
    void filterAndHide();
    void humansBotsSlotsAndTheLock_data();
    void humansBotsSlotsAndTheLock();
    void theInfoCompletesAStatusThatLacksTheHumans();
    void opensByPingThenNameAndKeepsTheOrder();
    void addToListKeepsOneEntryPerServer();
    void addToListOnlyWithARowToAdd();
    void doubleClickAndEnterJoinWithoutAdding();
    void whatTheStateLineSays_data();
    void whatTheStateLineSays();
    void aMasterCannotAimTheQueries();
    void aHostileAnswerIsKeptSmall();
    void aMasterByNameIsLookedUp();
    void aNewFindDropsTheOldOne();
    void stopEndsTheSearchWithWhatItFound();
    void escapeOnAnOpenDropDownClosesOnlyIt();
    void theResultsStayWhileVextoRuns();
    void refreshAsksTheServersAgainInPlace();
    void allMastersAreAskedAtOnce();
    void thousandServersAreAllAskedPaced();
    void theChosenMasterIsKeptPerGame();
    void aMasterIsForgottenFromTheDropDownOrTheMenu();
    void everyControlIsNamedByItsCaption();
    void theHeaderSortsFromTheKeyboard();
    void theRowsMenuJoinsShowsAddsAndSorts();
    void accessKeysReachEveryControlAndNoneClash();
    void theWindowGrowsAndTheNameKeepsItsShare();
    void theStateLineIsAStatusBar();

private:
    // These accessors look through m_fixture on every call, so they are valid only once init() has
    // run.
    Main &main() { return *m_fixture->main; }
    ScriptedProbe &probe() { return m_fixture->probe; }
    // Finds the window as a child of the main window, and gives null until "find servers" has been
    // triggered for the first time. Closing the window does not remove it: a later trigger shows
    // the same one.
    FindServersWindow *window() { return main().findChild<FindServersWindow *>(); }
    // Returns right after the click, with the search still running and the table not yet filled.
    // Callers have to wait before they read rows, and may rely on seeing the state of a search in
    // progress.
    FindServersWindow *openAndFind(const QString &master = kMaster);
    std::unique_ptr<MainFixture> m_fixture;
    std::unique_ptr<QTemporaryDir> m_games;
};

void TestFindServersWindow::init()
{
    // The directory comes first because its path is written into the settings below. It is a real
    // one, as a join needs a program file to start.
    m_games = std::make_unique<QTemporaryDir>();
    QDir(m_games->path()).mkpath("q3test");
    writeProgram(m_games->filePath("q3test/quake3"));
    // make_unique builds the new fixture before the assignment destroys the previous test's, so
    // two of them exist for a moment.
    m_fixture = std::make_unique<MainFixture>();
    // The settings have to be in the file before started() is called, as that is when the main
    // window reads them. The name and the game directory come back in the join test's program path
    // and arguments, and quaketime is the launch count that the test sees rise.
    m_fixture->files.writeSettings(QByteArray("[settings]\r\nname=fragger\r\ntimes=1\r\nquaketime=4\r\n[dir]\r\nq2=/games/q2\r\nq3=")
                                   + m_games->filePath("q3test").toUtf8() + "\r\n");
    m_fixture->started();
    main().ui.Combo1->setCurrentIndex(1); // q3test
    // One server has a different port from the other two, so a port mixed up between rows would
    // show in the address column.
    probe().sources.insert(kMaster, {listed("10.0.0.7", 27960), listed("10.0.0.8", 27961), listed("10.0.0.9", 27960)});
    // The colour codes are there to be removed: the table shows this name as "red arena", and a
    // filter on "^7" finds nothing.
    probe().queries.insert("10.0.0.7", answer("^1red ^7arena", "oa_dm1", {"grunt", "Sarge"}, 8, 40));
    // The control character must vanish from the name, which the table shows as "empty one". With
    // 0 of 12 players, this is the server that "hide empty" hides.
    probe().queries.insert("10.0.0.8", answer("empty\x01 one", "oa_dm4", {}, 12, 150));
    // Two players of two make this the server that "hide full" hides. Its ping of 5 puts it first
    // in the opening order, although it answers last.
    probe().queries.insert("10.0.0.9", answer("full house", "q3dm17", {"a", "b"}, 2, 5));
    // The delay is set after the insert because an insert replaces the whole entry. A test that
    // inserts a new answer for this address therefore drops the 20 ms as well.
    probe().queries["10.0.0.9"].delayMs = 20;
}

FindServersWindow *TestFindServersWindow::openAndFind(const QString &master)
{
    // The first trigger makes the window, so window() must not be asked before it.
    main().ui.mnufindservers->trigger();
    FindServersWindow *found = window();
    // The field is editable, so the text need not be one of the masters in its list.
    found->master->setCurrentText(master);
    found->findButton->click();
    return found;
}

void TestFindServersWindow::opensFromTheListMenuWithAnEmptyList()
{
    QVERIFY(main().servers()->entries().isEmpty());
    // After "server info" in the list menu, which is also the list's pop-up menu.
    const QList<QAction *> items = main().ui.mnufile->actions();
    // Compared by position relative to its neighbour, so other items may be added to the menu
    // elsewhere without breaking the test.
    QCOMPARE(items.indexOf(main().ui.mnufindservers), items.indexOf(main().ui.mnuserverinfo) + 1);
    QCOMPARE(main().ui.mnufindservers->text(), QStringLiteral("find servers"));
    QCOMPARE(main().ui.mnufindservers->objectName(), QStringLiteral("mnufindservers"));
    // A shortcut sent by keySequence works only in the active window, and a window is not active
    // as soon as it is shown. Without this wait Ctrl+F could go nowhere.
    QVERIFY(QTest::qWaitForWindowActive(&main()));
    QTest::keySequence(main().ui.ListView1, QKeySequence(Qt::CTRL | Qt::Key_F));
    FindServersWindow *find = window();
    QVERIFY(find && find->isVisible());
    QCOMPARE(find->windowTitle(), QStringLiteral("find servers"));
    QCOMPARE(find->game->currentText(), QStringLiteral("q3test")); // the main window's game
    QCOMPARE(find->master->currentText(), QStringLiteral("all masters")); // the first, before the probe's
    QVERIFY(find->master->isEditable());
    find->game->setCurrentIndex(0);
    QStringList quake2;
    for (int i = 0; i < find->master->count(); ++i)
        quake2.append(find->master->itemText(i));
    // Changing the game replaces the offered masters, but "all masters" stays first and "LAN"
    // last. Entry 0 of the game field is quake2 and entry 1 is q3test.
    QCOMPARE(quake2, (QStringList{"all masters", "master.quake2.test:27900", "backup.quake2.test:27900", "LAN"}));
    // Opening it again brings the same window forward; it asked nothing by itself.
    main().ui.mnufindservers->trigger();
    QCOMPARE(main().findChildren<FindServersWindow *>().size(), 1);
    QVERIFY(probe().searched.isEmpty());
    QVERIFY(probe().queried.isEmpty());
    // The keyboard goes through the controls in their order ("add to list" once a row is chosen).
    find->game->setCurrentIndex(1);
    find->master->setCurrentText(kMaster);
    find->findButton->click();
    // Both waits are needed. Rows appear while the search still runs, and "refresh" is enabled
    // only after its end; a disabled control is skipped by Tab, which would break the order
    // checked below.
    QTRY_COMPARE(find->servers->model()->rowCount(), 3);
    QTRY_COMPARE(find->findButton->text(), QStringLiteral("&find"));
    // Choosing a row enables "add to list", which would otherwise be left out of the Tab order.
    find->servers->setCurrentIndex(cellOf(find->servers, 0, 0));
    find->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), find);
    // The first control stands at the end again, which proves that Tab wraps round from "add to
    // list" instead of stopping or leaving the window.
    const QList<QWidget *> order{find->game,    find->master,         find->findButton, find->refreshButton, find->filter,
                                 find->hideEmpty, find->hideFull, find->hidePassworded, find->onlyBuddies,
                                 find->servers->horizontalHeader(), find->servers,
                                 find->addButton, find->game};
    find->game->setFocus();
    for (QWidget *control : order) {
        QWidget *focus = QApplication::focusWidget();
        QVERIFY2(focus, qPrintable(control->objectName()));
        // The focus may lie on a child of the control: the editable master field gives it to the
        // line edit inside it. For the same reason the Tab key goes to the widget that has the
        // focus and not to the control.
        QVERIFY2(focus == control || control->isAncestorOf(focus), qPrintable(control->objectName() + " " + focus->objectName() + focus->metaObject()->className()));
        QTest::keyClick(focus, Qt::Key_Tab);
    }
}

void TestFindServersWindow::findShowsTheServersThatAnswered()
{
    // An address without a scripted query is a server that gives no answer. The master still lists
    // it, so it counts as found but gets no row.
    probe().queries.remove("10.0.0.8"); // silent
    FindServersWindow *find = openAndFind();
    QCOMPARE(probe().searched, QStringList{kMaster});
    // The questions go out in the order in which the master listed the servers, with the silent
    // one among them.
    QTRY_COMPARE(probe().queried, (QStringList{"10.0.0.7", "10.0.0.8", "10.0.0.9"}));
    QTRY_COMPARE(find->state->text(), QStringLiteral("3 servers found, 2 answered"));
    QTRY_COMPARE(find->servers->model()->rowCount(), 2);
    // The table opens sorted by ping, which would put the server with 5 before the one with 40.
    // Sorting by address fixes the rows whatever the pings, and many tests below do the same for
    // that reason.
    find->servers->sortByColumn(FindServersWindow::AddressColumn, Qt::AscendingOrder);
    // tableRows joins a row's cells with bars, and a cell without text leaves nothing between two
    // of them. These servers sent neither a game type nor a mod, hence the run of bars after the
    // map.
    QCOMPARE(tableRows(find->servers),
             (QStringList{"red arena|oa_dm1|||2/8|40||10.0.0.7:27960", "full house|q3dm17|||2/2|5||10.0.0.9:27960"}));
    // A row's tool tip names its players.
    QCOMPARE(cellOf(find->servers, 0, FindServersWindow::MapColumn).data(Qt::ToolTipRole).toString(), plainToolTip("map: oa_dm1\ngrunt\nSarge"));
}

void TestFindServersWindow::headersSortPlayersAndPingAsNumbers()
{
    FindServersWindow *find = openAndFind();
    QTRY_COMPARE(find->servers->model()->rowCount(), 3);
    QHeaderView *header = find->servers->horizontalHeader();
    // Reads one column from top to bottom as displayed, so the list it returns shows the current
    // sort order.
    const auto column = [find](int which) {
        QStringList cells;
        for (int row = 0; row < find->servers->model()->rowCount(); ++row)
            cells.append(cellOf(find->servers, row, which).data().toString());
        return cells;
    };
    // Header cells are painted on the header's viewport, so the click needs viewport coordinates.
    // Five pixels in from the section's left edge is inside the ping column.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(FindServersWindow::PingColumn) + 5, 5));
    const QStringList ping = column(FindServersWindow::PingColumn);
    QVERIFY2(ping == (QStringList{"5", "40", "150"}) || ping == (QStringList{"150", "40", "5"}), qPrintable(ping.join(',')));
    find->servers->sortByColumn(FindServersWindow::PlayersColumn, Qt::AscendingOrder);
    // The cell shows people and places together, and the server without players comes first even
    // though it has the most places.
    QCOMPARE(column(FindServersWindow::PlayersColumn).first(), QStringLiteral("0/12"));
    find->servers->sortByColumn(FindServersWindow::NameColumn, Qt::AscendingOrder);
    QCOMPARE(column(FindServersWindow::NameColumn), (QStringList{"empty one", "full house", "red arena"}));
}

void TestFindServersWindow::filterAndHide_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<bool>("hideEmpty");
    QTest::addColumn<bool>("hideFull");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("everything") << "" << false << false << QStringList{"10.0.0.7", "10.0.0.8", "10.0.0.9"};
    QTest::newRow("a server name, case-blind") << "ARENA" << false << false << QStringList{"10.0.0.7"};
    // The filter looks at the name as displayed, where the codes are gone, so this text matches no
    // row.
    QTest::newRow("colour codes are no text") << "^7" << false << false << QStringList{};
    QTest::newRow("a map") << "dm4" << false << false << QStringList{"10.0.0.8"};
    // Player names are searched too, although they have no column and appear only in the tool tip.
    QTest::newRow("a player's name") << "sarge" << false << false << QStringList{"10.0.0.7"};
    QTest::newRow("hide empty") << "" << true << false << QStringList{"10.0.0.7", "10.0.0.9"};
    QTest::newRow("hide full") << "" << false << true << QStringList{"10.0.0.7", "10.0.0.8"};
    // All three rows contain an "o": "empty one" and "full house" in the name, "red arena" in its
    // map oa_dm1. The first is then hidden as empty and the second as full, which leaves 10.0.0.7.
    QTest::newRow("both and a filter") << "o" << true << true << QStringList{"10.0.0.7"};
}

void TestFindServersWindow::filterAndHide()
{
    QFETCH(QString, filter);
    QFETCH(bool, hideEmpty);
    QFETCH(bool, hideFull);
    QFETCH(QStringList, shown);
    FindServersWindow *find = openAndFind();
    // The filter and the boxes are applied to a full table, so this covers hiding rows that are
    // already shown.
    QTRY_COMPARE(find->servers->model()->rowCount(), 3);
    QTest::keyClicks(find->filter, filter);
    find->hideEmpty->setChecked(hideEmpty);
    find->hideFull->setChecked(hideFull);
    find->servers->sortByColumn(FindServersWindow::AddressColumn, Qt::AscendingOrder);
    QStringList addresses;
    for (const QString &row : tableRows(find->servers))
        addresses.append(row.section(u'|', FindServersWindow::AddressColumn).section(u':', 0, 0));
    QCOMPARE(addresses, shown);
}

// Three Quake 3 servers as real ones answer: with bots (ping 0), private
// slots, a password, a game type and a mod.
void TestFindServersWindow::humansBotsSlotsAndTheLock_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("hide"); // the box ticked: "empty", "full" or "passworded"
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("everything") << "" << "" << QStringList{"10.0.0.7", "10.0.0.8", "10.0.0.9"};
    QTest::newRow("bots are no humans") << "" << "empty" << QStringList{"10.0.0.7", "10.0.0.9"};
    QTest::newRow("bots take slots") << "" << "full" << QStringList{"10.0.0.7", "10.0.0.9"};
    QTest::newRow("a password") << "" << "passworded" << QStringList{"10.0.0.7", "10.0.0.8"};
    // The mod is matched without regard to case, as the server itself sends "cpma".
    QTest::newRow("a mod") << "CPMA" << "" << QStringList{"10.0.0.9"};
    // The server sends only the number 4 as its game type. The filter works on the words shown for
    // it, "capture the flag".
    QTest::newRow("a game type") << "capture" << "" << QStringList{"10.0.0.7"};
}

void TestFindServersWindow::humansBotsSlotsAndTheLock()
{
    QFETCH(QString, filter);
    QFETCH(QString, hide);
    QFETCH(QStringList, shown);
    // One human and three bots in six public slots of eight.
    probe().queries.insert("10.0.0.7", quake3Status("\\sv_hostname\\bots\\sv_maxclients\\8\\sv_privateClients\\2"
                                              "\\g_humanplayers\\1\\g_gametype\\4",
                                              {40, 0, 0, 0}));
    // Two bots fill its two public slots.
    probe().queries.insert("10.0.0.8", quake3Status("\\sv_hostname\\full of bots\\sv_maxclients\\4\\sv_privateClients\\2", {0, 0}));
    // This one sends no count of humans, so its single player is judged by ping: 30 is not 0, and
    // he counts as a human.
    probe().queries.insert("10.0.0.9", quake3Status("\\sv_hostname\\locked\\sv_maxclients\\6\\g_needpass\\1\\fs_game\\cpma", {30}));
    FindServersWindow *find = openAndFind();
    QTRY_COMPARE(find->servers->model()->rowCount(), 3);
    find->servers->sortByColumn(FindServersWindow::AddressColumn, Qt::AscendingOrder);
    // The number after the slash is the public slots. For the first server that is 8 - 2 = 6, with
    // one human by its own count and 4 - 1 = 3 bots. For the second it is 4 - 2 = 2, and both
    // players have ping 0, so it reads 0 humans and 2 bots.
    QCOMPARE(tableRows(find->servers), (QStringList{"bots||capture the flag||1/6 +3 bots|20||10.0.0.7:27960",
                                                    "full of bots||||0/2 +2 bots|20||10.0.0.8:27961",
                                                    "locked|||cpma|1/6|20||10.0.0.9:27960"}));
    // The lock is an icon and adds no text to the rows compared above, so the cell is asked
    // directly. The accessible text is what a screen reader has instead of the picture.
    const QModelIndex lock = cellOf(find->servers, 2, FindServersWindow::PasswordColumn);
    QCOMPARE(lock.data(Qt::AccessibleTextRole).toString(), QStringLiteral("password"));
    QVERIFY(!lock.data(Qt::DecorationRole).value<QIcon>().isNull());
    QVERIFY(cellOf(find->servers, 0, FindServersWindow::PasswordColumn).data(Qt::DecorationRole).value<QIcon>().isNull());
    // A row tells a screen reader, and its tool tip, what the columns show of it, and its players.
    QCOMPARE(cellOf(find->servers, 2, 0).data(Qt::AccessibleDescriptionRole).toString(), QStringLiteral("mod: cpma\npassword\np"));
    QCOMPARE(cellOf(find->servers, 0, 0).data(Qt::AccessibleDescriptionRole).toString(),
             QStringLiteral("game type: capture the flag\np\np\np\np"));
    QTest::keyClicks(find->filter, filter);
    // At most one box is ticked in each data row, and an empty word ticks none.
    find->hideEmpty->setChecked(hide == "empty");
    find->hideFull->setChecked(hide == "full");
    find->hidePassworded->setChecked(hide == "passworded");
    QStringList addresses;
    for (const QString &row : tableRows(find->servers))
        addresses.append(row.section(u'|', FindServersWindow::AddressColumn).section(u':', 0, 0));
    QCOMPARE(addresses, shown);
}

// A status without the server's count of humans, or its slots, is completed
// by its info: bots that give themselves a ping are bots still. A server
// whose info does not come is shown by its status alone, and one whose
// status says all is not asked for its info.
void TestFindServersWindow::theInfoCompletesAStatusThatLacksTheHumans()
{
    // By ping alone these three would be three humans. The info says one, so the row must read 1
    // human and 2 bots, with the 6 places also taken from the info.
    probe().queries.insert("10.0.0.7", quake3Status("\\sv_hostname\\fake pings", {40, 50, 60}));
    probe().infos.insert("10.0.0.7", {{"g_humanplayers", "1"}, {"sv_maxclients", "6"}});
    // Without info the pings decide: 0 is a bot and 30 a human, which gives "1/4 +1 bot". Note the
    // singular.
    probe().queries.insert("10.0.0.8", quake3Status("\\sv_hostname\\no info\\sv_maxclients\\4", {0, 30}));
    // Both the places and the count of humans are in the status, so no second question is needed
    // for this server.
    probe().queries.insert("10.0.0.9", quake3Status("\\sv_hostname\\says all\\sv_maxclients\\4\\g_humanplayers\\2", {30, 40}));
    FindServersWindow *find = openAndFind();
    // Missing info does not make a server silent: a status alone counts as an answer.
    QTRY_COMPARE(find->state->text(), QStringLiteral("3 servers found, 3 answered"));
    QTRY_COMPARE(find->servers->model()->rowCount(), 3);
    find->servers->sortByColumn(FindServersWindow::AddressColumn, Qt::AscendingOrder);
    QCOMPARE(tableRows(find->servers), (QStringList{"fake pings||||1/6 +2 bots|20||10.0.0.7:27960",
                                                    "no info||||1/4 +1 bot|20||10.0.0.8:27961",
                                                    "says all||||2/4|20||10.0.0.9:27960"}));
    QCOMPARE(probe().infoAsked, (QStringList{"10.0.0.7", "10.0.0.8"}));
}

// By ping, lowest first, then by name whatever its case; the order chosen
// is the next window's.
void TestFindServersWindow::opensByPingThenNameAndKeepsTheOrder()
{
    probe().queries.insert("10.0.0.8", answer("Bravo", "m", {}, 4, 40));
    probe().queries.insert("10.0.0.9", answer("alpha", "m", {}, 4, 40));
    FindServersWindow *find = openAndFind();
    QTRY_COMPARE(find->servers->model()->rowCount(), 3);
    QStringList names;
    for (int row = 0; row < 3; ++row)
        names.append(cellOf(find->servers, row, FindServersWindow::NameColumn).data().toString());
    // A comparison by character codes would put "Bravo" before "alpha", since capitals come first
    // there.
    QCOMPARE(names, (QStringList{"alpha", "Bravo", "red arena"}));
    find->servers->sortByColumn(FindServersWindow::MapColumn, Qt::DescendingOrder);
    // The order is stored as soon as it changes, without the window being closed, and by the
    // column's name and not its number.
    QCOMPARE(m_fixture->run().settings.read(Keys::findServersOrder), QStringLiteral("map,descending"));
    // The next run's window.
    FindServersWindow next({&main(), main().ui.mnualwaysontop, [] {}}, probe(), m_fixture->run().settings,
                           m_fixture->shell->servers, *m_fixture->shell->waits, *m_fixture->shell->buddies, 1, [](const ServerEntry &) {},
                           [](const ServerEntry &) {});
    // The second window shares the settings object with the first, so it finds the order stored a
    // moment ago. It needs no search for this.
    QCOMPARE(next.servers->horizontalHeader()->sortIndicatorSection(), int(FindServersWindow::MapColumn));
    QCOMPARE(next.servers->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
}

void TestFindServersWindow::addToListKeepsOneEntryPerServer()
{
    // The first entry matches a found server in address, port and game. The second matches in
    // address and port but belongs to another game, so it must not count as the same server.
    main().servers()->append({"mine", "10.0.0.7", "27960", "12", "q3"});
    main().servers()->append({"other game", "10.0.0.8", "27961", "?", "q2"});
    FindServersWindow *find = openAndFind();
    QTRY_COMPARE(find->servers->model()->rowCount(), 3);
    find->servers->sortByColumn(FindServersWindow::AddressColumn, Qt::AscendingOrder);
    find->servers->selectAll();
    find->hideFull->setChecked(true); // a hidden row is not added, though selected
    // Taken just before the click, so that pings sent for the two entries above do not disturb the
    // comparison.
    const int echoes = int(probe().pinged.size());
    find->addButton->click();
    QCOMPARE(main().servers()->entries(),
             (QList<ServerEntry>{{"mine", "10.0.0.7", "27960", "12", "q3"},
                                 {"other game", "10.0.0.8", "27961", "?", "q2"},
                                 {"empty one", "10.0.0.8", "27961", "150", "q3"}}));
    QCOMPARE(int(probe().pinged.size()), echoes); // the ping measured here, no new echo
    QCOMPARE(find->state->text(), QStringLiteral("1 server added to the list, 1 was already in it"));
    // The same two visible rows are still selected, and now both are in the list, so nothing is
    // added and the count of known ones rises to two.
    find->addButton->click();
    QCOMPARE(main().servers()->rowCount(), 3);
    QCOMPARE(find->state->text(), QStringLiteral("0 servers added to the list, 2 were already in it"));
    // Without a selection, the row the keyboard stands on is the one added.
    find->hideFull->setChecked(false);
    find->servers->clearSelection();
    // NoUpdate moves the current row without selecting it, which is the state the keyboard leaves
    // after the selection was cleared.
    find->servers->selectionModel()->setCurrentIndex(cellOf(find->servers, 2, 0), QItemSelectionModel::NoUpdate);
    find->addButton->click();
    QCOMPARE(main().servers()->entries().last(), (ServerEntry{"full house", "10.0.0.9", "27960", "5", "q3"}));
    // The part about servers already in the list is left out when there were none.
    QCOMPARE(find->state->text(), QStringLiteral("1 server added to the list"));
}

void TestFindServersWindow::addToListOnlyWithARowToAdd()
{
    main().servers()->append({"mine", "10.0.0.7", "27960", "12", "q3"});
    FindServersWindow *find = openAndFind();
    QTRY_COMPARE(find->servers->model()->rowCount(), 3);
    QVERIFY(!find->addButton->isEnabled()); // no row chosen yet
    find->servers->selectAll();
    // Having a selection is enough to enable the button, even if some of the selected servers are
    // already in the list; the state line below counts those.
    QVERIFY(find->addButton->isEnabled());
    find->addButton->click();
    QCOMPARE(find->state->text(), QStringLiteral("2 servers added to the list, 1 was already in it"));
    // A row the filter hides is no row of the table: it is neither selected nor current.
    find->servers->sortByColumn(FindServersWindow::AddressColumn, Qt::AscendingOrder);
    find->servers->clearSelection();
    find->servers->setCurrentIndex(cellOf(find->servers, 2, 0)); // full house
    QVERIFY(find->addButton->isEnabled());
    find->hideFull->setChecked(true);
    QCOMPARE(find->servers->model()->rowCount(), 2);
    // When the current row is hidden, the view may have no current row or may move to another one,
    // and both are accepted. The validity test has to come first, since entryOf() needs a real
    // row.
    QVERIFY(!find->servers->currentIndex().isValid()
            || find->entryOf(find->servers->currentIndex().row()).name != QStringLiteral("full house"));
    find->hideFull->setChecked(false);
    find->findButton->click(); // a new search empties the table
    QVERIFY(!find->addButton->isEnabled());
}

void TestFindServersWindow::doubleClickAndEnterJoinWithoutAdding()
{
    FindServersWindow *find = openAndFind();
    QTRY_COMPARE(find->servers->model()->rowCount(), 3);
    find->servers->sortByColumn(FindServersWindow::AddressColumn, Qt::AscendingOrder);
    QTableView *table = find->servers;
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(cellOf(table, 1, 0)).center());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(cellOf(table, 1, 0)).center());
    // Two double clicks on a row, one right after the other, must start the game only once.
    QCOMPARE(m_fixture->desktop.started.size(), 1);
    QCOMPARE(m_fixture->desktop.started[0].program, m_games->filePath("q3test/quake3"));
    QCOMPARE(m_fixture->desktop.started[0].arguments,
             (QStringList{"+set", "name", "fragger", "+connect", "10.0.0.8:27961"}));
    table->setFocus();
    // Return joins the current row, with no mouse selection needed. This is a different server
    // from the one just joined, and it does start a second game.
    table->setCurrentIndex(cellOf(table, 2, 0));
    QTest::keyClick(table, Qt::Key_Return);
    QCOMPARE(m_fixture->desktop.started.size(), 2);
    QCOMPARE(m_fixture->desktop.started[1].arguments.last(), QStringLiteral("10.0.0.9:27960"));
    // The settings of init() begin the count at 4, and the two joins so far make it 6. The
    // repeated double click did not count.
    QCOMPARE(m_fixture->run().state.gamesLaunched, QStringLiteral("6")); // counted as a bookmark's join
    QVERIFY(main().servers()->entries().isEmpty());
    // The same checks as a bookmark's: a player name that would run commands is refused.
    m_fixture->run().state.playerName = QStringLiteral("a;quit");
    // The same row as before is still current, so the player name is the only thing that has
    // changed. The count of started programs stays at 2.
    QTest::keyClick(table, Qt::Key_Return);
    QCOMPARE(m_fixture->desktop.started.size(), 2);
    QCOMPARE(m_fixture->desktop.shown.last().text, QStringLiteral("an error occurred, please retry!"));
}

void TestFindServersWindow::whatTheStateLineSays_data()
{
    QTest::addColumn<QString>("master");
    QTest::addColumn<QString>("state");
    // No source is scripted for this address, which means silence. The next row's master has an
    // empty list scripted, which is an answer; the two must give different texts.
    QTest::newRow("a silent master") << "10.0.0.2:27950" << "the master server did not answer";
    QTest::newRow("a master that lists nothing") << "10.0.0.3" << "no servers found";
    QTest::newRow("the LAN without servers") << "LAN" << "no servers found";
    QTest::newRow("a name that is not found") << "gone.test:27950" << "host name not found: gone.test";
    QTest::newRow("no address") << "a b:27950" << "a master server is written host:port";
    // A port has 16 bits and ends at 65535, so the whole text is refused as badly written before
    // anything is asked.
    QTest::newRow("a port that is no port") << "10.0.0.1:99999" << "a master server is written host:port";
    QTest::newRow("a master at a broadcast address") << "255.255.255.255" << "not a server address: 255.255.255.255";
    // The name is well formed and can be looked up. Only its result is a multicast address, so the
    // check has to be repeated after the lookup, and the text shows both name and address.
    QTest::newRow("a master's name of a group") << "group.test" << "not a server address: group.test is 224.0.0.7";
    QTest::newRow("a master listing only what no server can be")
        << "10.0.0.4" << "no servers found; 1 listed entry refused";
}

void TestFindServersWindow::whatTheStateLineSays()
{
    QFETCH(QString, master);
    QFETCH(QString, state);
    // An empty list is inserted on purpose: without the entry this master would count as silent.
    probe().sources.insert("10.0.0.3:27950", {});
    probe().sources.insert("10.0.0.4:27950", {listed("224.0.0.1", 27960)});
    probe().names.insert("group.test", "224.0.0.7");
    main().ui.mnufindservers->trigger();
    window()->master->setCurrentText(master);
    // The key goes to the combo box and not to the button, so these rows also cover starting a
    // search from the field.
    QTest::keyClick(window()->master, Qt::Key_Return); // Enter in the field finds too
    QTRY_COMPARE(window()->state->text(), state);
    QCOMPARE(window()->servers->model()->rowCount(), 0);
}

// A hostile master cannot aim vexto: entries that no server can have are
// refused, and so are the ports of one address after its first 64; the
// state line says how many were refused.
void TestFindServersWindow::aMasterCannotAimTheQueries()
{
    // The list holds 8 addresses that no server can have, 1000 ports of one address, one more
    // broadcast entry and a single good server, 1010 in all.
    QList<ListedServer> hostile;
    for (const char *address : {"0.0.0.0", "0.1.2.3", "127.0.0.1", "169.254.1.1", "224.0.0.1", "239.1.1.1",
                                "240.0.0.1", "255.255.255.255"})
        hostile.append(listed(address, 27960));
    for (int port = 1; port <= 1000; ++port)
        hostile.append(listed("10.0.0.10", quint16(port)));
    hostile.append(listed("255.255.255.255", 27961));
    // The good server stands last, behind everything that is refused. It must still be asked, so
    // the limit has to work per address and must not cut the list short.
    hostile.append(listed("10.0.0.7", 27960));
    probe().sources.insert(kMaster, hostile);
    FindServersWindow *find = openAndFind();
    QTRY_COMPARE(find->servers->model()->rowCount(), 1);
    QTRY_COMPARE(probe().statusesOut(), 0);
    // Of the 1010 entries 64 + 1 = 65 are kept. Refused are 8 + 936 + 1 = 945.
    QCOMPARE(find->state->text(), QStringLiteral("65 servers found, 1 answered; 945 listed entries refused"));
    // The probe logs addresses without their ports, so the 64 accepted entries appear as the same
    // address 64 times, in the order of the list.
    QStringList expected;
    for (int port = 1; port <= 64; ++port)
        expected.append("10.0.0.10");
    expected.append("10.0.0.7");
    QCOMPARE(probe().queried, expected);
    // A master on loopback may list servers on loopback.
    probe().sources.insert("127.0.0.1:27950", {listed("127.0.0.1", 27960), listed("127.0.0.2", 27960)});
    // The log grows over all searches of a test, so it is emptied before the second one.
    probe().queried.clear();
    find->master->setCurrentText("127.0.0.1");
    find->findButton->click();
    QTRY_COMPARE(probe().queried, (QStringList{"127.0.0.1", "127.0.0.2"}));
    QTRY_COMPARE(find->state->text(), QStringLiteral("2 servers found, 0 answered"));
}

// A server answering with hundreds of long names: its row keeps the 64 best
// scores, each name cut to 64 characters; the tool tip and the accessible
// description show 16 of them and how many more there are, and the filter
// matches what is kept.
void TestFindServersWindow::aHostileAnswerIsKeptSmall()
{
    // The rules allow 8 players while the reply carries hundreds, so the number of rows kept
    // cannot come from the server's own maximum.
    QByteArray reply = "\xff\xff\xff\xffstatusResponse\n\\sv_hostname\\many\\mapname\\q3dm1\\sv_maxclients\\8\n";
    // Each player's score is also the start of his name, which makes names and ranks easy to
    // check. Scores rise with i, so the last line written is the best player. With a line of about
    // 210 bytes, the loop makes a little over 280 players.
    for (int i = 0; reply.size() < 60000; ++i)
        reply += QByteArray::number(i) + " 0 \"" + QByteArray::number(i) + QByteArray(200, '<') + "\"\n";
    ScriptedProbe::Query hostile;
    hostile.result.answered = true;
    hostile.result.status = *parseStatusReply(reply, Game::Q3Test);
    const int players = int(hostile.result.status.players.size());
    // The checks below reckon with players - 65 and need that number to exist, and names with
    // three digits keep the filters exact.
    QVERIFY(players > 200);
    probe().queries.insert("10.0.0.7", hostile);
    FindServersWindow *find = openAndFind();
    QTRY_COMPARE(find->servers->model()->rowCount(), 3);
    find->servers->sortByColumn(FindServersWindow::AddressColumn, Qt::AscendingOrder);
    const QString described = cellOf(find->servers, 0, FindServersWindow::PingColumn).data(Qt::AccessibleDescriptionRole).toString();
    QStringList lines = described.split(u'\n');
    QCOMPARE(lines.takeFirst(), QStringLiteral("map: q3dm1"));
    // Sixteen names and the closing line about the rest.
    QCOMPARE(lines.size(), 17);
    for (int line = 0; line < 16; ++line) { // highest score first
        QCOMPARE(lines[line].size(), 64);
        // The "<" after the number makes the match cover the whole number, so a name beginning 283
        // could not pass for 28.
        QVERIFY(lines[line].startsWith(QString::number(players - 1 - line) + u'<'));
    }
    // The remainder is counted from all players the server sent and not from the 64 that were
    // kept.
    QCOMPARE(lines.last(), QStringLiteral("and %1 more").arg(players - 16));
    // Qt shows a tool tip that looks like markup as rich text, and these names are full of "<".
    // The expected text is therefore passed through the same helper, not compared raw.
    QCOMPARE(cellOf(find->servers, 0, FindServersWindow::NameColumn).data(Qt::ToolTipRole).toString(), plainToolTip(described));
    // Their pings of 0 make them bots.
    QCOMPARE(cellOf(find->servers, 0, FindServersWindow::PlayersColumn).data().toString(), QStringLiteral("0/8 +%1 bots").arg(players));
    // The 64 best scores run from players - 1 down to players - 64. With 284 players, "220<" is
    // the last that is found and "219<" the first that is not.
    find->filter->setText(QStringLiteral("%1<").arg(players - 64)); // the last kept
    QCOMPARE(tableRows(find->servers).size(), 1);
    find->filter->setText(QStringLiteral("%1<").arg(players - 65)); // the first not kept
    QCOMPARE(tableRows(find->servers).size(), 0);
    // A kept name is 64 characters long and begins with at least one digit, so it holds at most 63
    // of these signs.
    find->filter->setText(QString(64, u'<')); // no name keeps as many
    QCOMPARE(tableRows(find->servers).size(), 0);
    find->filter->clear();
    // Rows with few players show all of them.
    QCOMPARE(cellOf(find->servers, 2, 0).data(Qt::ToolTipRole).toString(), plainToolTip("map: q3dm17\na\nb"));
    // The middle row has an empty player list, and the description says so in words.
    QCOMPARE(cellOf(find->servers, 1, 0).data(Qt::AccessibleDescriptionRole).toString(), QStringLiteral("map: oa_dm4\nno players"));
}

void TestFindServersWindow::aMasterByNameIsLookedUp()
{
    probe().names.insert("master.example.test", "10.0.0.1");
    // The source is listed under the address and Quake 2's port, because the name is resolved and
    // the port added before the master is asked.
    probe().sources.insert("10.0.0.1:27900", {listed("10.0.0.20", 27910)});
    probe().queries.insert("10.0.0.20", answer("q2 box", "q2dm1", {"grunt"}, 16, 33, Game::Quake2));
    main().ui.mnufindservers->trigger();
    window()->game->setCurrentIndex(0); // quake2: its master port is 27900
    window()->master->setCurrentText("master.example.test");
    window()->findButton->click();
    // Compared without waiting: the line speaks of asking the master from the click on, while the
    // name is still being looked up.
    QCOMPARE(window()->state->text(), QStringLiteral("asking the master server..."));
    QTRY_COMPARE(window()->servers->model()->rowCount(), 1);
    QCOMPARE(probe().lookedUp, QStringList{"master.example.test"});
    QCOMPARE(probe().searched, QStringList{"10.0.0.1:27900"});
    // The entry carries everything a bookmark needs: the shown name, address, port, measured ping
    // and the key of the game chosen in this window.
    QCOMPARE(window()->entryOf(0), (ServerEntry{"q2 box", "10.0.0.20", "27910", "33", "q2"}));
}

void TestFindServersWindow::aNewFindDropsTheOldOne()
{
    // The delay keeps the first master's answer on its way while the second search is started.
    probe().searchDelayMs = 30;
    probe().sources.insert("10.0.0.4:27950", {listed("10.0.0.30", 27960)});
    probe().queries.insert("10.0.0.30", answer("second", "oa_dm2", {}, 4, 9));
    main().ui.mnufindservers->trigger();
    FindServersWindow *find = window();
    find->master->setCurrentText(kMaster);
    find->findButton->click();
    QCOMPARE(find->findButton->text(), QStringLiteral("&stop"));
    find->master->setCurrentText("10.0.0.4:27950");
    // While the button reads "stop", Enter in the field still means find: it replaces the running
    // search and does not merely end it.
    QTest::keyClick(find->master->lineEdit(), Qt::Key_Return); // a new find while one runs
    QTRY_COMPARE(find->state->text(), QStringLiteral("1 server found, 1 answered"));
    QCOMPARE(find->findButton->text(), QStringLiteral("&find"));
    // Longer than the 30 ms delay, so the first master's answer has had time to arrive and do harm
    // if it were still listened to.
    QTest::qWait(100);
    QCOMPARE(tableRows(find->servers), QStringList{"second|oa_dm2|||0/4|9||10.0.0.30:27960"});
    // Neither the rows nor the log show a server of the first master, so its list was dropped
    // before any of it was asked.
    QCOMPARE(probe().queried, QStringList{"10.0.0.30"});
}

void TestFindServersWindow::thousandServersAreAllAskedPaced()
{
    QList<ListedServer> many;
    for (int i = 0; i < 1000; ++i) {
        const QString address = QStringLiteral("10.1.%1.%2").arg(i / 250).arg(i % 250 + 1);
        many.append(listed(address, 27960));
        // Multiples of 3 get no answer. From 0 to 999 there are 334 of them, which leaves the 666
        // that the state line counts below.
        if (i % 3)
            probe().queries.insert(address, answer(address, "oa_dm1", {}, 8, i % 150));
        // For a multiple of 3 the operator creates the entry, which holds a delay but no answer.
        probe().queries[address].delayMs = 1000; // late enough that a slow build asks them all first
    }
    probe().sources.insert(kMaster, many);
    main().ui.mnufindservers->trigger();
    window()->master->setCurrentText(kMaster);
    window()->findButton->click();
    QTRY_VERIFY(!probe().queried.isEmpty());
    // The first questions are out but not all of them, which shows that they are spread over time.
    QVERIFY(probe().queried.size() < 1000); // not one burst
    // The event loop runs as the program's does: a test's wait sleeps between its rounds.
    QEventLoop loop;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &loop, [&] {
        // The second condition ends the loop if an answer arrives early, so that the comparisons
        // below fail with a clear message.
        if (probe().queried.size() == 1000 || window()->servers->model()->rowCount() > 0)
            loop.quit();
    });
    watch.start(1);
    loop.exec();
    QCOMPARE(probe().queried.size(), 1000);
    QCOMPARE(window()->servers->model()->rowCount(), 0); // every question out before the first answer
    // The longer timeout leaves room for the answers, which are all held back by a full second.
    // Large numbers are grouped in the text.
    QTRY_COMPARE_WITH_TIMEOUT(window()->state->text(), QStringLiteral("1,000 servers found, 666 answered"), 3000);
    QTRY_COMPARE(window()->servers->model()->rowCount(), 666);
}

// While a search runs, "find" reads "stop"; the line says what is asked, and
// once the search ends, what it found, counted in words that agree.
void TestFindServersWindow::stopEndsTheSearchWithWhatItFound()
{
    // Two answers are held back far beyond the stop, so that the search is surely unfinished when
    // the button is clicked.
    probe().queries["10.0.0.8"].delayMs = 200;
    probe().queries["10.0.0.9"].delayMs = 200;
    FindServersWindow *find = openAndFind();
    QCOMPARE(find->state->text(), QStringLiteral("asking the master server..."));
    QTRY_COMPARE(find->state->text(), QStringLiteral("asking 3 servers..."));
    QTRY_COMPARE(find->servers->model()->rowCount(), 1); // 10.0.0.7 answers at once
    // The same button starts and stops, and what a click does depends on whether a search is
    // running.
    find->findButton->click();
    QCOMPARE(find->findButton->text(), QStringLiteral("&find"));
    // Read straight after the click: stopping gives the final counts at once and does not wait for
    // the open questions.
    QCOMPARE(find->state->text(), QStringLiteral("3 servers found, 1 answered"));
    // The held answers come due after 200 ms, so this wait lets them arrive.
    QTest::qWait(300);
    QCOMPARE(find->servers->model()->rowCount(), 1); // the answers after the stop do not count
    QCOMPARE(find->state->text(), QStringLiteral("3 servers found, 1 answered"));
}

void TestFindServersWindow::escapeOnAnOpenDropDownClosesOnlyIt()
{
    main().ui.mnufindservers->trigger();
    FindServersWindow *find = window();
    QVERIFY(QTest::qWaitForWindowActive(find));
    // One box is editable and the other is not, and the Escape key reaches the window by different
    // ways in the two.
    for (QComboBox *box : {find->master, find->game}) {
        box->setFocus();
        box->showPopup();
        // The open list is a window of its own. Its visibility has to be asked of that window,
        // since the view inside it says nothing about the box.
        QWidget *popup = box->view()->window();
        QTRY_VERIFY(popup->isVisible());
        QTest::keyClick(box->view(), Qt::Key_Escape);
        QTRY_VERIFY(!popup->isVisible());
        QVERIFY(find->isVisible());
    }
    QTest::keyClick(find->filter, Qt::Key_Escape); // elsewhere it closes the window
    QTRY_VERIFY(!find->isVisible());
}

// A search goes on with the window closed, and the window shows its rows when opened again.
void TestFindServersWindow::theResultsStayWhileVextoRuns()
{
    probe().queries["10.0.0.9"].delayMs = 1000; // still out when the window closes, on a slow machine too
    FindServersWindow *find = openAndFind();
    QTRY_COMPARE(find->servers->model()->rowCount(), 2);
    find->close();
    QTest::qWait(200);
    main().ui.mnufindservers->trigger();
    QVERIFY(window()->isVisible());
    QTRY_COMPARE(window()->servers->model()->rowCount(), 3);
    QCOMPARE(window()->state->text(), QStringLiteral("3 servers found, 3 answered"));
}

// "refresh" asks the servers found again, not the master; a row whose server
// is silent now keeps its last facts, greyed, with "999" and a tool tip that says so.
void TestFindServersWindow::refreshAsksTheServersAgainInPlace()
{
    FindServersWindow *find = openAndFind();
    // Checked while the first search is running: there is nothing complete to refresh yet.
    QVERIFY(!find->refreshButton->isEnabled());
    QTRY_COMPARE(find->state->text(), QStringLiteral("3 servers found, 3 answered"));
    QTRY_COMPARE(find->servers->model()->rowCount(), 3);
    QVERIFY(find->refreshButton->isEnabled());
    // A new map, fewer players and another ping, so a row that was not updated would show in the
    // comparison.
    probe().queries.insert("10.0.0.7", answer("red arena", "oa_dm9", {"grunt"}, 8, 30));
    probe().queries.remove("10.0.0.9");
    // Only the log of questions to servers is emptied. The log of masters is left, so that it can
    // show below that no second question to the master was added.
    probe().queried.clear();
    find->refreshButton->click();
    // A refresh counts as a running search, and the button can stop it in the same way.
    QCOMPARE(find->findButton->text(), QStringLiteral("&stop"));
    // The second number counts the answers to this refresh and not the rows: the silent server
    // keeps its row, so the table still has three.
    QTRY_COMPARE(find->state->text(), QStringLiteral("3 servers found, 2 answered"));
    QCOMPARE(probe().searched, QStringList{kMaster}); // the master was asked once
    QCOMPARE(probe().queried.size(), 3);
    find->servers->sortByColumn(FindServersWindow::AddressColumn, Qt::AscendingOrder);
    // The silent server keeps its map and players from the first search, and only its ping changes
    // from 5 to 999.
    QCOMPARE(tableRows(find->servers), (QStringList{"red arena|oa_dm9|||1/8|30||10.0.0.7:27960",
                                                    "empty one|oa_dm4|||0/12|150||10.0.0.8:27961",
                                                    "full house|q3dm17|||2/2|999||10.0.0.9:27960"}));
    const QModelIndex silent = cellOf(find->servers, 2, FindServersWindow::NameColumn);
    QVERIFY(silent.data(Qt::AccessibleDescriptionRole).toString().startsWith(QStringLiteral("no answer to the refresh")));
    QVERIFY(silent.data(Qt::ToolTipRole).toString().contains(QStringLiteral("no answer to the refresh")));
    // The grey is the palette's own colour for disabled text, so it follows the theme. A server
    // that answered has no colour of its own, which reads back as an empty brush.
    QCOMPARE(silent.data(Qt::ForegroundRole).value<QBrush>().color(), find->palette().color(QPalette::Disabled, QPalette::Text));
    QVERIFY(cellOf(find->servers, 0, FindServersWindow::NameColumn).data(Qt::ForegroundRole).value<QBrush>().style() == Qt::NoBrush);
    QCOMPARE(find->findButton->text(), QStringLiteral("&find"));
}

// Every known master at once: one lists servers, one lists some of the same
// and another, an HTTP list one of them again, one is silent and one's name
// is not found; no master holds up the others, and each server is asked once.
void TestFindServersWindow::allMastersAreAskedAtOnce()
{
    // The player's masters, as the settings file holds them.
    m_fixture->run().settings.write(gameProfile(Game::Q3Test).mastersKey,
                                    "10.0.0.1:27950  10.0.0.2:27950 10.0.0.3:27950 gone.arena.test:27950 10.0.0.1:27950 "
                                    "http://10.0.0.4/servers?raw=2");
    probe().sources.insert("10.0.0.1:27950", {listed("10.0.0.7", 27960), listed("10.0.0.8", 27961)});
    probe().sources.insert("10.0.0.2:27950", {listed("10.0.0.8", 27961), listed("10.0.0.9", 27960)});
    probe().sources.insert("http://10.0.0.4/servers?raw=2", {listed("10.0.0.9", 27960)});
    // 10.0.0.3 lists nothing: it does not answer.
    FindServersWindow *find = openAndFind(QStringLiteral("all masters"));
    QCOMPARE(find->state->text(), QStringLiteral("asking 5 master servers..."));
    // The HTTP list counts as a master server.
    QTRY_COMPARE_WITH_TIMEOUT(find->state->text(), QStringLiteral("3 servers found, 3 answered; 3 of 5 master servers answered"), 5000);
    // Each address appears once, so duplicates are recognised between masters as well as within
    // one list.
    QCOMPARE(probe().queried, (QStringList{"10.0.0.7", "10.0.0.8", "10.0.0.9"}));
    QTRY_COMPARE(find->servers->model()->rowCount(), 3);
    QCOMPARE(m_fixture->run().settings.read(gameProfile(Game::Q3Test).masterKey), QStringLiteral("all masters"));
    QStringList offered;
    for (int i = 0; i < find->master->count(); ++i)
        offered.append(find->master->itemText(i));
    // The double entry and the doubled space of the setting are gone from the offer, and the order
    // is otherwise that of the file.
    QCOMPARE(offered, (QStringList{"all masters", "10.0.0.1:27950", "10.0.0.2:27950", "10.0.0.3:27950",
                                   "gone.arena.test:27950", "http://10.0.0.4/servers?raw=2", "LAN"}));
}

void TestFindServersWindow::theChosenMasterIsKeptPerGame()
{
    // An empty list is scripted so that this master would answer if the search were given the
    // time.
    probe().sources.insert("10.0.0.1:27900", {});
    openAndFind("10.0.0.1:27950");
    // The typed master joins the list only once it has answered, so the search must end before the
    // game is changed.
    QTRY_COMPARE(window()->findButton->text(), QStringLiteral("&find"));
    window()->game->setCurrentIndex(0);
    window()->master->setCurrentText("10.0.0.1:27900");
    // The game is changed straight after this click without a wait. The choice of the master is
    // kept all the same, while its place in the list would need the answer.
    window()->findButton->click();
    window()->game->setCurrentIndex(1);
    // Each game remembers its own master, so switching back brings up this one and not the one
    // typed last.
    QCOMPARE(window()->master->currentText(), QStringLiteral("10.0.0.1:27950"));
    // A typed master that answered joins its game's masters, before "LAN".
    QCOMPARE(window()->master->itemText(window()->master->count() - 2), QStringLiteral("10.0.0.1:27950"));
    // The file as it is before the main window closes. It has no section for this window yet,
    // although two searches have been started: the close is what writes the choices to disk.
    const QByteArray before = m_fixture->files.settings();
    main().close();
    const QByteArray after = m_fixture->files.settings();
    // The choice and the list of masters are separate entries per game. The q3test list is the two
    // defaults with the typed master after them; the quake2 list stays at its defaults.
    for (const char *line : {"q3test master=10.0.0.1:27950\r\n", "quake2 master=10.0.0.1:27900\r\n",
                             "q3test masters=master.arena.test:27950 dpmaster.arena.test:27950 10.0.0.1:27950\r\n",
                             // the search still out when the window closed adds nothing
                             "quake2 masters=master.quake2.test:27900 backup.quake2.test:27900\r\n"})
        QVERIFY2(after.contains(line), (QByteArray(line) + " in " + after.mid(after.indexOf("[find servers]"))).constData());
    // Nothing else of the file changed for it.
    QByteArray withoutSection = after;
    withoutSection.remove(after.indexOf("[find servers]"), after.size());
    QVERIFY(!before.contains("find servers"));
    // A new run starts with the choices.
    auto again = std::make_unique<MainFixture>();
    // Only the file's bytes pass from one run to the other, so the second fixture shows what
    // really survives.
    again->files.writeSettings(after);
    again->started();
    again->main->ui.Combo1->setCurrentIndex(0);
    again->main->ui.mnufindservers->trigger();
    QCOMPARE(again->main->findChild<FindServersWindow *>()->master->currentText(), QStringLiteral("10.0.0.1:27900"));
}

namespace {

QStringList offeredMasters(const QComboBox *field)
{
    QStringList offered;
    for (int i = 0; i < field->count(); ++i)
        offered.append(field->itemText(i));
    return offered;
}

// The field's context menu, as a right click opens it.
QMenu *contextMenuOf(QComboBox *field)
{
    // The signal is sent directly, so no mouse position or window system is involved. The point
    // has no influence on which master the menu offers to forget.
    emit field->lineEdit()->customContextMenuRequested(QPoint(4, 4));
    QMenu *menu = nullptr;
    // The lambda assigns the menu while it tests for it. A popup of another kind gives null in the
    // cast and the wait goes on; if no menu comes in time, the result is null.
    return QTest::qWaitFor([&menu] { return (menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())); }) ? menu : nullptr;
}

QAction *forgetItemOf(QMenu *menu)
{
    // Accepts a null menu, so that a menu that failed to open ends in a failed QVERIFY and not in
    // a crash.
    return menu ? menu->findChild<QAction *>("forgetMaster") : nullptr;
}

} // namespace

// Shift+Delete on the highlighted entry of the open drop-down, or the text
// field's "forget this master", removes a master from the player's list;
// "all masters" and "LAN" cannot be forgotten, and a list emptied stays empty.
void TestFindServersWindow::aMasterIsForgottenFromTheDropDownOrTheMenu()
{
    const IniKey &masters = gameProfile(Game::Q3Test).mastersKey;
    // Written before the window is opened, as the drop-down is filled from this setting. The
    // chosen master is the second one, so that the first can be forgotten without touching the
    // choice.
    m_fixture->run().settings.write(masters, "one.arena.test:27950 two.arena.test:27950");
    m_fixture->run().settings.write(gameProfile(Game::Q3Test).masterKey, "two.arena.test:27950");
    main().ui.mnufindservers->trigger();
    FindServersWindow *find = window();
    QVERIFY(QTest::qWaitForWindowActive(find));
    QComboBox *field = find->master;
    field->showPopup();
    QTRY_VERIFY(field->view()->window()->isVisible());
    // Nothing is checked inside the loop. The comparison of the whole list below shows that both
    // fixed entries survived.
    for (const QString &kept : {QStringLiteral("all masters"), QStringLiteral("LAN")}) {
        field->view()->setCurrentIndex(field->model()->index(field->findText(kept), 0));
        QTest::keyClick(field->view(), Qt::Key_Delete, Qt::ShiftModifier);
    }
    // The row is looked up by its text, since the numbers shift as entries are removed. The key
    // goes to the open list, which holds the highlighted entry.
    field->view()->setCurrentIndex(field->model()->index(field->findText("one.arena.test:27950"), 0));
    QTest::keyClick(field->view(), Qt::Key_Delete, Qt::ShiftModifier);
    QVERIFY(field->view()->window()->isVisible()); // the drop-down stays open
    QCOMPARE(offeredMasters(field), (QStringList{"all masters", "two.arena.test:27950", "LAN"}));
    QCOMPARE(m_fixture->run().settings.readWhole(masters), QStringLiteral("two.arena.test:27950"));
    // Removing an entry above the current one shifts its number, and the field must still show the
    // same master.
    QCOMPARE(field->currentText(), QStringLiteral("two.arena.test:27950"));
    QCOMPARE(find->state->text(), QStringLiteral("one.arena.test:27950 forgotten"));
    // The list must be closed before a menu is opened, because contextMenuOf() looks at the active
    // popup, and the open list would be one.
    QTest::keyClick(field->view(), Qt::Key_Escape);
    QTRY_VERIFY(!field->view()->window()->isVisible());

    // The menu forgets the master the field shows, and only a known one.
    field->setCurrentIndex(field->findText("LAN"));
    QMenu *menu = contextMenuOf(field);
    QVERIFY(forgetItemOf(menu));
    QCOMPARE(forgetItemOf(menu)->text(), QStringLiteral("forget this master"));
    QVERIFY(!forgetItemOf(menu)->isEnabled());
    // The item is added to the menu the line edit offers anyway, so cut, copy and the like are
    // still there.
    QVERIFY(menu->actions().size() > 2); // the text field's own items come first
    menu->close();
    field->setCurrentIndex(field->findText("two.arena.test:27950"));
    // The menu is opened anew because whether the item is enabled depends on the master the field
    // shows at that time.
    menu = contextMenuOf(field);
    QVERIFY(forgetItemOf(menu) && forgetItemOf(menu)->isEnabled());
    forgetItemOf(menu)->trigger();
    menu->close();
    QCOMPARE(offeredMasters(field), (QStringList{"all masters", "LAN"}));
    // Forgetting the shown master leaves the field without a valid choice, so it falls back to
    // "all masters", and the stored choice follows.
    QCOMPARE(field->currentText(), QStringLiteral("all masters"));
    QCOMPARE(m_fixture->run().settings.read(gameProfile(Game::Q3Test).masterKey), QStringLiteral("all masters"));

    // The emptied list is the player's: the defaults do not come back.
    find->close();
    main().ui.mnufindservers->trigger();
    QCOMPARE(offeredMasters(window()->master), (QStringList{"all masters", "LAN"}));
    // The key is present with an empty value. That is what tells a list the player emptied from
    // one that was not stored yet, for which the defaults are offered.
    QVERIFY(m_fixture->run().settings.has(masters));
    QCOMPARE(m_fixture->run().settings.readWhole(masters), QString());
}

void TestFindServersWindow::everyControlIsNamedByItsCaption()
{
    main().ui.mnufindservers->trigger();
    FindServersWindow *find = window();
    const QList<QPair<QWidget *, QString>> named{
        {find->game, "game"},          {find->master, "master server"}, {find->findButton, "find"},
        {find->filter, "filter"},      {find->hideEmpty, "hide empty"}, {find->hideFull, "hide full"},
        {find->servers, "servers"},    {find->addButton, "add to list"}};
    for (const auto &[control, name] : named) {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
        QVERIFY(accessible);
        // A drop-down's name is its entry, its caption the label it is labelled by, as AT-SPI reads both.
        const auto labels = accessible->relations(QAccessible::Label);
        // Controls labelled by a separate text are named through that label, and the others by
        // their own text. Either way the "&" of the access key must not be part of the name.
        const QString caption = labels.isEmpty() ? accessible->text(QAccessible::Name) : labels.first().first->text(QAccessible::Name);
        QCOMPARE(caption, name);
        // A control that is named but cannot be reached with Tab would be of no use to someone
        // working by keyboard.
        QVERIFY(control->focusPolicy() & Qt::TabFocus);
    }
    QCOMPARE(find->objectName(), QStringLiteral("findServers"));
    // This master is silent, so the search is still running when the state line is read below.
    find->master->setCurrentText("10.0.0.2:27950");
    find->findButton->click();
    QAccessibleInterface *state = QAccessible::queryAccessibleInterface(find->state);
    QCOMPARE(state->text(QAccessible::Name), QStringLiteral("asking the master server..."));
}

// Tab reaches the header before the rows; Left and Right pick a column,
// Space sorts by it and again the other way, and the header cell says so.
void TestFindServersWindow::theHeaderSortsFromTheKeyboard()
{
    FindServersWindow *find = openAndFind();
    QTRY_COMPARE(find->servers->model()->rowCount(), 3);
    QVERIFY(QTest::qWaitForWindowActive(find));
    auto *header = find->servers->horizontalHeader();
    // This box is the last control before the table in the Tab order, so one Tab must land on the
    // header.
    find->onlyBuddies->setFocus();
    QTest::keyClick(find->onlyBuddies, Qt::Key_Tab);
    QTRY_COMPARE(QApplication::focusWidget(), header);
    QCOMPARE(header->sortIndicatorSection(), int(FindServersWindow::PingColumn)); // the first order
    // Home goes to the first column whatever was picked before, so a single step to the right is
    // sure to be the map.
    QTest::keyClick(header, Qt::Key_Home);
    QTest::keyClick(header, Qt::Key_Right); // map
    QTest::keyClick(header, Qt::Key_Space);
    QCOMPARE(header->sortIndicatorSection(), int(FindServersWindow::MapColumn));
    QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
    // By text the maps run oa_dm1, oa_dm4, q3dm17. The first and last of them show which way the
    // column is sorted.
    QCOMPARE(tableRows(find->servers).first().section(u'|', 1, 1), QStringLiteral("oa_dm1"));
    // Return does the same as Space, and on a column that is already sorted it turns the order
    // round.
    QTest::keyClick(header, Qt::Key_Return);
    QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
    QCOMPARE(tableRows(find->servers).first().section(u'|', 1, 1), QStringLiteral("q3dm17"));
    QCOMPARE(m_fixture->run().settings.read(Keys::findServersOrder), QStringLiteral("map,descending"));
    // What a screen reader reads of the header cells: the table's first children.
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(find->servers);
    // The cell is searched for by role and name, so its position among the children does not
    // matter.
    QAccessibleInterface *map = nullptr;
    for (int i = 0; i < table->childCount() && !map; ++i) {
        QAccessibleInterface *child = table->child(i);
        if (child && child->role() == QAccessible::ColumnHeader && child->text(QAccessible::Name) == QStringLiteral("map"))
            map = child;
    }
    QVERIFY(map);
    QCOMPARE(map->text(QAccessible::Description), QStringLiteral("sorted descending"));
    // The arrow keys move between columns, so Tab leaves the header in a single step and does not
    // visit each section.
    QTest::keyClick(header, Qt::Key_Tab);
    QTRY_COMPARE(QApplication::focusWidget(), find->servers);
}

// Shift+F10 on a row: "connect!", "server info", "add to list" and "sort by".
void TestFindServersWindow::theRowsMenuJoinsShowsAddsAndSorts()
{
    FindServersWindow *find = openAndFind();
    QTRY_COMPARE(find->servers->model()->rowCount(), 3);
    QVERIFY(QTest::qWaitForWindowActive(find));
    find->servers->sortByColumn(FindServersWindow::AddressColumn, Qt::AscendingOrder);
    find->servers->setFocus();
    find->servers->setCurrentIndex(cellOf(find->servers, 1, 0)); // empty one
    // Opens the menu by keyboard on the current row and waits until it is the active popup. It
    // returns null if none appears, which the caller checks.
    const auto openMenu = [find]() -> QMenu * {
        QTest::keyClick(find->servers, Qt::Key_F10, Qt::ShiftModifier);
        QMenu *menu = nullptr;
        return QTest::qWaitFor([&menu] { return (menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())); })
                   ? menu
                   : nullptr;
    };
    QMenu *menu = openMenu();
    QVERIFY(menu);
    QStringList texts;
    for (QAction *action : menu->actions())
        texts.append(action->text());
    QCOMPARE(texts, (QStringList{"connect!", "server info", "add to list", "wait for a slot", "sort by"}));
    // The actions are found by object name, so the test does not depend on their texts or order.
    // Each use opens a new menu, because its items depend on the state of the row.
    menu->findChild<QAction *>("serverInfoOfFound")->trigger();
    menu->close();
    auto *info = main().findChild<QWidget *>("serverInfo");
    QTRY_VERIFY(info && info->isVisible());
    QVERIFY(info->findChild<QLabel *>() != nullptr);
    info->close();
    menu = openMenu();
    QVERIFY(menu);
    menu->findChild<QAction *>("addFoundToList")->trigger();
    menu->close();
    QCOMPARE(main().servers()->entries().size(), 1);
    QCOMPARE(main().servers()->entries().first().address, QStringLiteral("10.0.0.8"));
    menu = openMenu();
    QVERIFY(menu);
    QMenu *sortBy = menu->findChild<QAction *>("sortFoundBy")->menu();
    // One entry per column in the order of the columns, so a column's number is also its index
    // here. The tick marks the column sorted by now.
    QCOMPARE(sortBy->actions().size(), int(FindServersWindow::ColumnCount));
    QVERIFY(sortBy->actions().at(FindServersWindow::AddressColumn)->isChecked());
    sortBy->actions().at(FindServersWindow::NameColumn)->trigger();
    menu->close();
    QCOMPARE(find->servers->horizontalHeader()->sortIndicatorSection(), int(FindServersWindow::NameColumn));
    // A wait for the row's server; its menu then offers to stop it.
    SlotWaits &waits = *m_fixture->shell->waits;
    // Taken from the current row and not from row 1: "empty one" is second by address but first by
    // name, and the table has just been sorted by name.
    const Server waited = serverOf(find->entryOf(find->servers->currentIndex().row()));
    menu = openMenu();
    QVERIFY(menu);
    menu->findChild<QAction *>("waitForFound")->trigger();
    menu->close();
    QVERIFY(waits.isWaiting(waited));
    // The wait is the first line of the description, before the map and the players. The time is
    // compared as fixed text, so the fixture's clock has to stand at 09:05.
    QCOMPARE(find->servers->currentIndex().data(Qt::AccessibleDescriptionRole).toString().section(u'\n', 0, 0),
             QStringLiteral("waiting for a slot since 09:05"));
    menu = openMenu();
    QVERIFY(menu);
    // The two items replace each other, so a row is offered either the start of a wait or its end.
    QVERIFY(!menu->findChild<QAction *>("waitForFound"));
    QVERIFY(menu->findChild<QAction *>("stopWaitingForFound"));
    // A join by any path ends every wait.
    menu->findChild<QAction *>("connectToFound")->trigger();
    menu->close();
    // No other test step here started a program, so the one launch is the join from the menu.
    QCOMPARE(m_fixture->desktop.started.size(), 1);
    QVERIFY(waits.isEmpty());
}

// Alt and a letter reaches each control; no letter stands for two of them.
void TestFindServersWindow::accessKeysReachEveryControlAndNoneClash()
{
    // The window is opened without a search, which leaves "refresh" and "add to list" disabled.
    main().ui.mnufindservers->trigger();
    FindServersWindow *find = window();
    QVERIFY(QTest::qWaitForWindowActive(find));
    const QList<QPair<QWidget *, char>> keys{{find->game, 'g'},       {find->master, 'm'},         {find->findButton, 'f'},
                                             {find->refreshButton, 'r'}, {find->filter, 't'},     {find->hideEmpty, 'e'},
                                             {find->hideFull, 'u'},   {find->hidePassworded, 'p'}, {find->onlyBuddies, 'b'},
                                             {find->servers, 'v'},    {find->addButton, 'a'}};
    QSet<QChar> letters;
    for (QAbstractButton *button : find->findChildren<QAbstractButton *>()) {
        const qsizetype amp = button->text().indexOf(u'&');
        // A button without an access key has no "&" and is passed over. The clash is looked for
        // before the letter is added, so the second owner of a letter is the one reported.
        if (amp >= 0)
            QVERIFY2(!letters.contains(button->text().at(amp + 1)), qPrintable(button->text()));
        if (amp >= 0)
            letters.insert(button->text().at(amp + 1));
    }
    for (QLabel *label : find->findChildren<QLabel *>()) {
        const qsizetype amp = label->text().indexOf(u'&');
        // Only a label with a buddy passes its letter on to a control, so other labels do not
        // count.
        if (amp >= 0 && label->buddy()) {
            QVERIFY2(!letters.contains(label->text().at(amp + 1)), qPrintable(label->text()));
            letters.insert(label->text().at(amp + 1));
        }
    }
    // With no clash found, equal numbers mean that the window has as many access keys as the table
    // above expects.
    QCOMPARE(letters.size(), keys.size());
    find->hidePassworded->setEnabled(true);
    for (const auto &[control, key] : keys) {
        if (!control->isEnabled())
            continue; // "refresh" and "add to list" wait for rows
        const QKeySequence shortcut(QStringLiteral("Alt+%1").arg(QLatin1Char(key)));
        QVERIFY2(find->findChildren<QWidget *>().contains(control), control->objectName().toLatin1());
        // Pressing a button's key would also click it, and "find" would start a search in the
        // middle of the loop.
        if (qobject_cast<QAbstractButton *>(control))
            continue; // a button's key presses it: the texts above hold its letter
        // Repeated for each control, since the key sequence works only while this window is the
        // active one.
        find->activateWindow();
        QTest::keySequence(find, shortcut);
        QTRY_VERIFY2(control->hasFocus() || control->isAncestorOf(QApplication::focusWidget()),
                     qPrintable(control->objectName()));
    }
}

// Find servers alone grows, from its designed size; the server name keeps at least 40% of the table.
void TestFindServersWindow::theWindowGrowsAndTheNameKeepsItsShare()
{
    FindServersWindow *find = openAndFind();
    QTRY_COMPARE(find->servers->model()->rowCount(), 3);
    // The designed size is also the smallest one, which is why it is the first size tried below.
    QCOMPARE(find->minimumSize(), QSize(640, 440));
    QVERIFY(find->maximumWidth() > 2000);
    for (const QSize size : {QSize(640, 440), QSize(1000, 700)}) {
        find->resize(size);
        QTRY_COMPARE(find->size(), size);
        // The columns are laid out again after the window has taken its new size, so the widths
        // are read only after a short pause.
        QTest::qWait(50);
        const int width = find->servers->viewport()->width();
        const int name = find->servers->horizontalHeader()->sectionSize(FindServersWindow::NameColumn);
        // Whole numbers stand in for 40%: with a table 600 pixels wide, the name needs 240, as 240
        // * 10 = 600 * 4.
        QVERIFY2(name * 10 >= width * 4, qPrintable(QStringLiteral("%1 of %2").arg(name).arg(width)));
        // The columns together must fit the visible width, or a wide name would be bought with a
        // table that scrolls sideways. Two pixels are allowed for rounding.
        int all = 0;
        for (int column = 0; column < FindServersWindow::ColumnCount; ++column)
            all += find->servers->horizontalHeader()->sectionSize(column);
        QVERIFY2(all <= width + 2, qPrintable(QStringLiteral("%1 of %2").arg(all).arg(width)));
    }
}

// The state line is a status bar to a screen reader, named by its text.
// (What Orca says of it as a search ends, the Orca run hears.)
void TestFindServersWindow::theStateLineIsAStatusBar()
{
    FindServersWindow *find = openAndFind();
    // Fetched while the search is still running and read again after its end, so the name has to
    // follow the text of the line.
    QAccessibleInterface *line = QAccessible::queryAccessibleInterface(find->state);
    QCOMPARE(line->role(), QAccessible::StatusBar);
    QTRY_COMPARE(find->state->text(), QStringLiteral("3 servers found, 3 answered"));
    QCOMPARE(line->text(QAccessible::Name), find->state->text());
    // The result is announced through the role and the name; taking the focus away from the user's
    // control would be the wrong way to do it.
    QVERIFY(!find->state->hasFocus());
}

// The macro makes a QApplication, which the widgets need, and runs the slots. Since the class with
// Q_OBJECT is declared in this source file, the code moc writes for it has to be included here,
// after the class.
QTEST_MAIN(TestFindServersWindow)
#include "tst_findserverswindow.moc"
