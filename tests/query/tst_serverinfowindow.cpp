#include "app/stayontop.h"
#include "list/serverlistmodel.h"
#include "query/serverinfowindow.h"
#include "support/mainfixture.h"

#include <QAccessible>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

ScriptedDesktop::Query answer(const QString &host, int players, int delayMs = 0)
{
    ScriptedDesktop::Query query;
    query.delayMs = delayMs;
    query.result.answered = true;
    query.result.roundTripTime = 31;
    query.result.status.rules = {{"sv_hostname", host}, {"mapname", "oa_dm1"}, {"sv_maxclients", "8"},
                                 {"g_gametype", "0"}};
    for (int i = 0; i < players; ++i)
        query.result.status.players.append({QStringLiteral("bot%1").arg(i), 10 - i, 50 + i});
    return query;
}

QStringList rows(const QTableWidget *table)
{
    QStringList texts;
    for (int row = 0; row < table->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < table->columnCount(); ++column)
            cells.append(table->item(row, column)->text());
        texts.append(cells.join(u'|'));
    }
    return texts;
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
    void reachableFromKeyboardAndListMenu();
    void followsAlwaysOnTopAndNamesEverything();

private:
    Main &main() { return *m_fixture->main; }
    ServerInfoWindow *window() { return main().findChild<ServerInfoWindow *>(); }
    std::unique_ptr<MainFixture> m_fixture;
};

void TestServerInfoWindow::init()
{
    m_fixture = std::make_unique<MainFixture>();
    m_fixture->files.writeSettings(MainFixture::kSettled);
    m_fixture->started();
    main().servers()->append({{"arena", "10.0.0.5", "27960", "?", "q3"}, {"other", "10.0.0.6", "", "?", "q3"}});
}

void TestServerInfoWindow::noServerSelectedSaysSo()
{
    main().ui.mnualwaysontop->trigger();
    main().ui.mnuserverinfo->trigger();
    QCOMPARE(m_fixture->desktop.shownTexts(), QStringList{"no server selected!"});
    QVERIFY(!m_fixture->desktop.shown.first().ownerTopMost); // as connect's box
    QVERIFY(!window());
}

void TestServerInfoWindow::showsWhatTheGameSaid()
{
    m_fixture->desktop.queries["10.0.0.5"] = answer("red arena", 2, 30);
    main().selectRow(0);
    main().ui.mnuserverinfo->trigger();
    ServerInfoWindow *info = window();
    QVERIFY(info && info->isVisible());
    QCOMPARE(info->windowTitle(), QStringLiteral("server info - arena"));
    QCOMPARE(info->state->text(), ServerInfoWindow::kWaiting);
    QTRY_COMPARE(info->hostName->text(), QStringLiteral("red arena"));
    QCOMPARE(info->map->text(), QStringLiteral("oa_dm1"));
    QCOMPARE(info->players->text(), QStringLiteral("2/8"));
    QCOMPARE(info->gameType->text(), QStringLiteral("0"));
    QCOMPARE(info->roundTrip->text(), QStringLiteral("31 ms"));
    QCOMPARE(info->state->text(), QString());
    QCOMPARE(rows(info->playerTable), (QStringList{"bot0|10|50", "bot1|9|51"}));
    QCOMPARE(rows(info->ruleTable), (QStringList{"sv_hostname|red arena", "mapname|oa_dm1", "sv_maxclients|8",
                                                  "g_gametype|0"}));
    QCOMPARE(m_fixture->desktop.queried, QStringList{"10.0.0.5"});
}

void TestServerInfoWindow::anotherServerInTheSameWindowAndRefresh()
{
    m_fixture->desktop.queries["10.0.0.5"] = answer("first", 1);
    m_fixture->desktop.queries["10.0.0.6"] = answer("second", 3);
    main().selectRow(0);
    main().ui.mnuserverinfo->trigger();
    ServerInfoWindow *info = window();
    QTRY_COMPARE(info->hostName->text(), QStringLiteral("first"));
    main().selectRow(1);
    main().ui.mnuserverinfo->trigger();
    QCOMPARE(window(), info);
    QCOMPARE(main().findChildren<ServerInfoWindow *>().size(), 1);
    QTRY_COMPARE(info->hostName->text(), QStringLiteral("second"));
    QCOMPARE(info->playerTable->rowCount(), 3);
    m_fixture->desktop.queries["10.0.0.6"] = answer("second, later", 4);
    info->refreshButton->click();
    QTRY_COMPARE(info->hostName->text(), QStringLiteral("second, later"));
    QCOMPARE(m_fixture->desktop.queried, (QStringList{"10.0.0.5", "10.0.0.6", "10.0.0.6"}));
}

void TestServerInfoWindow::silentServer()
{
    main().selectRow(0);
    main().ui.mnuserverinfo->trigger();
    QTRY_COMPARE(window()->state->text(), ServerInfoWindow::kNoAnswer);
    QCOMPARE(window()->hostName->text(), QString());
    QCOMPARE(window()->playerTable->rowCount(), 0);
}

void TestServerInfoWindow::reachableFromKeyboardAndListMenu()
{
    m_fixture->desktop.queries["10.0.0.5"] = answer("red arena", 1);
    main().selectRow(0);
    QVERIFY(QTest::qWaitForWindowActive(&main()));
    main().ui.ListView1->setFocus();
    QTest::keyClick(main().ui.ListView1, Qt::Key_I, Qt::ControlModifier);
    QVERIFY(window() && window()->isVisible());
    QVERIFY(main().ui.mnufile->actions().contains(main().ui.mnuserverinfo)); // the list's pop-up menu too
}

void TestServerInfoWindow::followsAlwaysOnTopAndNamesEverything()
{
    main().ui.mnualwaysontop->trigger();
    main().selectRow(0);
    main().ui.mnuserverinfo->trigger();
    ServerInfoWindow *info = window();
    QVERIFY(isStayOnTop(info));
    QCOMPARE(QAccessible::queryAccessibleInterface(info)->role(), QAccessible::Window);
    for (QWidget *control : QList<QWidget *>{info->hostName, info->map, info->players, info->gameType,
                                             info->roundTrip, info->state, info->playerTable, info->ruleTable,
                                             info->refreshButton})
        QVERIFY2(!QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name).isEmpty(),
                 qPrintable(control->objectName()));
}

QTEST_MAIN(TestServerInfoWindow)
#include "tst_serverinfowindow.moc"
