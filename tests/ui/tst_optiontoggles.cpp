/*
 * Checks the check-mark commands of the options menu: what each one changes, which two exclude
 * each other, and that flipping them leaves the settings file alone. There is no shared fixture;
 * each test builds its own MainFixture, so each run and each data row has a new program. The
 * commands are fired with trigger(), as a click in the menu would do, and the result is read from
 * the action and the window.
 */
#include "app/stayontop.h"
#include "support/mainfixture.h"

#include <QAction>
#include <QSignalSpy>
#include <QTest>

class TestOptionToggles : public QObject
{
    Q_OBJECT
private slots:
    void plainTogglesFlipOnlyTheirMark_data();
    void plainTogglesFlipOnlyTheirMark();
    void alwaysOnTopMovesTheMainWindow();
    void listLinesAndHighlightActAtOnce();
    void exclusivePair_data();
    void exclusivePair();
    void togglesWriteNothing();
};

void TestOptionToggles::plainTogglesFlipOnlyTheirMark_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("initially");
    // The last column is the mark expected right after a start with kSettled, so these rows must
    // change together with those settings.
    QTest::newRow("ping when added") << "mnupingadd" << false;
    QTest::newRow("clear confirmation") << "mnuclearconfirm" << false;
    QTest::newRow("show splash screen") << "mnusplash" << false;
    QTest::newRow("auto-save on exit") << "mnuautosave" << true;
    QTest::newRow("auto-load last list") << "mnuautoload" << false;
}

void TestOptionToggles::plainTogglesFlipOnlyTheirMark()
{
    QFETCH(QString, name);
    QFETCH(bool, initially);
    MainFixture fixture;
    fixture.files.writeSettings(MainFixture::kSettled);
    Main &main = fixture.started();
    // The data row carries the action's object name, since the action itself doesn't exist until
    // the fixture has started the program.
    auto *option = main.findChild<QAction *>(name);
    QCOMPARE(option->isChecked(), initially);
    option->trigger();
    QCOMPARE(option->isChecked(), !initially);
    option->trigger();
    QCOMPARE(option->isChecked(), initially);
    // These commands must not spill over: the window's top-most state, grid lines and full-row
    // selection still have their starting values after two flips.
    QVERIFY(!isStayOnTop(&main));
    QVERIFY(!main.gridLines());
    QVERIFY(main.fullRowSelect());
}

void TestOptionToggles::alwaysOnTopMovesTheMainWindow()
{
    MainFixture fixture;
    fixture.files.writeSettings(MainFixture::kSettled);
    Main &main = fixture.started();
    main.ui.mnualwaysontop->trigger();
    QVERIFY(main.ui.mnualwaysontop->isChecked());
    QVERIFY(isStayOnTop(&main));
    // A side window opened now is top-most, and stays so when the option goes off.
    DirectoryWindow *window = main.openDirectoryWindow(GameDirectory::Quake2);
    main.show();
    main.ui.mnualwaysontop->trigger();
    QVERIFY(!main.ui.mnualwaysontop->isChecked());
    QVERIFY(!isStayOnTop(&main));
    // Switching the option off reaches the main window only; the side window keeps what it was
    // given on opening.
    QVERIFY(isStayOnTop(window));
}

void TestOptionToggles::listLinesAndHighlightActAtOnce()
{
    MainFixture fixture;
    fixture.files.writeSettings(MainFixture::kSettled);
    Main &main = fixture.started();
    main.ui.mnulistlines->trigger();
    QVERIFY(main.gridLines());
    main.ui.mnuhighserve->trigger();
    // Full-row selection starts on with these settings, so the first trigger switches it off,
    // while for the grid lines the first one switches them on.
    QVERIFY(!main.fullRowSelect());
    main.ui.mnulistlines->trigger();
    QVERIFY(!main.gridLines());
    main.ui.mnuhighserve->trigger();
    QVERIFY(main.fullRowSelect());
}

void TestOptionToggles::exclusivePair_data()
{
    QTest::addColumn<bool>("closeBefore");
    QTest::addColumn<bool>("minimizeBefore");
    QTest::addColumn<QString>("clicked");
    QTest::addColumn<bool>("closeAfter");
    QTest::addColumn<bool>("minimizeAfter");
    QTest::newRow("close on clears minimize") << false << true << "mnuclosecon" << true << false;
    QTest::newRow("minimize on clears close") << true << false << "mnuminiconnect" << false << true;
    // Only switching a mark on clears the other. Here both start on and the click switches close
    // off, so minimize has to stay on.
    QTest::newRow("close off leaves minimize") << true << true << "mnuclosecon" << false << true;
    QTest::newRow("minimize off leaves close") << true << true << "mnuminiconnect" << true << false;
    QTest::newRow("close on alone") << false << false << "mnuclosecon" << true << false;
}

void TestOptionToggles::exclusivePair()
{
    QFETCH(bool, closeBefore);
    QFETCH(bool, minimizeBefore);
    QFETCH(QString, clicked);
    QFETCH(bool, closeAfter);
    QFETCH(bool, minimizeAfter);
    MainFixture fixture;
    Main &main = fixture.started();
    // setChecked() emits toggled() but not triggered(), so both marks can be set together here
    // without one clearing the other. The two rows that start with both on depend on this.
    main.ui.mnuclosecon->setChecked(closeBefore);
    main.ui.mnuminiconnect->setChecked(minimizeBefore);
    // Only this click goes through the command. In the first row close goes from off to on, and
    // minimize, which was on, has to go off.
    main.findChild<QAction *>(clicked)->trigger();
    QCOMPARE(main.ui.mnuclosecon->isChecked(), closeAfter);
    QCOMPARE(main.ui.mnuminiconnect->isChecked(), minimizeAfter);
}

void TestOptionToggles::togglesWriteNothing()
{
    MainFixture fixture;
    fixture.files.writeSettings(MainFixture::kSettled);
    Main &main = fixture.started();
    for (QAction *option : {main.ui.mnualwaysontop, main.ui.mnulistlines, main.ui.mnuhighserve,
                            main.ui.mnupingadd, main.ui.mnuclosecon, main.ui.mnuautosave})
        option->trigger();
    // The file is compared byte for byte while the program is still running, so a write made at
    // the moment of a toggle would show, even one that only reordered the entries.
    QCOMPARE(fixture.files.settings(), QByteArray(MainFixture::kSettled));
}

QTEST_MAIN(TestOptionToggles)
#include "tst_optiontoggles.moc"
