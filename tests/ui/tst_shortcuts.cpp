// The main window's shortcuts seen from each side window: "ping all"
// (Ctrl+A), "re-ping" (Ctrl+P) and "server info" (Ctrl+I) act only while the
// main window is active, and in a side window Ctrl+A selects all of its
// focused table or field; "help!" (F1) and "find servers" (Ctrl+F) work from
// every window.

#include "ping/pingerwindow.h"
#include "run/serverlistmodel.h"
#include "support/mainfixture.h"
#include "ui/helpwindow.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>

#include <functional>

namespace {

using Opener = std::function<QWidget *(Main &main, SideWindows &windows)>;

// How many times each main-window command ran.
struct Commands {
    // The spies count from construction on. fromASideWindow therefore builds this after its window
    // is open: several openers trigger help, server info or find servers themselves, and those
    // runs would be counted too.
    explicit Commands(Main &main)
        : pingAll(main.ui.mnupingall, &QAction::triggered), rePing(main.ui.mnureping, &QAction::triggered),
          serverInfo(main.ui.mnuserverinfo, &QAction::triggered), help(main.ui.mnuhelpy0, &QAction::triggered),
          findServers(main.ui.mnufindservers, &QAction::triggered)
    {
    }
    QSignalSpy pingAll, rePing, serverInfo, help, findServers;
};

// Whether the control holds all its content selected, where it has a selection.
bool selectsAll(QWidget *control)
{
    // An empty field passes, as both texts are empty, so a field proves something only when it
    // holds text.
    if (auto *field = qobject_cast<QLineEdit *>(control))
        return field->selectedText() == field->text();
    // Sizes are compared, not texts: selectedText() separates paragraphs with U+2029 where
    // toPlainText() has a newline, so "a\nb" gives three characters on both sides but unequal
    // strings.
    if (auto *text = qobject_cast<QPlainTextEdit *>(control))
        return text->textCursor().selectedText().size() == text->toPlainText().size();
    if (auto *view = qobject_cast<QAbstractItemView *>(control)) {
        if (view->selectionMode() == QAbstractItemView::SingleSelection)
            return true; // one row at most: nothing to select all of
        // selectedRows() counts a row only when its whole width is selected; an empty table passes
        // with 0 == 0.
        return view->selectionModel()->selectedRows().size() == view->model()->rowCount();
    }
    // Controls of other kinds pass unchecked; for them only the command counts say anything.
    return true;
}

} // namespace

// Lets an Opener be a column of test data, which Qt passes through its meta-type system. The macro
// specialises a Qt template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Opener)

class TestShortcuts : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void fromTheMainWindowEveryShortcutActs();
    void fromASideWindow_data();
    void fromASideWindow();

private:
    std::unique_ptr<MainFixture> m_fixture;
};

// Runs before each test function and each data row, so windows, focus and selection start afresh.
// The settings are written before started() so that the program comes up with them.
void TestShortcuts::init()
{
    m_fixture = std::make_unique<MainFixture>();
    m_fixture->files.writeSettings(MainFixture::kSettled);
    m_fixture->started();
    m_fixture->main->servers()->append({{"arena", "10.0.0.5", "27960", "?", "q3"}});
    m_fixture->main->ui.ListView1->selectRow(0);
}

void TestShortcuts::fromTheMainWindowEveryShortcutActs()
{
    Main &main = *m_fixture->main;
    main.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    Commands ran(main);
    for (const QKeyCombination key : {Qt::CTRL | Qt::Key_A, Qt::CTRL | Qt::Key_P, Qt::CTRL | Qt::Key_I}) {
        // A command run by the previous key may have opened a window that took the activation, and
        // without it the next shortcut would not act.
        main.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &main);
        main.ui.ListView1->setFocus();
        QTest::keyClick(main.ui.ListView1, key.key(), key.keyboardModifiers());
    }
    QCOMPARE(ran.pingAll.size(), 1);
    QCOMPARE(ran.rePing.size(), 1);
    QCOMPARE(ran.serverInfo.size(), 1);
}

