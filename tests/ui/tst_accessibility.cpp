/*
 * Checks what the program's windows tell an accessibility client (roles, control names, drop-down
 * captions, check marks in menus) and that the keyboard can enter and leave side windows. The data
 * functions give windows short names, and open() turns such a name into a window by the opener or
 * menu command the program itself has. The tests then put the answers of QAccessible beside the
 * state of the widget or action behind them. They share one MainFixture, which init() replaces, so
 * no pointer from open() may be kept from one test to the next.
 */
#include "launch/configchooser.h"
#include "launch/directorywindow.h"
#include "ping/pingerwindow.h"
#include "run/serverlistmodel.h"
#include "support/mainfixture.h"
#include "ui/helpwindow.h"
#include "ui/splashwindow.h"

#include <QTableView>
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QPointer>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

// What a screen reader is told: every window's role and every control's name,
// asked through the accessibility interfaces, not the widgets' own properties.
class TestAccessibility : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void windowsHaveAWindowsRole_data();
    void windowsHaveAWindowsRole();
    void dropDownsAreLabelled_data();
    void dropDownsAreLabelled();
    void togglesReadAsToggles();
    void escapeClosesSideWindows_data();
    void escapeClosesSideWindows();
    void sideWindowsTakeTheFocus_data();
    void sideWindowsTakeTheFocus();

private:
    QWidget *open(const QString &window);
    Main &main() { return *m_fixture->main; }
    std::unique_ptr<MainFixture> m_fixture;
};

// QtTest calls this before each test function and, where there is data, before each row, so a
// window left open by one row can't disturb the next. The settings are written before started() so
// that the program comes up with them.
void TestAccessibility::init()
{
    m_fixture = std::make_unique<MainFixture>();
    m_fixture->files.writeSettings(MainFixture::kSettled);
    m_fixture->started();
}

// Names without a branch of their own, "Form7" among them, fall through to the last line and give
// the Quake 2 directory window. A mistyped name in a data row would therefore test that window
// instead of failing.
QWidget *TestAccessibility::open(const QString &window)
{
    if (window == "Main")
        return &main();
    if (window == "Form1") {
        m_fixture->windows().openPinger();
        return m_fixture->windows().pingerWindow();
    }
    if (window == "Form2") {
        m_fixture->windows().openSplash();
        return m_fixture->windows().splashWindow();
    }
    if (window == "Form3") {
        m_fixture->windows().openHelp();
        return m_fixture->windows().helpWindow();
    }
    if (window == "Form4")
        return m_fixture->windows().openConfigChooser(Game::Quake2);
    if (window == "serverInfo") {
        // The server info command needs a server to ask about, so a row is added and row 0
        // selected before the command is triggered.
        main().servers()->append({"arena", "10.0.0.5", "27960", "?", "q3"});
        main().ui.ListView1->selectRow(0);
        main().ui.mnuserverinfo->trigger();
        // Looked up by object name among the main window's descendants. The result is nullptr if
        // the command opened nothing, which escapeClosesSideWindows() checks before it goes on.
        return main().findChild<QWidget *>("serverInfo");
    }
    if (window == "findServers") {
        main().ui.mnufindservers->trigger();
        return main().findChild<QWidget *>("findServers");
    }
    if (window == "buddies") {
        main().ui.mnubuddies->trigger();
        return main().findChild<QWidget *>("buddies");
    }
    return m_fixture->windows().openDirectoryWindow(Game::Quake2);
}

void TestAccessibility::windowsHaveAWindowsRole_data()
{
    QTest::addColumn<QString>("window");
    // The window's name serves both as the row's label in the test output and as the value that
    // QFETCH reads.
    for (const char *window : {"Main", "Form1", "Form2", "Form3", "Form4", "Form7", "findServers", "buddies"})
        QTest::newRow(window) << window;
}

