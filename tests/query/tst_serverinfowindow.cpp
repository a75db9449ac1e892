/*
 * Drives the server info window through the main window's menu action, with a scripted probe
 * answering in place of the network. A test stores an answer under an address in probe.queries,
 * selects a row of ListView1 and triggers mnuserverinfo; the window says kWaiting until the answer
 * or the time-out arrives through the event loop, so results are awaited with the QTRY macros
 * while the state just after a click is compared at once. init() gives each test a new
 * MainFixture, so scripts, list rows and the record of queried addresses start afresh. window()
 * looks the window up among the main window's children and is null until the action has opened
 * one.
 */
#include "history/historygraph.h"
#include "query/serverinfowindow.h"
#include "run/serverlistmodel.h"
#include "support/mainfixture.h"
#include "support/outsidetext.h"
#include "support/tabletext.h"
#include "widgets/elidedlabel.h"
#include "widgets/stayontop.h"

#include <QAccessible>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QToolTip>

namespace {

// Scores count down from 10 and pings up from 50, so answer(host, 2) holds bot0 with 10 and 50,
// then bot1 with 9 and 51. The players are thus already in the order that the window shows,
// highest score first.
ScriptedProbe::Query answer(const QString &host, int players, int delayMs = 0)
{
    ScriptedProbe::Query query;
    // A delay holds the answer back, so that a test can look at the window while it still waits.
    query.delayMs = delayMs;
    query.result.answered = true;
    query.result.roundTripTime = 31;
    // The order matters: tests replace the map as rules[1] and the game type as rules[3], and the
    // rule table is compared in this order.
    query.result.status.rules = {{"sv_hostname", host}, {"mapname", "oa_dm1"}, {"sv_maxclients", "8"},
                                 {"g_gametype", "0"}};
    for (int i = 0; i < players; ++i)
        query.result.status.players.append({QStringLiteral("bot%1").arg(i), 10 - i, 50 + i});
    return query;
}

} // namespace

class TestServerInfoWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void noServerSelectedSaysSo();
    void showsWhatTheGameSaid();
    void anotherServerInTheSameWindowAndRefresh();
    void silentServer();
    void theLineIsAStatusBar();
    void reachableFromKeyboardAndListMenu();
    void followsAlwaysOnTopAndNamesEverything();
    void serversWordsAreText();
    void valuesReachScreenReaders();
    void manyPlayersAndLongTexts();
    void refreshKeepsTheLastAnswerUntilTheNext();
    void asksANameAtItsAddress();

private:
    Main &main() { return *m_fixture->main; }
    // Looked up anew on each call, so a test can tell both that no window was opened and that a
    // second request reused the first one.
    ServerInfoWindow *window() { return main().findChild<ServerInfoWindow *>(); }
    std::unique_ptr<MainFixture> m_fixture;
};

void TestServerInfoWindow::init()
{
    // The settings have to be in place before started(), and main() is used only after it.
    m_fixture = std::make_unique<MainFixture>();
    m_fixture->files.writeSettings(MainFixture::kSettled);
    m_fixture->started();
    // Rows 0 and 1 of each test; rows that a test appends follow from 2. The second entry has no
    // port, which does not keep the window from asking its address.
    main().servers()->append({{"arena", "10.0.0.5", "27960", "?", "q3"}, {"other", "10.0.0.6", "", "?", "q3"}});
}

void TestServerInfoWindow::noServerSelectedSaysSo()
{
    // Turned on first, so that the box's ownerTopMost being false says something: with the option
    // off it could be false anyway.
    main().ui.mnualwaysontop->trigger();
    main().ui.mnuserverinfo->trigger();
    QCOMPARE(m_fixture->desktop.shownTexts(), QStringList{"no server selected!"});
    QVERIFY(!m_fixture->desktop.shown.first().ownerTopMost); // as connect's box
    QVERIFY(!window());
}

