#include "ping/listrefresher.h"
#include "run/serverlistmodel.h"
#include "run/settingskeys.h"
#include "support/mainfixture.h"

#include <QAction>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

namespace {

constexpr int kMinuteMs = 100; // a minute, as the tests' refresher counts it

} // namespace

// "refresh every": the list asked again by itself, echo and status, quietly.
class TestListRefresher : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void roundsComeQuietlyAtTheChosenPace();
    void offAsksNothing();
    void theChoiceIsKeptAndRestored_data();
    void theChoiceIsKeptAndRestored();
    void theMenuShowsTheStoredChoice();

private:
    std::unique_ptr<ListRefresher> refresher();

    std::unique_ptr<MainFixture> m_fixture;
};

void TestListRefresher::init()
{
    m_fixture = std::make_unique<MainFixture>();
    m_fixture->files.writeSettings(MainFixture::kSettled);
    m_fixture->started();
    Main &main = *m_fixture->main;
    main.servers()->append({"arena", "10.0.0.5", "27960", "?", "q3"});
    main.servers()->append({"home", "10.0.0.6", "27910", "?", "q2"});
    m_fixture->probe.echoes["10.0.0.5"] = ScriptedProbe::Echo::reply(20);
}

std::unique_ptr<ListRefresher> TestListRefresher::refresher()
{
    Shell &shell = *m_fixture->shell;
    return std::make_unique<ListRefresher>(
        PingParts{shell.servers, shell.window.ui.ListView1, m_fixture->probe, shell.boxes, shell.progress(), shell.run},
        shell.run.settings, nullptr, kMinuteMs);
}

void TestListRefresher::roundsComeQuietlyAtTheChosenPace()
{
    const std::unique_ptr<ListRefresher> rounds = refresher();
    QSignalSpy bar(m_fixture->main->ui.ProgressBar1, &QProgressBar::valueChanged);
    QSignalSpy started(rounds.get(), &ListRefresher::roundStarted);
    rounds->setMinutes(1);
    QTRY_VERIFY_WITH_TIMEOUT(started.size() >= 2, 5 * kMinuteMs);
    QVERIFY(started.size() <= 3);
    QTRY_COMPARE(m_fixture->main->servers()->entries().at(0).ping, QStringLiteral("20"));
    QVERIFY(m_fixture->probe.pinged.count("10.0.0.5") >= 2);
    QVERIFY(m_fixture->probe.queried.count("10.0.0.6") >= 1); // the status too, for the notes
    QVERIFY(bar.isEmpty());
    QVERIFY(m_fixture->desktop.shown.isEmpty());
    // A round that fails (an address the echo engine rejects) says nothing either.
    m_fixture->main->servers()->append({"bad", "not an address", "1", "?", "q3"});
    const qsizetype before = started.size();
    QTRY_VERIFY_WITH_TIMEOUT(started.size() >= before + 2, 5 * kMinuteMs);
    QVERIFY(m_fixture->desktop.shown.isEmpty());
    rounds->setMinutes(0);
    const qsizetype asked = m_fixture->probe.pinged.size();
    QTest::qWait(3 * kMinuteMs);
    QCOMPARE(m_fixture->probe.pinged.size(), asked);
}

void TestListRefresher::offAsksNothing()
{
    const std::unique_ptr<ListRefresher> rounds = refresher();
    rounds->restore();
    QCOMPARE(rounds->minutes(), 0);
    QTest::qWait(3 * kMinuteMs);
    QVERIFY(m_fixture->probe.pinged.isEmpty());
}

void TestListRefresher::theChoiceIsKeptAndRestored_data()
{
    QTest::addColumn<int>("chosen");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("restored"); // from what is stored
    QTest::newRow("5") << 5 << "5" << 5;
    QTest::newRow("15") << 15 << "15" << 15;
    QTest::newRow("off") << 0 << "0" << 0;
    QTest::newRow("no choice of the menu's") << 7 << "" << 0;
}

void TestListRefresher::theChoiceIsKeptAndRestored()
{
    QFETCH(int, chosen);
    QFETCH(QString, stored);
    const std::unique_ptr<ListRefresher> rounds = refresher();
    rounds->setMinutes(chosen);
    SettingsFile &settings = m_fixture->run().settings;
    QCOMPARE(settings.read(Keys::refreshEvery), stored);
    settings.write(Keys::refreshEvery, QString::number(chosen)); // as a hand-edited file may say
    const std::unique_ptr<ListRefresher> next = refresher();
    next->restore();
    QTEST(next->minutes(), "restored");
}

void TestListRefresher::theMenuShowsTheStoredChoice()
{
    MainFixture fixture;
    fixture.files.writeSettings(QByteArray(MainFixture::kSettled) + "[watch]\r\nrefresh every=15\r\n");
    Main &main = fixture.started();
    QVERIFY(main.ui.mnurefresh15->isChecked());
    QVERIFY(!main.ui.mnurefresh0->isChecked());
    main.ui.mnurefresh5->trigger();
    QVERIFY(!main.ui.mnurefresh15->isChecked());
    QCOMPARE(fixture.run().settings.read(Keys::refreshEvery), QStringLiteral("5"));
}

QTEST_MAIN(TestListRefresher)
#include "tst_listrefresher.moc"