void TestAccessibility::windowsHaveAWindowsRole()
{
    QFETCH(QString, window);
    QWidget *shown = open(window);
    QVERIFY(shown);
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(shown);
    QVERIFY(face);
    const QList<QAccessible::Role> windowRoles{QAccessible::Window, QAccessible::Dialog};
    // Either role passes. On a failure the message carries the role as a number, since the enum
    // has no text of its own here.
    QVERIFY2(windowRoles.contains(face->role()), qPrintable(QStringLiteral("role %1").arg(int(face->role()))));
    QVERIFY(!face->text(QAccessible::Name).isEmpty());
    // Every control the keyboard reaches has a name.
    for (QWidget *control : shown->findChildren<QWidget *>()) {
        const bool input = qobject_cast<QLineEdit *>(control) || qobject_cast<QComboBox *>(control)
                           || qobject_cast<QAbstractItemView *>(control)
                           || qobject_cast<QAbstractButton *>(control);
        // Side windows can be descendants of the main window, so findChildren() on "Main" may
        // return their controls too. Comparing window() keeps the check to controls that sit in
        // the window under test.
        if (!input || control->focusPolicy() == Qt::NoFocus || control->window() != shown)
            continue;
        QAccessibleInterface *controlFace = QAccessible::queryAccessibleInterface(control);
        // The first control without a name ends the test, and its object name is the message, so
        // the control can be found from the output.
        QVERIFY2(!controlFace->text(QAccessible::Name).isEmpty(), qPrintable(control->objectName()));
    }
}

// A drop-down is Qt's own to a screen reader: its current entry and its
// entries, labelled by its caption ("game, quake2").
void TestAccessibility::dropDownsAreLabelled_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("caption");
    QTest::newRow("game selector") << "Main" << "Combo1" << "game";
    QTest::newRow("drive list of quake 2 path") << "Form7" << "Drive1" << "drive";
    QTest::newRow("drive list of a config chooser") << "Form4" << "Drive1" << "drive";
}

void TestAccessibility::dropDownsAreLabelled()
{
    QFETCH(QString, window);
    QFETCH(QString, box);
    QFETCH(QString, caption);
    auto *drop = open(window)->findChild<QComboBox *>(box);
    QVERIFY(drop);
    // Choosing the last entry makes the Value check below follow a choice made here, not just the
    // entry the box started with.
    drop->setCurrentIndex(drop->count() - 1);
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(drop);
    QCOMPARE(face->role(), QAccessible::ComboBox);
    QCOMPARE(face->text(QAccessible::Value), drop->currentText());
    // Each element is a pair of an interface and its relation, hence first().first for the label.
    // Exactly one is expected: a box tied to two captions fails just as one without a caption
    // does.
    const auto labels = face->relations(QAccessible::Label);
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels.first().first->text(QAccessible::Name), caption);
    // The entries, through the drop-down's list.
    QAccessibleInterface *list = face->child(0);
    QVERIFY(list);
    QCOMPARE(list->childCount(), drop->count());
    QCOMPARE(list->child(0)->text(QAccessible::Name), drop->itemText(0));
}

