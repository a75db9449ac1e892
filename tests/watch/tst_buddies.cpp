/*
 * Follows a buddy from a kept name to what the player is told: the list and its settings keys, the
 * name match, the sightings made from status answers, and the notices gathered from them. Some
 * tests drive one class alone with hand-made answers; others go through the running program, whose
 * probe gives scripted replies. Sightings report only newcomers, and notices wait a moment to be
 * told together, so the tests depend on the order of answers and on time passing.
 */
#include "query/findserverswindow.h"
#include "query/foundserversfilter.h"
#include "query/foundserversmodel.h"
#include "query/serverinfowindow.h"
#include "run/serverlistmodel.h"
#include "support/mainfixture.h"
#include "watch/buddies.h"
#include "watch/buddynotices.h"
#include "watch/buddieswindow.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Makes an answered status from "red arena" with these players. An empty list is still an answer,
// saying that nobody plays, unlike a default QueryResult, which is silence.
QueryResult playedBy(const QStringList &names)
{
    QueryResult result;
    result.answered = true;
    result.status.rules = {{"sv_hostname", "red arena"}, {"sv_maxclients", "8"}};
    for (const QString &name : names)
        result.status.players.append({name, 1, 40});
    return result;
}

const Server kArena{"10.0.0.5", "27960", "q3"};

} // namespace

// The buddies: who they are (kept under [buddies]), how a player's name is
// matched, where they play, and what the player is told of it.
class TestBuddies : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void matches_data();
    void matches();
    void keptUnderBuddiesOneKeyAName();
    void toldOnceEachTimeABuddyComes();
    void theWindowAddsAndRemoves();
    void theProgramShowsWhereBuddiesPlay();
    void manyServersAreOneNotice();
    void findServersShowsOnlyBuddiesServers();

private:
    std::unique_ptr<MainFixture> m_fixture;
};

// The tests compare whole lists of names, so they count on a fixture that starts without buddies.
void TestBuddies::init()
{
    m_fixture = std::make_unique<MainFixture>();
    m_fixture->files.writeSettings(MainFixture::kSettled);
    m_fixture->started();
}

void TestBuddies::matches_data()
{
    QTest::addColumn<QString>("buddy");
    QTest::addColumn<QString>("player");
    QTest::addColumn<bool>("plays");
    QTest::newRow("the same") << "fragger" << "fragger" << true;
    QTest::newRow("whatever the case") << "FRAGGER" << "FragGer" << true;
    // The buddy is looked for inside the player's name and not the other way round: "frag" is
    // found in "[clan] fragger", while "fragger2" below is not found in "fragger".
    QTest::newRow("a part of the name") << "frag" << "[clan] fragger" << true;
    QTest::newRow("colour codes in the buddy") << "^1frag^7ger" << "fragger" << true;
    QTest::newRow("colour codes in the player") << "major" << "^2Ma^3jor" << true;
    QTest::newRow("another player") << "fragger" << "major" << false;
    QTest::newRow("more than the player") << "fragger2" << "fragger" << false;
    // Without its codes this buddy is empty, and an empty text is part of every name, so it has to
    // be refused or it would match everyone.
    QTest::newRow("nothing but colour codes") << "^1^2" << "anyone" << false;
    QTest::newRow("a caret that is no code stays") << "a^" << "a^" << true;
}

void TestBuddies::matches()
{
    QFETCH(QString, buddy);
    QFETCH(QString, player);
    QTEST(Buddies::matches(buddy, player), "plays");
}