void TestServerInfoWindow::showsWhatTheGameSaid()
{
    // The answer comes 30 ms late, and the title and kWaiting are compared before the event loop
    // has run, so they come from the list entry and the request alone. Afterwards "2/8" is the
    // number of players over sv_maxclients, and "free for all" is the wording for g_gametype 0.
    m_fixture->probe.queries["10.0.0.5"] = answer("red arena", 2, 30);
    main().ui.ListView1->selectRow(0);
    main().ui.mnuserverinfo->trigger();
    ServerInfoWindow *info = window();
    QVERIFY(info && info->isVisible());
    QCOMPARE(info->windowTitle(), QStringLiteral("server info - arena"));
    QCOMPARE(info->state->text(), ServerInfoWindow::kWaiting);
    QTRY_COMPARE(info->hostName->text(), QStringLiteral("red arena"));
    QCOMPARE(info->map->text(), QStringLiteral("oa_dm1"));
    QCOMPARE(info->players->text(), QStringLiteral("2/8"));
    QCOMPARE(info->gameType->text(), QStringLiteral("free for all"));
    QCOMPARE(info->roundTrip->text(), QStringLiteral("31 ms"));
    QCOMPARE(info->state->text(), QString());
    QCOMPARE(tableRows(info->playerTable), (QStringList{"bot0|10|50", "bot1|9|51"}));
    QCOMPARE(tableRows(info->ruleTable), (QStringList{"sv_hostname|red arena", "mapname|oa_dm1", "sv_maxclients|8",
                                                  "g_gametype|0"}));
    // Opening the window asks exactly once.
    QCOMPARE(m_fixture->probe.queried, QStringList{"10.0.0.5"});
}

void TestServerInfoWindow::anotherServerInTheSameWindowAndRefresh()
{
    m_fixture->probe.queries["10.0.0.5"] = answer("first", 1);
    m_fixture->probe.queries["10.0.0.6"] = answer("second", 3);
    main().ui.ListView1->selectRow(0);
    main().ui.mnuserverinfo->trigger();
    ServerInfoWindow *info = window();
    QTRY_COMPARE(info->hostName->text(), QStringLiteral("first"));
    main().ui.ListView1->selectRow(1);
    main().ui.mnuserverinfo->trigger();
    // The same object is reused: its title, values and tables change over to the newly selected
    // server, and no second window is left beside it.
    QCOMPARE(window(), info);
    QCOMPARE(main().findChildren<ServerInfoWindow *>().size(), 1);
    QTRY_COMPARE(info->hostName->text(), QStringLiteral("second"));
    QCOMPARE(info->playerTable->rowCount(), 3);
    // The script changes before the click, so the new host name can only come from a new query.
    // The refresh has to ask the server now shown, the second one, as the list of queried
    // addresses confirms below.
    m_fixture->probe.queries["10.0.0.6"] = answer("second, later", 4);
    info->refreshButton->click();
    QTRY_COMPARE(info->hostName->text(), QStringLiteral("second, later"));
    QCOMPARE(m_fixture->probe.queried, (QStringList{"10.0.0.5", "10.0.0.6", "10.0.0.6"}));
}

void TestServerInfoWindow::silentServer()
{
    // Nothing is scripted for this address, so the query ends unanswered.
    main().ui.ListView1->selectRow(0);
    main().ui.mnuserverinfo->trigger();
    QTRY_COMPARE(window()->state->text(), ServerInfoWindow::kNoAnswer);
    QCOMPARE(window()->hostName->text(), QString());
    QCOMPARE(window()->playerTable->rowCount(), 0);
}

// The line is a status bar to a screen reader: "no answer from the game
// server", or, once an answer clears it, "answered in N ms", the first
// answer about the server shown with its values, each after its caption.
// (What Orca says of it as a refresh ends, the Orca run hears.)
void TestServerInfoWindow::theLineIsAStatusBar()
{
    main().ui.ListView1->selectRow(0);
    main().ui.mnuserverinfo->trigger();
    // Fetched once and asked again after each change: the name has to follow the state without a
    // new interface.
    QAccessibleInterface *line = QAccessible::queryAccessibleInterface(window()->state);
    QCOMPARE(line->role(), QAccessible::StatusBar);
    QTRY_COMPARE(window()->state->text(), ServerInfoWindow::kNoAnswer);
    QCOMPARE(line->text(QAccessible::Name), ServerInfoWindow::kNoAnswer);
    m_fixture->probe.queries["10.0.0.5"] = answer("red arena", 1);
    window()->refresh();
    // To the eye the line is now empty, while its accessible name still tells that the answer
    // came.
    QTRY_COMPARE(window()->state->text(), QString());
    QCOMPARE(line->text(QAccessible::Name),
             QStringLiteral("answered in 31 ms; host name: red arena; map: oa_dm1; players: 1/8; game type: free for all"));
    // The visible line ends up empty just as it was before, so the wait is for the accessible
    // name. The values are left out this time because they were already told for this server; only
    // the round trip remains.
    window()->refresh();
    QTRY_COMPARE(line->text(QAccessible::Name), QStringLiteral("answered in 31 ms"));
}