// A menu item with a check mark is a check box to a screen reader, at its
// place in its menu, checked or not; pressing it through the interface ticks
// it as a click does (that Orca speaks the change is the end-to-end run's
// to hear: Qt's offscreen platform tells no screen reader). The menu's other items, a
// submenu's among them, keep their places and roles.
void TestAccessibility::togglesReadAsToggles()
{
    QMenu *options = main().ui.mnuoptions1;
    QAccessibleInterface *menu = QAccessible::queryAccessibleInterface(options);
    QCOMPARE(menu->role(), QAccessible::PopupMenu);
    // One child for each action, separators included, is what lets index i mean the same entry on
    // both sides in the loop below.
    QCOMPARE(menu->childCount(), options->actions().size());
    int toggles = 0;
    for (int i = 0; i < menu->childCount(); ++i) {
        QAccessibleInterface *item = menu->child(i);
        auto *action = qobject_cast<QAction *>(item->object());
        QCOMPARE(action, options->actions().at(i));
        QCOMPARE(item->parent()->object(), options);
        // The way back from item to index must agree with the way down, or a client would announce
        // the wrong position.
        QCOMPARE(menu->indexOfChild(item), i);
        if (action->isSeparator()) {
            QCOMPARE(item->role(), QAccessible::Separator);
            continue;
        }
        // The '&' in an action's text only marks its shortcut letter, so an action "&save" has to
        // be named "save".
        QCOMPARE(item->text(QAccessible::Name), QString(action->text()).remove(u'&'));
        if (QMenu *submenu = action->menu()) {
            QCOMPARE(item->role(), QAccessible::MenuItem);
            // A submenu sits one level below its item: the item has the QMenu as its single child,
            // and that menu's parent leads back to the action, so a client can walk down and up
            // again.
            QCOMPARE(item->childCount(), 1);
            QCOMPARE(item->child(0)->object(), submenu);
            QCOMPARE(item->child(0)->parent()->object(), action);
            continue;
        }
        if (!action->isCheckable()) {
            QCOMPARE(item->role(), QAccessible::MenuItem);
            continue;
        }
        // Counted before the isEnabled() check, so a disabled toggle counts too and has its role
        // and state compared; only the press is skipped for it.
        ++toggles;
        QCOMPARE(item->role(), QAccessible::CheckBox);
        const bool before = action->isChecked();
        QVERIFY(item->state().checkable);
        QCOMPARE(bool(item->state().checked), before);
        if (!action->isEnabled())
            continue;
        // The press has to reach the QAction itself: a mark that was off must read true both from
        // isChecked() and from the interface. state() returns a copy, so it is fetched anew after
        // the press.
        item->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QCOMPARE(action->isChecked(), !before);
        QCOMPARE(bool(item->state().checked), !before);
        action->trigger(); // back as it was
    }
    // Guards against a loop that passes without testing a toggle: if the actions lost their
    // checkable flag, they would go through as plain menu items.
    QVERIFY(toggles >= 10);
    // A menu without toggles stays Qt's own.
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(main().ui.mnufile);
    // The action's index in the menu is also its child index, as checked for the options menu
    // above.
    QCOMPARE(list->child(int(main().ui.mnufile->actions().indexOf(main().ui.mnupingall)))->role(), QAccessible::MenuItem);
}

void TestAccessibility::escapeClosesSideWindows_data()
{
    QTest::addColumn<QString>("window");
    for (const char *window : {"Form1", "Form3", "Form4", "Form7", "serverInfo", "findServers", "buddies"})
        QTest::newRow(window) << window;
}

// The keyboard's close box: Escape closes every side window, wherever its focus is.
void TestAccessibility::escapeClosesSideWindows()
{
    QFETCH(QString, window);
    // Closing may delete the window. A QPointer then becomes null by itself, where a plain pointer
    // would dangle in the wait below.
    QPointer<QWidget> shown = open(window);
    QVERIFY(shown && shown->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(shown));
    // The key goes to the control that has the focus, as from a real keyboard, so a control that
    // swallows Escape makes the test fail. The window itself gets the key only if nothing is
    // focused.
    QWidget *focused = QApplication::focusWidget() ? QApplication::focusWidget() : shown.data();
    QTest::keyClick(focused, Qt::Key_Escape);
    // Deleted and hidden both count as closed. The null test has to come first, and the check is
    // repeated because a deletion can wait for the event loop.
    QTRY_VERIFY(!shown || !shown->isVisible());
    QVERIFY(main().isVisible()); // the main window stays, or comes back
}

void TestAccessibility::sideWindowsTakeTheFocus_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("advanced ping") << "Form1";
    QTest::newRow("help") << "Form3";
    QTest::newRow("buddies") << "buddies";
}

void TestAccessibility::sideWindowsTakeTheFocus()
{
    QFETCH(QString, window);
    QWidget *shown = open(window);
    QVERIFY(QTest::qWaitForWindowActive(shown));
    // Any control inside the window will do. The focus can arrive after the activation, so this is
    // polled, and focusWidget() may be null until then.
    QTRY_VERIFY(QApplication::focusWidget() && QApplication::focusWidget()->window() == shown);
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
