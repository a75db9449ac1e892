/*
 * Triggers the check-marked menu options of the main window and reads back what each one changes:
 * its own mark, the top-most flag, the grid lines, the row highlight, the partner option. Each
 * test builds its own MainFixture, calls started() to get the Main window, then triggers actions
 * and compares. No state passes from one test to the next, so any of them can run alone. Where a
 * test writes settings, it does so before started(), so that the start finds them. The selection
 * test goes further and compares painted pixels.
 */
#include "run/serverlistmodel.h"
#include "support/mainfixture.h"
#include "widgets/controlcolours.h"
#include "widgets/stayontop.h"

#include <QAction>
#include <QSignalSpy>
#include <QGuiApplication>
#include <QTableView>
#include <QWindow>
#include <QTest>

class TestOptionToggles : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test pairs a slot ending in _data with the slot of the same name and runs that one once
    // for each row; the _data slot is no test of its own.
    void plainTogglesFlipOnlyTheirMark_data();
    void plainTogglesFlipOnlyTheirMark();
    void alwaysOnTopMovesTheMainWindow();
    void alwaysOnTopOnWaylandLeavesTheWindowAlone();
    void listLinesAndHighlightActAtOnce();
    void onlyTheNameCellShowsTheSelection_data();
    void onlyTheNameCellShowsTheSelection();
    void exclusivePair_data();
    void exclusivePair();
    void togglesWriteNothing();
};

void TestOptionToggles::plainTogglesFlipOnlyTheirMark_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("initially");
    QTest::newRow("ping when added") << "mnupingadd" << false;
    QTest::newRow("clear confirmation") << "mnuclearconfirm" << false;
    QTest::newRow("show splash screen") << "mnusplash" << false;
    // The one option in this table that starts ticked, so its first trigger switches it off: true,
    // false, true.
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
    // The lookup goes by object name and gives null when nothing matches, so the names in the
    // table must follow any renaming of the actions.
    auto *option = main.findChild<QAction *>(name);
    QCOMPARE(option->isChecked(), initially);
    // The first trigger must flip the mark and the second must bring it back, which also catches
    // an option that can be switched only one way.
    option->trigger();
    QCOMPARE(option->isChecked(), !initially);
    option->trigger();
    QCOMPARE(option->isChecked(), initially);
    // The other options must still be as they started: not top-most, no grid lines, whole rows
    // selected. A trigger wired to the wrong option would show here.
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
    DirectoryWindow *window = fixture.windows().openDirectoryWindow(Game::Quake2);
    // Shown first, so the second trigger takes the top-most flag off a visible window.
    main.show();
    main.ui.mnualwaysontop->trigger();
    QVERIFY(!main.ui.mnualwaysontop->isChecked());
    QVERIFY(!isStayOnTop(&main));
    QVERIFY(isStayOnTop(window));
}

// Wayland gives programs no top-most band: the option keeps its check mark,
// and the window is neither moved nor made anew.
void TestOptionToggles::alwaysOnTopOnWaylandLeavesTheWindowAlone()
{
    // The prefix also matches longer platform names such as wayland-egl. QSKIP leaves the function
    // and reports the test as skipped, not failed.
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        QSKIP("runs on a Wayland compositor (tests/support/with-wayland.sh)");
    MainFixture fixture;
    fixture.files.writeSettings(MainFixture::kSettled);
    Main &main = fixture.started();
    // The window needs its native handle and surface before they can be noted; windowHandle() is
    // null until the native window exists.
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    const QWindow *window = main.windowHandle();
    const WId id = main.winId();
    // A re-created window is hidden and shown again: a new surface, placed anew.
    QSignalSpy hiddenOrShown(window, &QWindow::visibleChanged);
    main.ui.mnualwaysontop->trigger();
    QVERIFY(main.ui.mnualwaysontop->isChecked());
    // Runs the event loop for 100 ms, so that a hide or show that arrives late is counted before
    // the checks.
    QTest::qWait(100);
    QCOMPARE(main.windowHandle(), window);
    QCOMPARE(main.winId(), id);
    QVERIFY(main.isVisible());
    QVERIFY(window->isExposed());
    main.ui.mnualwaysontop->trigger();
    QVERIFY(!main.ui.mnualwaysontop->isChecked());
    QCOMPARE(main.winId(), id);
    // Covers both triggers, on and off, since the spy was set up before the first.
    QCOMPARE(hiddenOrShown.size(), 0);
}