void TestBuddies::keptUnderBuddiesOneKeyAName()
{
    Buddies &buddies = *m_fixture->shell->buddies;
    SettingsFile &settings = m_fixture->run().settings;
    QVERIFY(buddies.add(QStringLiteral("fragger")));
    // Spaces around the name are dropped but its case is kept.
    QVERIFY(buddies.add(QStringLiteral(" Major ")));
    // The codes stay in the kept name, although matching ignores them.
    QVERIFY(buddies.add(QStringLiteral("^1red")));
    QVERIFY(!buddies.add(QStringLiteral("fragger"))); // kept already
    QVERIFY(!buddies.add(QStringLiteral("^1"))); // no name without its colour
    // The keys were 1 fragger, 2 Major, 3 ^1red. Removing the first moves the others up to 1 and
    // 2, and key 3 must go, or a stale name would remain.
    buddies.remove(QStringLiteral("fragger"));
    QCOMPARE(buddies.names(), (QStringList{"Major", "^1red"}));
    const auto key = [](const char *name) { return IniKey{"buddies", name}; };
    QCOMPARE(settings.read(key("1")), QStringLiteral("Major"));
    QCOMPARE(settings.read(key("2")), QStringLiteral("^1red"));
    QVERIFY(!settings.has(key("3")));
    // Written to disk first, because the second SettingsFile reads the file and not this one's
    // memory.
    QVERIFY(settings.save());
    SettingsFile again(m_fixture->files.paths().settingsFile);
    QCOMPARE(Buddies(again).names(), (QStringList{"Major", "^1red"}));
}

void TestBuddies::toldOnceEachTimeABuddyComes()
{
    Buddies &buddies = *m_fixture->shell->buddies;
    buddies.add(QStringLiteral("fragger"));
    buddies.add(QStringLiteral("major"));
    // An object of the test's own, so only the answers given below reach it.
    BuddySightings sightings(buddies);
    QSignalSpy appeared(&sightings, &BuddySightings::appeared);
    sightings.heard(kArena, playedBy({"fragger", "grunt"}));
    QCOMPARE(appeared.size(), 1);
    QCOMPARE(appeared.last().at(1).toString(), QStringLiteral("red arena"));
    QCOMPARE(appeared.last().at(2).toStringList(), QStringList{"fragger"});
    sightings.heard(kArena, playedBy({"fragger"})); // stays: not told again
    // Silence must not count as everyone leaving, or fragger would be told again at the next
    // answer.
    sightings.heard(kArena, QueryResult()); // silent: nothing known
    QCOMPARE(appeared.size(), 1);
    QCOMPARE(sightings.noteOf(kArena), QStringLiteral("buddies: fragger"));
    sightings.heard(kArena, playedBy({"fragger", "Major"})); // one more comes
    QCOMPARE(appeared.size(), 2);
    // Only the newcomer is listed, and spelled as the buddy was kept: the player is "Major", the
    // buddy "major".
    QCOMPARE(appeared.last().at(2).toStringList(), QStringList{"major"});
    sightings.heard(kArena, playedBy({})); // both leave
    QCOMPARE(sightings.noteOf(kArena), QString());
    sightings.heard(kArena, playedBy({"fragger"})); // and one comes back
    QCOMPARE(appeared.size(), 3);
}

void TestBuddies::theWindowAddsAndRemoves()
{
    m_fixture->main->ui.mnubuddies->trigger();
    BuddiesWindow *window = m_fixture->main->findChild<BuddiesWindow *>();
    QVERIFY(window && window->isVisible());
    QTest::keyClicks(window->name, "fragger");
    QTest::keyClick(window->name, Qt::Key_Return);
    window->name->setText(QStringLiteral("major"));
    window->addButton->click();
    QCOMPARE(window->list->count(), 2);
    QCOMPARE(window->name->text(), QString());
    QVERIFY(!window->removeButton->isEnabled());
    // Remove is disabled without a chosen row, and click() does nothing on a disabled button.
    window->list->setCurrentRow(0);
    window->removeButton->click();
    QCOMPARE(m_fixture->shell->buddies->names(), QStringList{"major"});
    QCOMPARE(window->list->item(0)->text(), QStringLiteral("major"));
}

