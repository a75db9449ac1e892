/*
 * Checks how the main window goes to the system tray, comes back from it, and what happens where a
 * desktop has no tray or no notification service. init() starts the program with one selected
 * server; the tests then trigger menu actions and emit the tray icon's signal in place of real
 * clicks. Switches on the fixture's desktop take the tray or the notification service away. Tests
 * that depend on the platform skip themselves elsewhere.
 */
#include "run/serverlistmodel.h"
#include "support/mainfixture.h"
#include "ui/traycommands.h"
#include "widgets/progress.h"

#include <QApplication>
#include <QTableView>
#include <QAction>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QGuiApplication>
#include <QProcess>
#include <QTest>
#include <QWindow>

class TestTray : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void hidesToTheTrayAndComesBackByDoubleClick();
    void trayMenuRestores();
    void dismissedTrayMenuLeavesEverything();
    void restoreAfterAMinimizeShowsTheWindowNormal();
    void withoutATrayTheWindowIsMinimized();
    void withoutATrayOnWaylandTheWindowStays();
    void minimize();
    void withoutANotificationServiceTheTrayIconTells();

private:
    // Usable only once init() has made the fixture, as it dereferences m_fixture unchecked.
    Main &main() { return *m_fixture->main; }
    QSystemTrayIcon *tray() { return main().findChild<Tray *>()->icon(); }
    std::unique_ptr<MainFixture> m_fixture;
};

void TestTray::init()
{
    m_fixture = std::make_unique<MainFixture>();
    m_fixture->files.writeSettings(MainFixture::kSettled);
    m_fixture->started();
    main().servers()->append({"a", "1.1.1.1", "27910", "?", "q2"});
    main().ui.ListView1->selectRow(0);
}

void TestTray::hidesToTheTrayAndComesBackByDoubleClick()
{
    // Has to come before the first call of tray(), which needs an icon to return.
    QVERIFY(!main().findChild<QSystemTrayIcon *>()); // made only when needed
    QCOMPARE(tray()->toolTip(), QStringLiteral("vexto"));
    QVERIFY(!tray()->icon().isNull());
    QVERIFY(!tray()->isVisible());
    main().ui.mnuminitray->trigger();
    QVERIFY(!main().isVisible());
    QVERIFY(tray()->isVisible());
    // Receivers in the same thread run inside the emit, so the next line can already check the
    // outcome.
    emit tray()->activated(QSystemTrayIcon::Trigger); // a single click does nothing
    QVERIFY(!main().isVisible());
    emit tray()->activated(QSystemTrayIcon::DoubleClick);
    QVERIFY(main().isVisible());
    QVERIFY(!tray()->isVisible());
    // The window kept its list and its selection; nothing was written.
    QCOMPARE(main().servers()->rowCount(), 1);
    QCOMPARE(selectedRow(main().ui.ListView1), 0);
    // Compared byte for byte with what init() wrote: a trip to the tray must not save settings.
    QCOMPARE(m_fixture->files.settings(), QByteArray(MainFixture::kSettled));
}

void TestTray::trayMenuRestores()
{
    main().ui.mnuminitray->trigger();
    emit tray()->activated(QSystemTrayIcon::Context);
    QMenu *menu = main().ui.mnudravik;
    // Visible straight after the emit, so the menu has to open without blocking; with exec() the
    // emit would not return until the menu closed.
    QVERIFY(menu->isVisible());
    QCOMPARE(menu->defaultAction(), main().ui.mnurestore);
    // The whole list is compared, so a new entry in this menu has to be added here too.
    QCOMPARE(menu->actions(), QList<QAction *>{main().ui.mnurestore});
    main().ui.mnurestore->trigger();
    // Triggering the action from code does not close the popup as a user's click on it would.
    menu->hide();
    QVERIFY(main().isVisible());
    QVERIFY(!tray()->isVisible());
}

void TestTray::dismissedTrayMenuLeavesEverything()
{
    main().ui.mnuminitray->trigger();
    emit tray()->activated(QSystemTrayIcon::Context);
    // Escape closes a menu without triggering an action, so the window must stay hidden and the
    // icon shown.
    QTest::keyClick(main().ui.mnudravik, Qt::Key_Escape);
    QVERIFY(!main().ui.mnudravik->isVisible());
    QVERIFY(!main().isVisible());
    QVERIFY(tray()->isVisible());
    emit tray()->activated(QSystemTrayIcon::DoubleClick); // the icon still answers
    QVERIFY(main().isVisible());
}