void TestServerInfoWindow::reachableFromKeyboardAndListMenu()
{
    m_fixture->probe.queries["10.0.0.5"] = answer("red arena", 1);
    main().ui.ListView1->selectRow(0);
    // The key reaches the action's shortcut only in an active window, and the list takes the focus
    // because that is where a user would press it.
    QVERIFY(QTest::qWaitForWindowActive(&main()));
    main().ui.ListView1->setFocus();
    QTest::keyClick(main().ui.ListView1, Qt::Key_I, Qt::ControlModifier);
    QVERIFY(window() && window()->isVisible());
    QVERIFY(main().ui.mnufile->actions().contains(main().ui.mnuserverinfo)); // the list's pop-up menu too
}

void TestServerInfoWindow::followsAlwaysOnTopAndNamesEverything()
{
    // Switched on before the window exists, so the window has to pick the option up as it opens.
    main().ui.mnualwaysontop->trigger();
    main().ui.ListView1->selectRow(0);
    main().ui.mnuserverinfo->trigger();
    ServerInfoWindow *info = window();
    QVERIFY(isStayOnTop(info));
    QCOMPARE(QAccessible::queryAccessibleInterface(info)->role(), QAccessible::Window);
    // The object name is printed on failure, since the loop alone would not tell which control has
    // no accessible name.
    for (QWidget *control : QList<QWidget *>{info->state, info->playerTable, info->ruleTable, info->refreshButton})
        QVERIFY2(!QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name).isEmpty(),
                 qPrintable(control->objectName()));
}

namespace {

// Shows the tool tip that hovering over a widget's point would show, and returns its text as shown.
QString hoverToolTip(QWidget *widget, QPoint at)
{
    // Sent straight to the widget, so the tool tip comes at once, without a real pointer or the
    // usual hover delay.
    QHelpEvent hover(QEvent::ToolTip, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &hover);
    return toolTipAsShown(QToolTip::text());
}

} // namespace

// A server's host name and map are never markup: neither the window, nor its
// tool tips, nor the row's tool tip open what an image tag names.
void TestServerInfoWindow::serversWordsAreText()
{
    // The tag points at a pipe that the watch observes. Rendering the text as markup would open
    // it, so wasOpened() is asked again after each round of painting and tool tips.
    const FifoWatch fifo;
    ScriptedProbe::Query hostile = answer(fifo.imageTag(), 1);
    // The map, rules[1] in answer(), gets harmless markup: were it interpreted, the label would
    // still look plausible, so the text is compared with its tags.
    hostile.result.status.rules[1].second = QStringLiteral("<b>x</b>");
    hostile.result.status.players[0].name = fifo.imageTag();
    m_fixture->probe.queries["10.0.0.5"] = hostile;
    main().ui.ListView1->selectRow(0);
    main().ui.mnuserverinfo->trigger();
    ServerInfoWindow *info = window();
    QTRY_COMPARE(info->hostName->text(), fifo.imageTag());
    QCOMPARE(info->map->text(), QStringLiteral("<b>x</b>"));
    info->grab(); // paints every label
    const QString hostTip = hoverToolTip(info->hostName, {2, 2});
    QVERIFY(!fifo.wasOpened());
    // Exactly the characters of the tag: escaping must neither drop any nor show up as entities.
    QCOMPARE(hostTip, fifo.imageTag());
    // The row's tool tip, once the re-ping has asked the game.
    main().ui.mnureping->trigger();
    // The row's description is filled only once the game has answered the re-ping, and the tool
    // tip is compared after that.
    QTRY_VERIFY(main().servers()->index(0, 0).data(Qt::AccessibleDescriptionRole).toString().startsWith("<b>x</b>"));
    QTableView *list = main().ui.ListView1;
    // The list has to be shown before visualRect() can give a meaningful place for the hover.
    main().show();
    QCOMPARE(hoverToolTip(list->viewport(), list->visualRect(main().servers()->index(0, 0)).center()),
             QStringLiteral("<b>x</b> · 1/8 players · the game answered in 31 ms"));
    // Paints the list as well, since a cell could render markup just as a label could.
    main().grab();
    QVERIFY(!fifo.wasOpened());
}