// A status answer of any feature (here server info's) names the buddies on
// the row, marks them in server info and tells the player once, with "join".
void TestBuddies::theProgramShowsWhereBuddiesPlay()
{
    // Both the buddy and the scripted answer have to be in place before server info asks.
    m_fixture->shell->buddies->add(QStringLiteral("fragger"));
    m_fixture->probe.queries["10.0.0.5"] = {playedBy({"grunt", "^1Fragger"}), 0};
    Main &main = *m_fixture->main;
    main.servers()->append({"arena", "10.0.0.5", "27960", "?", "q3"});
    main.ui.ListView1->selectRow(0);
    main.ui.mnuserverinfo->trigger();
    ServerInfoWindow *info = m_fixture->windows().openServerInfo();
    QTRY_COMPARE(info->playerTable->rowCount(), 2);
    // The buddies are the last line of the row's description, so section() takes the part after
    // the final line break.
    QCOMPARE(main.servers()->index(0, 0).data(Qt::AccessibleDescriptionRole).toString().section(u'\n', -1),
             QStringLiteral("buddies: fragger"));
    // Rows are told apart by name, so the order of players in the table does not matter.
    for (int row = 0; row < 2; ++row) {
        const QTableWidgetItem *name = info->playerTable->item(row, 0);
        const bool buddy = name->text() != QStringLiteral("grunt");
        QCOMPARE(name->font().bold(), buddy);
        QCOMPARE(name->data(Qt::AccessibleDescriptionRole).toString(), buddy ? QStringLiteral("buddy") : QString());
    }
    QTRY_COMPARE(m_fixture->desktop.notices.size(), 1);
    // Names the buddy as kept, not as the player's "^1Fragger".
    QCOMPARE(m_fixture->desktop.notices.first().body, QStringLiteral("fragger plays on red arena (10.0.0.5:27960)"));
    QVERIFY(m_fixture->desktop.notices.first().offersJoin);
    info->refreshButton->click(); // still there: not told again
    // Waits past the gathering time, as a second notice would not show before it; comparing at
    // once would pass too early.
    QTest::qWait(BuddyNotices::kGatherMs + 100);
    QCOMPARE(m_fixture->desktop.notices.size(), 1);
}

// What comes at once is told at once: a search names many servers within a second.
void TestBuddies::manyServersAreOneNotice()
{
    // Declared before the notices object, whose callback refers to it, so it is destroyed after
    // it.
    QList<QPair<Notice, ServerEntry>> told;
    BuddyNotices notices([&told](const Notice &notice, const ServerEntry &server) { told.append({notice, server}); });
    // All five come before the event loop runs again, so they fall into one gathering.
    for (int i = 1; i <= 5; ++i)
        notices.came({QStringLiteral("s%1").arg(i), QStringLiteral("10.0.0.%1").arg(i), "27960", "", "q3"}, {"fragger"});
    QTRY_COMPARE(told.size(), 1);
    // Three servers are named and the rest counted: 5 - 3 = 2.
    QCOMPARE(told.first().first.body, QStringLiteral("fragger plays on s1 (10.0.0.1:27960)\n"
                                                     "fragger plays on s2 (10.0.0.2:27960)\n"
                                                     "fragger plays on s3 (10.0.0.3:27960)\n"
                                                     "and on 2 more servers"));
    QVERIFY(!told.first().first.offersJoin); // which one would it join?
    // Sent after the first notice was told, so it starts a new one. With no host name the text
    // falls back to address and port, and two buddies turn "plays" into "play".
    notices.came({"", "10.0.0.9", "27960", "", "q3"}, {"fragger", "major"});
    QTRY_COMPARE(told.size(), 2);
    QCOMPARE(told.last().first.body, QStringLiteral("fragger, major play on 10.0.0.9:27960"));
    QVERIFY(told.last().first.offersJoin);
    QCOMPARE(told.last().second.address, QStringLiteral("10.0.0.9"));
}

void TestBuddies::findServersShowsOnlyBuddiesServers()
{
    FoundServer withBuddy, without;
    withBuddy.buddies = {"fragger"};
    FoundServersFilter::Rules rules;
    rules.onlyBuddies = true;
    // The players list is still empty here: the filter goes by the buddies already noted on the
    // server and matches no names itself.
    QVERIFY(FoundServersFilter::passes(withBuddy, rules));
    QVERIFY(!FoundServersFilter::passes(without, rules));
    // Default rules ask for nothing, so a server without buddies passes.
    QVERIFY(FoundServersFilter::passes(without, {}));
    FoundServersModel model;
    withBuddy.playerCount = 1;
    withBuddy.players = {"[x] fragger"};
    model.append({withBuddy});
    QVERIFY(model.index(0, 0).data(Qt::AccessibleDescriptionRole).toString().contains("buddies: fragger"));
}

QTEST_MAIN(TestBuddies)
#include "tst_buddies.moc"