// The rows hold functions rather than windows because Qt Test calls this once, before init() makes
// the fixture that each row runs on. Each lambda is wrapped in Opener so that its type is that of
// the column.
void TestShortcuts::fromASideWindow_data()
{
    QTest::addColumn<Opener>("open");
    QTest::newRow("advanced ping") << Opener([](Main &main, SideWindows &windows) -> QWidget * {
        main.ui.mnupinger->trigger();
        return windows.pingerWindow();
    });
    QTest::newRow("help") << Opener([](Main &main, SideWindows &windows) -> QWidget * {
        main.ui.mnuhelpy0->trigger();
        return windows.helpWindow();
    });
    QTest::newRow("server info") << Opener([](Main &main, SideWindows &) -> QWidget * {
        main.ui.mnuserverinfo->trigger();
        return main.findChild<QWidget *>("serverInfo");
    });
    QTest::newRow("find servers, in its table") << Opener([](Main &main, SideWindows &) -> QWidget * {
        main.ui.mnufindservers->trigger();
        auto *find = main.findChild<QWidget *>("findServers");
        // Asked for while the window may not be active yet: Qt remembers the control and gives it
        // the focus on activation, which fromASideWindow waits for.
        find->findChild<QTableView *>("servers")->setFocus();
        return find;
    });
    QTest::newRow("find servers, in its filter") << Opener([](Main &main, SideWindows &) -> QWidget * {
        main.ui.mnufindservers->trigger();
        auto *find = main.findChild<QWidget *>("findServers");
        auto *filter = find->findChild<QLineEdit *>("filter");
        // Gives Ctrl+A something to select; with an empty filter selectsAll() would hold whatever
        // the key did.
        filter->setText(QStringLiteral("arena"));
        filter->setFocus();
        return find;
    });
    QTest::newRow("quake 2 directory") << Opener([](Main &, SideWindows &windows) -> QWidget * {
        return windows.openDirectoryWindow(Game::Quake2);
    });
    QTest::newRow("config chooser") << Opener([](Main &, SideWindows &windows) -> QWidget * {
        return windows.openConfigChooser(Game::Quake2);
    });
}

void TestShortcuts::fromASideWindow()
{
    QFETCH(Opener, open);
    Main &main = *m_fixture->main;
    QWidget *side = open(main, m_fixture->windows());
    QVERIFY(side);
    side->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(side));
    // Focus can settle after activation. Keys sent earlier could go to a control of another
    // window, or to a null widget.
    QTRY_VERIFY(QApplication::focusWidget() && side->isAncestorOf(QApplication::focusWidget()));
    QWidget *focus = QApplication::focusWidget();
    Commands ran(main);
    for (const QKeyCombination key : {Qt::CTRL | Qt::Key_A, Qt::CTRL | Qt::Key_P, Qt::CTRL | Qt::Key_I})
        QTest::keyClick(focus, key.key(), key.keyboardModifiers());
    QCOMPARE(ran.pingAll.size(), 0);
    QCOMPARE(ran.rePing.size(), 0);
    QCOMPARE(ran.serverInfo.size(), 0);
    // Checked after all three keys, so the selection must also outlast Ctrl+P and Ctrl+I. On
    // failure the class name tells which control it was.
    QVERIFY2(selectsAll(focus), focus->metaObject()->className());
    // Help and find servers come from any window.
    QTest::keyClick(focus, Qt::Key_F);
    QTest::keyClick(focus, Qt::Key_F, Qt::ControlModifier);
    // One run even in the find servers rows: the trigger that opened the window came before the
    // spies.
    QCOMPARE(ran.findServers.size(), 1);
    QVERIFY(main.findChild<QWidget *>("findServers")->isVisible());
    // Find servers may have taken the activation, so the side window gets it back and its focused
    // control is looked up anew before F1.
    side->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(side));
    QTRY_VERIFY(QApplication::focusWidget() && side->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    QCOMPARE(ran.help.size(), 1);
    QVERIFY(m_fixture->windows().helpWindow() && m_fixture->windows().helpWindow()->isVisible());
    QVERIFY(m_fixture->desktop.shown.isEmpty());
}

QTEST_MAIN(TestShortcuts)
#include "tst_shortcuts.moc"