// Each value is read out as its own text, labelled by its caption; the state line is read as it stands.
void TestServerInfoWindow::valuesReachScreenReaders()
{
    // The delay leaves time to read the state line's name while it says kWaiting.
    m_fixture->probe.queries["10.0.0.5"] = answer("red arena", 2, 30);
    main().ui.ListView1->selectRow(0);
    main().ui.mnuserverinfo->trigger();
    ServerInfoWindow *info = window();
    QCOMPARE(QAccessible::queryAccessibleInterface(info->state)->text(QAccessible::Name), ServerInfoWindow::kWaiting);
    QTRY_COMPARE(info->hostName->text(), QStringLiteral("red arena"));
    // Pairs each value with the caption that must label it.
    const QList<QPair<QLabel *, QString>> values{{info->hostName, "host name"}, {info->map, "map"},
                                                 {info->players, "players"}, {info->gameType, "game type"},
                                                 {info->roundTrip, "round trip"}};
    for (const auto &[value, caption] : values) {
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(value);
        QCOMPARE(face->text(QAccessible::Name), value->text());
        // The relation leads from the value to the label beside it. Exactly one is expected, so
        // that a caption is neither missing nor read twice.
        const auto labels = face->relations(QAccessible::Label);
        QCOMPARE(labels.size(), 1);
        QCOMPARE(labels.first().first->text(QAccessible::Name), caption);
        // Plain text, never the tool tip's markup.
        const QString description = face->text(QAccessible::Description);
        QVERIFY2(!description.contains(u'<'), qPrintable(description));
    }
    QCOMPARE(QAccessible::queryAccessibleInterface(info->hostName)->text(QAccessible::Description), QStringLiteral("red arena"));
    // Tab goes through the values, the history, then the tables, then the buttons, and round again.
    QVERIFY(QTest::qWaitForWindowActive(info));
    // The host name stands at both ends: Tab from the refresh button has to reach it first, and
    // the last step proves that the circle closes. One press must also leave a table, where Tab
    // could otherwise walk from cell to cell.
    const QList<QWidget *> order{info->hostName,     info->map,          info->players,   info->gameType,
                                 info->roundTrip,    info->historyGraph, info->playerTable, info->ruleTable,
                                 info->waitButton,   info->refreshButton, info->hostName};
    info->refreshButton->setFocus();
    QTest::keyClick(info->refreshButton, Qt::Key_Tab);
    for (QWidget *control : order) {
        // The focus is awaited before the next key is sent, so each press starts from the control
        // just checked.
        QTRY_COMPARE(QApplication::focusWidget(), control);
        QTest::keyClick(control, Qt::Key_Tab);
    }
}

void TestServerInfoWindow::manyPlayersAndLongTexts()
{
    const QString longName = QStringLiteral("a very long host name ").repeated(8).trimmed();
    ScriptedProbe::Query crowded = answer(longName, 0);
    // Deliberately out of order, with two scores of 12 and a negative one, so that the sorting,
    // the handling of ties and the sign all show in the table.
    const QList<PlayerStatus> players{{"low", 1, 40}, {"top", 30, 50}, {"a player with a rather long name", 12, 999},
                                      {"tied first", 12, 60}, {"negative", -3, 70}};
    crowded.result.status.players = players;
    // Game type 4 has to read "capture the flag", where answer() gives 0.
    crowded.result.status.rules[3].second = QStringLiteral("4");
    m_fixture->probe.queries["10.0.0.5"] = crowded;
    main().ui.ListView1->selectRow(0);
    main().ui.mnuserverinfo->trigger();
    ServerInfoWindow *info = window();
    QTRY_COMPARE(info->hostName->text(), longName);
    QCOMPARE(info->gameType->text(), QStringLiteral("capture the flag"));
    // The host name stays inside the window, cut; its tool tip has it whole.
    QVERIFY(info->hostName->geometry().right() < info->width());
    QCOMPARE(toolTipAsShown(info->hostName->toolTip()), longName);
    // Highest score first; equal scores keep the server's order.
    QCOMPARE(tableRows(info->playerTable), (QStringList{"top|30|50", "a player with a rather long name|12|999",
                                                    "tied first|12|60", "low|1|40", "negative|-3|70"}));
    // Single-height rows, each number column as wide as its content, the name column the rest.
    QTableWidget *table = info->playerTable;
    // Less than two text heights means that the long player name did not wrap.
    QVERIFY(table->rowHeight(0) < 2 * table->fontMetrics().height());
    // 999 is the widest ping among these players, so the column must have room for at least that.
    const int pingWidth = table->fontMetrics().horizontalAdvance(QStringLiteral("999"));
    QVERIFY(table->columnWidth(2) >= pingWidth);
    QVERIFY(table->columnWidth(0) > table->columnWidth(1) + table->columnWidth(2));
    QVERIFY(table->height() > info->ruleTable->height());
    // The rules' keys fit; their values take the room.
    QVERIFY(info->ruleTable->columnWidth(1) > info->ruleTable->columnWidth(0));
}

