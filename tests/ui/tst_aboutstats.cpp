/*
 * Triggers the main window's statistics and about menu items and checks the message boxes that the
 * scripted desktop recorded. Each test, and each data row, builds its own MainFixture and writes
 * the settings file before calling started(), so no state passes between them. Besides the
 * wording, the tests check the always-on-top state: the window must leave the top-most band while
 * the statistics box stands, but stay in it for the about box.
 */
#include "run/serverlistmodel.h"
#include "support/mainfixture.h"
#include "widgets/stayontop.h"

#include <QAction>
#include <QTest>

class TestAboutStats : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test pairs the functions by name: statistics() runs once for each row that
    // statistics_data() adds, so the two must be renamed together.
    void statistics_data();
    void statistics();
    void statisticsStandOutOfTheTopMostBand_data();
    void statisticsStandOutOfTheTopMostBand();
    void about();
};

void TestAboutStats::statistics_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("player");
    QTest::addColumn<int>("servers");
    QTest::addColumn<QString>("launched");
    QTest::addColumn<QString>("text");
    // The expected text uses carriage returns between lines, a 24-hour time and the month first,
    // so 1 August 1999 is 08.01.1999. The times loaded have no column: each row starts from the
    // same settings and must show 2.
    QTest::newRow("9:05 on 1 august 1999")
        << QDateTime(QDate(1999, 8, 1), QTime(9, 5)) << "fragger" << 3 << "41"
        << "statistics for fragger\r\rservers loaded: 3\rtimes loaded: 2\rcpu time: 09:05\r"
           "cpu date: 08.01.1999\rgames launched: 41";
    // The launch count is kept as text, and a value that is not a number must appear unchanged.
    QTest::newRow("21:30, an empty list and no name")
        << QDateTime(QDate(2026, 12, 22), QTime(21, 30)) << "" << 0 << "many"
        << "statistics for \r\rservers loaded: 0\rtimes loaded: 2\rcpu time: 21:30\r"
           "cpu date: 12.22.2026\rgames launched: many";
    // An empty count must be shown as 0.
    QTest::newRow("no launch counted yet")
        << QDateTime(QDate(2026, 12, 22), QTime(21, 30)) << "new" << 1 << ""
        << "statistics for new\r\rservers loaded: 1\rtimes loaded: 2\rcpu time: 21:30\r"
           "cpu date: 12.22.2026\rgames launched: 0";
}

void TestAboutStats::statistics()
{
    QFETCH(QDateTime, now);
    QFETCH(QString, player);
    QFETCH(int, servers);
    QFETCH(QString, launched);
    QFETCH(QString, text);
    MainFixture fixture;
    fixture.files.writeSettings(MainFixture::kSettled);
    Main &main = fixture.started();
    // The clock, name and count are set after the start and before the menu item is triggered, so
    // the box has to show these values.
    fixture.desktop.clock = now;
    fixture.run().state.playerName = player;
    fixture.run().state.gamesLaunched = launched;
    // The rows are all alike because only their number reaches the text.
    for (int i = 0; i < servers; ++i)
        main.servers()->append({"s", "1.1.1.1", "27910", "?", "q2"});
    main.ui.mnustats->trigger();
    // Comparing the whole list also proves that exactly one box was shown; a failure returns here,
    // so first() below is not called on an empty list.
    QCOMPARE(fixture.desktop.shownTexts(), QStringList{text});
    const ScriptedDesktop::Shown &box = fixture.desktop.shown.first();
    QCOMPARE(box.title, QStringLiteral("vexto"));
    QCOMPARE(box.icon, BoxIcon::None);
    QCOMPARE(box.buttons, BoxButtons::Ok);
    // Matters most for the empty count: the box says 0, but the state must still hold the empty
    // string.
    QCOMPARE(fixture.run().state.gamesLaunched, launched); // the stored value stays as it is
}

void TestAboutStats::statisticsStandOutOfTheTopMostBand_data()
{
    QTest::addColumn<bool>("alwaysOnTop");
    QTest::newRow("always on top") << true;
    QTest::newRow("normal band") << false;
}

void TestAboutStats::statisticsStandOutOfTheTopMostBand()
{
    QFETCH(bool, alwaysOnTop);
    MainFixture fixture;
    fixture.files.writeSettings(MainFixture::kSettled);
    Main &main = fixture.started();
    if (alwaysOnTop)
        main.ui.mnualwaysontop->trigger();
    main.ui.mnustats->trigger();
    // ownerTopMost was noted while the box stood, and the next check looks at the window
    // afterwards. Together they show that it was lowered for the box and then put back, or left in
    // the normal band if it started there.
    QVERIFY(!fixture.desktop.shown.first().ownerTopMost);
    QCOMPARE(isStayOnTop(&main), alwaysOnTop);
}

void TestAboutStats::about()
{
    MainFixture fixture;
    fixture.files.writeSettings(MainFixture::kSettled);
    Main &main = fixture.started();
    // Turned on first, because a window in the normal band could not show whether the box leaves
    // it top-most.
    main.ui.mnualwaysontop->trigger();
    main.ui.mnuabout->trigger();
    const ScriptedDesktop::Shown &box = fixture.desktop.shown.first();
    QCOMPARE(box.title, QStringLiteral("vexto version 0.9.9"));
    QCOMPARE(box.icon, BoxIcon::Information);
    QCOMPARE(box.buttons, BoxButtons::Ok);
    QVERIFY(box.ownerTopMost); // the about box leaves the window in its band
    // Split into lines so that a failure points to the line that differs; the empty entries stand
    // for two carriage returns in a row.
    const QStringList lines = box.text.split(u'\r');
    QCOMPARE(lines, (QStringList{
                        "vexto - a bookmark book for game servers",
                        "compile date: sunday, august 1st 1999",
                        "copyright the vexto developers, released under the MIT licence.",
                        "see the README that came with vexto for news and updates.",
                        "",
                        "this program was made to help out the people who want to put their favorite servers "
                        "in a place besides notepad or written down somewhere.  it's not as bulky and feature "
                        "packed as server browsers, but it's meant to be simple.",
                        "",
                        "also, it can ping word addresses like \"q2.example.net\" now."}));
}

// The test class is declared in this source file, so its generated moc code has to be included
// after it.
QTEST_MAIN(TestAboutStats)
#include "tst_aboutstats.moc"
