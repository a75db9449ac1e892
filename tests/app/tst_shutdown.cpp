#include "app/inifile.h"
#include "support/mainfixture.h"
#include "ui/controlcolours.h"

#include <QAction>
#include <QLineEdit>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

class TestShutdown : public QObject
{
    Q_OBJECT
private slots:
    void firstExitWritesEveryKeyInOrder();
    void exitWritesTheRunsValues();
    void barRisesBy70InStepsOf5();
    void configNamesOnlyWhileTicked_data();
    void configNamesOnlyWhileTicked();
    void unknownLinesSurviveTheExit();
    void exitClosesEveryWindowOnce();
};

void TestShutdown::firstExitWritesEveryKeyInOrder()
{
    MainFixture fixture;
    fixture.desktop.inputAnswers = {"first"};
    Main &main = fixture.started();
    main.ui.mnuexit->trigger();
    // New keys go to the end of their section, so the file shows the order of the writes.
    QCOMPARE(fixture.files.settings(), QByteArray("[settings]\r\n"
                                                  "foretext=-2147483640\r\n"
                                                  "backtext=-2147483643\r\n"
                                                  "forelist=-2147483640\r\n"
                                                  "backlist=-2147483643\r\n"
                                                  "name=first\r\n"
                                                  "times=1\r\n"
                                                  "quaketime=\r\n"
                                                  "list lines=no\r\n"
                                                  "quake2 config=no\r\n"
                                                  "quake3 config=no\r\n"
                                                  "highlight server=no\r\n"
                                                  "last=\r\n"
                                                  "[dir]\r\n"
                                                  "q2=\r\n"
                                                  "q3=\r\n"
                                                  "[options]\r\n"
                                                  "ping when added=no\r\n"
                                                  "clear confirmation=no\r\n"
                                                  "close on connect=no\r\n"
                                                  "minimize on connect=no\r\n"
                                                  "auto load list=no\r\n"
                                                  "auto save list=yes\r\n"
                                                  "splash=no\r\n"
                                                  "stay on top=no\r\n"));
    QVERIFY(!QFile::exists(fixture.files.paths().configNameFile));
}

void TestShutdown::exitWritesTheRunsValues()
{
    MainFixture fixture;
    fixture.files.writeSettings(MainFixture::kSettled);
    Main &main = fixture.started();
    main.state.gamesLaunched = QStringLiteral("41");
    main.state.lastListPath = QStringLiteral("/lists/a list.vxt");
    setForeColour(main.ui.Text1, 255);
    setBackColour(main.ui.ListView1, 16711680);
    main.ui.mnualwaysontop->trigger();
    main.ui.mnuhighserve->trigger();
    main.ui.mnuclosecon->trigger();
    main.close();

    const QString file = fixture.files.paths().settingsFile;
    const auto stored = [&](const char *section, const char *key) {
        return ReadIniValue(file, section, key);
    };
    QCOMPARE(stored("settings", "foretext"), QStringLiteral("255"));
    QCOMPARE(stored("settings", "backlist"), QStringLiteral("16711680"));
    QCOMPARE(stored("settings", "times"), QStringLiteral("2"));
    QCOMPARE(stored("settings", "quaketime"), QStringLiteral("41"));
    QCOMPARE(stored("settings", "last"), QStringLiteral("/lists/a list.vxt"));
    QCOMPARE(stored("settings", "highlight server"), QStringLiteral("yes"));
    QCOMPARE(stored("options", "stay on top"), QStringLiteral("yes"));
    QCOMPARE(stored("options", "close on connect"), QStringLiteral("yes"));
    QCOMPARE(stored("options", "auto save list"), QStringLiteral("yes"));
    QCOMPARE(stored("dir", "q2"), QStringLiteral("/games/quake2"));
}

void TestShutdown::barRisesBy70InStepsOf5()
{
    MainFixture fixture;
    fixture.files.writeSettings(MainFixture::kSettled);
    Main &main = fixture.started();
    const BarRecorder bar(main);
    main.close();
    QList<int> expected;
    for (int value = 5; value <= 70; value += 5)
        expected.append(value);
    QCOMPARE(bar.values(), expected);
}

void TestShutdown::configNamesOnlyWhileTicked_data()
{
    QTest::addColumn<bool>("quake2Ticked");
    QTest::addColumn<bool>("quake3Ticked");
    QTest::addColumn<QByteArray>("configNames");
    const QByteArray before = "[settings]\r\nq2 config name=old2.cfg\r\nq3 config name=old3.cfg\r\n";
    QTest::newRow("neither: the stored names stay") << false << false << before;
    QTest::newRow("quake 2 only")
        << true << false
        << QByteArray("[settings]\r\nq2 config name=mine.cfg\r\nq3 config name=old3.cfg\r\n");
    QTest::newRow("both")
        << true << true
        << QByteArray("[settings]\r\nq2 config name=mine.cfg\r\nq3 config name=q3.cfg\r\n");
}

void TestShutdown::configNamesOnlyWhileTicked()
{
    QFETCH(bool, quake2Ticked);
    QFETCH(bool, quake3Ticked);
    QFETCH(QByteArray, configNames);
    MainFixture fixture;
    fixture.files.writeSettings(MainFixture::kSettled);
    fixture.files.writeConfigNames("[settings]\r\nq2 config name=old2.cfg\r\nq3 config name=old3.cfg\r\n");
    Main &main = fixture.started();
    main.ui.mnuconfigselect->setChecked(quake2Ticked);
    main.ui.mnuconfig3->setChecked(quake3Ticked);
    main.state.quake2Config = QStringLiteral("mine.cfg");
    main.state.q3testConfig = QStringLiteral("q3.cfg");
    main.close();
    QCOMPARE(fixture.files.configNames(), configNames);
    // The program's own file never holds a config name.
    QVERIFY(!fixture.files.settings().contains("config name"));
    QCOMPARE(ReadIniValue(fixture.files.paths().settingsFile, "settings", "quake2 config"),
             quake2Ticked ? QStringLiteral("yes") : QStringLiteral("no"));
}

void TestShutdown::unknownLinesSurviveTheExit()
{
    MainFixture fixture;
    fixture.files.writeSettings(QByteArray("; my notes\r\n[settings]\r\nname=p\r\ntimes=5\r\n"
                                           "favourite=railgun\r\n[dir]\r\nq2=/q2\r\nq3=/q3\r\n"
                                           "[extra]\r\nkeep=me\r\n"));
    fixture.started().close();
    const QByteArray after = fixture.files.settings();
    QVERIFY(after.startsWith("; my notes\r\n[settings]\r\nname=p\r\ntimes=6\r\nfavourite=railgun\r\n"));
    QVERIFY(after.contains("[extra]\r\nkeep=me\r\n"));
}

void TestShutdown::exitClosesEveryWindowOnce()
{
    MainFixture fixture;
    fixture.files.writeSettings("[settings]\r\nname=p\r\ntimes=1\r\n[dir]\r\nq2=/q2\r\n");
    Main &main = fixture.started();
    DirectoryWindow *q3 = main.directoryWindow(GameDirectory::Q3Test);
    QVERIFY(q3);
    main.show(); // as if the window had been brought back
    const BarRecorder bar(main);
    main.ui.mnuexit->trigger();
    QVERIFY(!main.isVisible());
    QVERIFY(!q3->isVisible());
    main.close(); // a second close runs nothing again
    QCOMPARE(bar.values().size(), 14);
}

QTEST_MAIN(TestShutdown)
#include "tst_shutdown.moc"