void TestServerInfoWindow::refreshKeepsTheLastAnswerUntilTheNext()
{
    m_fixture->probe.queries["10.0.0.5"] = answer("first", 2);
    main().ui.ListView1->selectRow(0);
    main().ui.mnuserverinfo->trigger();
    ServerInfoWindow *info = window();
    QTRY_COMPARE(info->hostName->text(), QStringLiteral("first"));
    // 50 ms late, so the checks right after the click see the old answer still in place: the state
    // says kWaiting while "first" and its two players remain.
    m_fixture->probe.queries["10.0.0.5"] = answer("later", 3, 50);
    info->refreshButton->click();
    QCOMPARE(info->state->text(), ServerInfoWindow::kWaiting);
    QCOMPARE(info->hostName->text(), QStringLiteral("first"));
    QCOMPARE(info->playerTable->rowCount(), 2);
    QTRY_COMPARE(info->hostName->text(), QStringLiteral("later"));
    QCOMPARE(info->state->text(), QString());
    // A time-out clears the old answer.
    m_fixture->probe.queries.remove("10.0.0.5");
    // The old values stay through the wait this time too and are cleared only when the time-out is
    // known.
    info->refreshButton->click();
    QCOMPARE(info->hostName->text(), QStringLiteral("later"));
    QTRY_COMPARE(info->state->text(), ServerInfoWindow::kNoAnswer);
    QCOMPARE(info->hostName->text(), QString());
    QCOMPARE(info->playerTable->rowCount(), 0);
}

void TestServerInfoWindow::asksANameAtItsAddress()
{
    m_fixture->probe.names["arena.test"] = QStringLiteral("10.0.0.7");
    m_fixture->probe.queries["10.0.0.7"] = answer("named arena", 1);
    // These become rows 2 and 3, after the two from init(). The last has no name, so the title
    // falls back to its address, and its host cannot be resolved.
    main().servers()->append({{"by name", "arena.test", "27960", "?", "q3"}, {"", "gone.test", "", "?", "q3"}});
    main().ui.ListView1->selectRow(2);
    main().ui.mnuserverinfo->trigger();
    ServerInfoWindow *info = window();
    QCOMPARE(info->windowTitle(), QStringLiteral("server info - by name"));
    QTRY_COMPARE(info->hostName->text(), QStringLiteral("named arena"));
    QCOMPARE(m_fixture->probe.queried, QStringList{"10.0.0.7"});
    main().ui.ListView1->selectRow(3);
    main().ui.mnuserverinfo->trigger();
    QCOMPARE(info->windowTitle(), QStringLiteral("server info - gone.test"));
    QTRY_COMPARE(info->state->text(), QStringLiteral("host name not found: gone.test"));
    // The window is reused, so the previous server's values must not stay beside the message.
    QCOMPARE(info->hostName->text(), QString());
    // Nothing is asked of an address that no server can have.
    main().servers()->append({"group", "224.0.0.1", "27960", "?", "q3"});
    // The entry just appended is the last row.
    main().ui.ListView1->selectRow(main().servers()->rowCount() - 1);
    main().ui.mnuserverinfo->trigger();
    QTRY_COMPARE(info->state->text(), QStringLiteral("not a server address: 224.0.0.1"));
    QVERIFY(!m_fixture->probe.queried.contains("224.0.0.1"));
    // What is neither a name nor a number still cannot be asked.
    main().servers()->append({"odd", "1..3.4", "", "?", "q3"});
    main().ui.ListView1->selectRow(main().servers()->rowCount() - 1);
    main().ui.mnuserverinfo->trigger();
    // Compared without waiting: this refusal stands as soon as the action returns, unlike the two
    // messages above.
    QCOMPARE(info->state->text(), QStringLiteral("this server's address, port or game cannot be asked"));
}

// Creates the QApplication that the widgets need.
QTEST_MAIN(TestServerInfoWindow)
#include "tst_serverinfowindow.moc"