void TestTray::restoreAfterAMinimizeShowsTheWindowNormal()
{
    const bool desktop = QGuiApplication::platformName() == QStringLiteral("xcb");
    QVERIFY(QTest::qWaitForWindowExposed(&main()));
    // On a desktop the user minimizes and restores the window through the
    // window manager (its title bar, its taskbar).
    const QString id = QString::number(main().winId());
    // startDetached() only launches xdotool, and the window manager acts later, so each step is
    // awaited by polling the window's exposure. Platforms other than xcb go through Qt's own
    // calls.
    if (desktop) {
        QProcess::startDetached(QStringLiteral("xdotool"), {"windowminimize", id});
        QTRY_VERIFY(!main().windowHandle()->isExposed());
        QProcess::startDetached(QStringLiteral("xdotool"), {"windowactivate", id});
    } else {
        main().showMinimized();
        QTRY_VERIFY(main().isMinimized());
        main().showNormal();
    }
    QTRY_VERIFY(main().windowHandle()->isExposed());
    QVERIFY(QTest::qWaitForWindowActive(&main()));
    main().ui.mnuminitray->trigger();
    QVERIFY(!main().isVisible());
    main().ui.mnurestore->trigger();
    QVERIFY(main().isVisible());
    QVERIFY(!main().isMinimized());
    QTRY_VERIFY(main().windowHandle()->isExposed());
    QVERIFY(QTest::qWaitForWindowActive(&main()));
    // The widget and its QWindow each keep a window state; a minimized flag left in either would
    // bring the window back as an icon.
    QVERIFY(!main().windowHandle()->windowStates().testFlag(Qt::WindowMinimized));
}

void TestTray::withoutATrayTheWindowIsMinimized()
{
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        QSKIP("on Wayland the window stays instead");
    // Switched off after the start, so the program has to ask for a tray when the command runs,
    // not once at startup.
    m_fixture->desktop.systemTray = false;
    main().ui.mnuminitray->trigger();
    // Qt counts a minimized window as visible, so this line tells minimizing from hiding, and the
    // next tells it from doing nothing.
    QVERIFY(main().isVisible());
    QVERIFY(main().isMinimized());
    QVERIFY(!tray()->isVisible());
}

// A Wayland compositor may offer no way back from a minimize.
void TestTray::withoutATrayOnWaylandTheWindowStays()
{
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        QSKIP("runs on a Wayland compositor (tests/support/with-wayland.sh)");
    QVERIFY(QTest::qWaitForWindowExposed(&main()));
    m_fixture->desktop.systemTray = false;
    main().ui.mnuminitray->trigger();
    QVERIFY(main().isVisible());
    QVERIFY(!main().isMinimized());
    QVERIFY(!tray()->isVisible());
}

void TestTray::minimize()
{
    main().ui.mnuminimizeme->trigger();
    QVERIFY(main().isMinimized());
    QVERIFY(!tray()->isVisible());
}

// A notice that no notification service shows is the tray icon's message
// while the icon shows: a free slot, told only, with vexto in the tray.
void TestTray::withoutANotificationServiceTheTrayIconTells()
{
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        QSKIP("runs with a system tray (tst_tray_openbox, with trayer)");
    m_fixture->desktop.notificationService = false;
    // An answer with eight slots and no players has a free slot. It is filed under the address
    // that init() gave the selected server, before the wait begins.
    ScriptedProbe::Query free;
    free.result.answered = true;
    free.result.status.rules = {{"maxclients", "8"}};
    m_fixture->probe.queries["1.1.1.1"] = free;
    main().ui.mnuminitray->trigger();
    // The message can appear only on an icon that shows, so the wait for a slot starts after this.
    QTRY_VERIFY(tray()->isVisible());
    // Chosen before the wait starts, so that the free slot is told and not joined.
    main().ui.mnunotifyonly->trigger();
    main().ui.mnuwaitslot->trigger();
    // QBalloonTip is a private Qt class, so it is recognised by its class name among the top-level
    // widgets.
    const auto balloon = [] {
        const QWidgetList shown = QApplication::topLevelWidgets();
        return std::any_of(shown.cbegin(), shown.cend(), [](const QWidget *widget) {
            return widget->isVisible() && QLatin1String(widget->metaObject()->className()) == "QBalloonTip";
        });
    };
    QTRY_VERIFY(balloon());
    QCOMPARE(m_fixture->desktop.notices.size(), 1);
    QVERIFY(m_fixture->desktop.shown.isEmpty());
}

QTEST_MAIN(TestTray)
#include "tst_tray.moc"