// The two options work in opposite senses: a tick on mnulistlines turns grid lines on, while a
// tick on mnuhighserve turns whole-row selection off. Their triggers are interleaved, so switching
// one while the other is on is covered too.
void TestOptionToggles::listLinesAndHighlightActAtOnce()
{
    MainFixture fixture;
    fixture.files.writeSettings(MainFixture::kSettled);
    Main &main = fixture.started();
    main.ui.mnulistlines->trigger();
    QVERIFY(main.gridLines());
    main.ui.mnuhighserve->trigger();
    QVERIFY(!main.fullRowSelect());
    main.ui.mnulistlines->trigger();
    QVERIFY(!main.gridLines());
    main.ui.mnuhighserve->trigger();
    QVERIFY(main.fullRowSelect());
}

void TestOptionToggles::onlyTheNameCellShowsTheSelection_data()
{
    QTest::addColumn<bool>("gridLines");
    QTest::addColumn<int>("listBackground"); // -1: the system's own colours
    QTest::newRow("plain") << false << -1;
    QTest::newRow("grid lines") << true << -1;
    QTest::newRow("coloured list") << false << 0x0000C0FF;
    QTest::newRow("coloured list with grid lines") << true << 0x00FF8000;
}

// What the screen shows, not the delegate's flag: pixels of a selected and an
// unselected row are compared cell by cell.
void TestOptionToggles::onlyTheNameCellShowsTheSelection()
{
    QFETCH(bool, gridLines);
    QFETCH(int, listBackground);
    MainFixture fixture;
    fixture.files.writeSettings(MainFixture::kSettled);
    Main &main = fixture.started();
    // The two rows differ only in name, so every other cell should be painted alike when the
    // selection does not show there.
    main.servers()->append({{"first", "10.0.0.5", "27910", "?", "q2"}, {"second", "10.0.0.5", "27910", "?", "q2"}});
    if (listBackground >= 0)
        setBackColour(main.ui.ListView1, OleColor(listBackground));
    if (gridLines)
        main.ui.mnulistlines->trigger();
    // Turns whole-row selection off. Without this the other cells of row 0 would be highlighted
    // too.
    main.ui.mnuhighserve->trigger();
    // The selection still covers the whole row; only its painting is limited to the name cell.
    main.ui.ListView1->selectRow(0);
    QTableView *view = main.ui.ListView1;
    // Grabbed once, after all options, colours and the selection are set, so the blank-spot checks
    // below read the same painting.
    const QImage pixels = view->viewport()->grab().toImage();
    // A point in a cell that its text does not reach.
    const auto blank = [&](int row, int column) {
        const QRect cell = view->visualRect(main.servers()->index(row, column));
        // Three pixels in from the right edge stays clear of a grid line along the cell's border;
        // with a right edge at 99 the point lies at 96.
        return pixels.pixelColor(cell.right() - 3, cell.center().y());
    };
    const QColor highlight = view->palette().color(QPalette::Highlight);
    QCOMPARE(blank(0, ServerListModel::NameColumn), highlight);
    for (int column : {ServerListModel::AddressColumn, ServerListModel::PortColumn,
                       ServerListModel::PingColumn, ServerListModel::GameColumn}) {
        QCOMPARE(blank(0, column), blank(1, column));
        // Equal cells alone would also pass if both rows were painted wrongly in the same way, so
        // the colour itself is checked against the list's background.
        QCOMPARE(blank(0, column), view->palette().color(QPalette::Base));
    }
    // The address text keeps the list's own text colour.
    const QRect address = view->visualRect(main.servers()->index(0, ServerListModel::AddressColumn));
    // Row 1 holds the same address and is not selected. The whole cell is compared, letters
    // included, so a text colour changed by the selection would show.
    const QRect below = view->visualRect(main.servers()->index(1, ServerListModel::AddressColumn));
    QCOMPARE(view->viewport()->grab(address).toImage(), view->viewport()->grab(below).toImage());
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
    // Both marks may be on at once here: switching one off must not touch the other, so true and
    // true become false and true.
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
    // setChecked() does not emit triggered(), so handlers tied to a click stay out of it and even
    // a state with both marks on can be set up.
    main.ui.mnuclosecon->setChecked(closeBefore);
    main.ui.mnuminiconnect->setChecked(minimizeBefore);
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
    // The window is still open here. The comparison is byte for byte, so a toggle that saved
    // itself at once, even with an equal value in another layout, would fail.
    QCOMPARE(fixture.files.settings(), QByteArray(MainFixture::kSettled));
}

// Supplies main() with the application object the widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestOptionToggles)
#include "tst_optiontoggles.moc"
