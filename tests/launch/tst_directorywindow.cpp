/*
 * Checks the two windows in which the folder of a game is picked, from their layout and hints to
 * what they store. init makes a temporary tree the current directory and gives the scripted
 * desktop three drives, and cleanup undoes this after every row. Opening a window hides the main
 * window; browsing changes openDirectory(), "set" puts that into the run state and the settings
 * file, and closing shows the main window again. The last test uses the real desktop's drive list
 * and needs main() to have made a private mount namespace first.
 */
#include "app/qtdesktop.h"
#include "base/inifile.h"
#include "base/twips.h"
#include "support/gamerows.h"
#include "support/mainfixture.h"
#include "support/privatenetwork.h"
#include "widgets/stayontop.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <QTreeWidget>
#include <QWhatsThis>

#include <algorithm>

#include <sched.h>
#include <sys/mount.h>

namespace {

// Filled once in main() before any test runs. A text here makes the drive list test leave out its
// mounts and print the reason.
QString g_noMounts; // why no mount namespace could be made, "" when one was

// Shows one place in the file system at another. Both paths must exist and be of the same kind,
// folder on folder or file on file. A bind mount ignores the type and data arguments, so they are
// null.
bool bindMount(const QString &from, const QString &onto)
{
    return ::mount(QFile::encodeName(from).constData(), QFile::encodeName(onto).constData(), nullptr, MS_BIND,
                   nullptr) == 0;
}

// Visits parents before their children, so the names come in the order the tree shows from top to
// bottom. The cast is needed because the iterator takes no const widget; nothing is changed
// through it.
QStringList shownDirectories(const QTreeWidget *list)
{
    QStringList names;
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(list)); *it; ++it)
        names.append((*it)->text(0));
    return names;
}

// Searches nested items too and returns the first match, or null when no item has that name.
QTreeWidgetItem *itemNamed(QTreeWidget *list, const QString &name)
{
    const QList<QTreeWidgetItem *> found = list->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

} // namespace

class TestDirectoryWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void windowsAsDesigned_data();
    void windowsAsDesigned();
    void hintNamesTheGamePrograms_data();
    void hintNamesTheGamePrograms();
    void opensAtTheCurrentDirectory();
    void doubleClickOpensADirectory();
    void setStoresAtOnceAndShowsTheMainWindow_data();
    void setStoresAtOnceAndShowsTheMainWindow();
    void cancelAndCloseBoxKeepTheOldDirectory_data();
    void cancelAndCloseBoxKeepTheOldDirectory();
    void driveChange_data();
    void driveChange();
    void firstOfTwoWindowsToCloseShowsTheMainWindow();
    void menuBringsAnOpenWindowForward();
    void opensTopMostWithAlwaysOnTop();
    void realDriveListStartsAtTheRoot();

private:
    std::unique_ptr<MainFixture> m_fixture;
    // One folder serves the whole run, unlike the fixture, so tests must not leave anything in it
    // that would change the listings. Creating the same folders again in init does no harm.
    QTemporaryDir m_games;
    QString m_savedCurrent;
};

void TestDirectoryWindow::init()
{
    QDir(m_games.path()).mkpath("quake2/baseq2");
    QDir(m_games.path()).mkpath("q3test");
    // Exists so that a listing which shows hidden folders is noticed.
    QDir(m_games.path()).mkpath(".hidden");
    m_savedCurrent = QDir::currentPath();
    // Has to come before a window opens, as a new window starts at the current directory.
    QDir::setCurrent(m_games.path());
    m_fixture = std::make_unique<MainFixture>();
    m_fixture->files.writeSettings(MainFixture::kSettled);
    // The tests pick drives by their place here: 0 is the root, 1 holds the temporary tree and 2
    // does not exist.
    m_fixture->desktop.driveList = {{"/", "/"}, {m_games.path(), "games"}, {"/no/such/drive", "gone"}};
    m_fixture->started();
}

// The windows go before the current directory is put back, and the next row starts without any of
// them open.
void TestDirectoryWindow::cleanup()
{
    m_fixture.reset();
    QDir::setCurrent(m_savedCurrent);
}

void TestDirectoryWindow::windowsAsDesigned_data()
{
    QTest::addColumn<Game>("which");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QSize>("size");
    // The two windows are not the same size: the q3test one is 15 twips wider and higher (2550
    // against 2535, 3885 against 3870), while the controls sit at the same places in both.
    QTest::newRow("quake 2") << Game::Quake2 << "Form7" << "quake 2 path" << twipsSize(2535, 3870);
    QTest::newRow("q3test") << Game::Q3Test << "Form8" << "q3test path" << twipsSize(2550, 3885);
}

void TestDirectoryWindow::windowsAsDesigned()
{
    QFETCH(Game, which);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QSize, size);
    Main &main = *m_fixture->main;
    DirectoryWindow *window = m_fixture->windows().openDirectoryWindow(which);
    QCOMPARE(window->objectName(), name);
    QCOMPARE(window->windowTitle(), caption);
    QCOMPARE(window->size(), size);
    // Equal limits mean that the window cannot be resized.
    QCOMPARE(window->minimumSize(), window->maximumSize());
    QCOMPARE(window->windowType(), Qt::Tool); // no taskbar entry
    QVERIFY(!window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QCOMPARE(window->Drive1->geometry(), twipsRect(120, 120, 2295, 330));
    QCOMPARE(window->Dir1->geometry(), twipsRect(120, 480, 2295, 2730));
    QCOMPARE(window->Command1->geometry(), twipsRect(120, 3360, 1335, 375));
    QCOMPARE(window->Command1->text(), QStringLiteral("set"));
    QCOMPARE(window->Command2->geometry(), twipsRect(1440, 3360, 975, 375));
    QCOMPARE(window->Command2->text(), QStringLiteral("cancel"));
    QVERIFY(window->isVisible());
    QVERIFY(!main.isVisible());
    QVERIFY(!isStayOnTop(window));
}

void TestDirectoryWindow::hintNamesTheGamePrograms_data()
{
    QTest::addColumn<Game>("which");
    QTest::addColumn<QString>("hint");
    // The hint has to name the programs in the order in which a connect tries them, with "or"
    // before the last.
    QTest::newRow("quake 2") << Game::Quake2
                             << "the folder that holds the game: quake2, yquake2, q2pro or quake2.exe";
    QTest::newRow("q3test") << Game::Q3Test
                            << "the folder that holds the game: quake3, ioquake3, ioquake3.x86_64, openarena, "
                               "openarena.x86_64 or quake3.exe";
}

// The mouse finds the hint on "set", the keyboard with Shift+F1 in the
// directory list, a screen reader in the description of both.
void TestDirectoryWindow::hintNamesTheGamePrograms()
{
    QFETCH(Game, which);
    QFETCH(QString, hint);
    DirectoryWindow *window = m_fixture->windows().openDirectoryWindow(which);
    const QPoint middle = window->Command1->rect().center();
    // Sends the help event directly, so neither the position of a real mouse pointer nor the hover
    // delay plays a part.
    QHelpEvent hover(QEvent::ToolTip, middle, window->Command1->mapToGlobal(middle));
    QApplication::sendEvent(window->Command1, &hover);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), hint);
    // Takes the tip away before the keyboard part, so that it is not still on the screen there.
    QToolTip::hideText();

    // Shift+F1 asks for the help of the widget that receives the key, so the list gets the focus
    // first.
    window->Dir1->setFocus();
    QTest::keyClick(window->Dir1, Qt::Key_F1, Qt::ShiftModifier);
    const auto whatsThisShown = [] {
        const QWidgetList windows = QApplication::topLevelWidgets();
        // Qt offers no public way to ask whether its help popup is open, so it is looked for by
        // its class name among the visible top-level widgets.
        return std::any_of(windows.cbegin(), windows.cend(), [](const QWidget *shown) {
            return shown->isVisible() && shown->inherits("QWhatsThat");
        });
    };
    QTRY_VERIFY(whatsThisShown());
    QWhatsThis::hideText();
    // The popup does not give its text away either, so the text is read from the list it was
    // opened for.
    QCOMPARE(window->Dir1->whatsThis(), hint);

    for (QWidget *control : {static_cast<QWidget *>(window->Dir1), static_cast<QWidget *>(window->Command1)})
        QCOMPARE(QAccessible::queryAccessibleInterface(control)->text(QAccessible::Description), hint);
}

void TestDirectoryWindow::opensAtTheCurrentDirectory()
{
    DirectoryWindow *window = m_fixture->windows().openDirectoryWindow(Game::Quake2);
    QCOMPARE(window->openDirectory(), m_games.path());
    QCOMPARE(window->Drive1->currentText(), QStringLiteral("games")); // the drive that holds it
    // Taken from the end, because the number of folders between the root and the temporary one
    // depends on where the system puts it. With /tmp/x the list is "/", "tmp", "x", "q3test",
    // "quake2".
    const QStringList shown = shownDirectories(window->Dir1);
    QCOMPARE(shown.first(), QStringLiteral("/"));
    // Hidden folders stay hidden, as in the desktop's own file dialogs.
    QCOMPARE(shown.mid(shown.size() - 3), (QStringList{QDir(m_games.path()).dirName(), "q3test", "quake2"}));
    QCOMPARE(window->Dir1->currentItem()->text(0), QDir(m_games.path()).dirName());
}

void TestDirectoryWindow::doubleClickOpensADirectory()
{
    DirectoryWindow *window = m_fixture->windows().openDirectoryWindow(Game::Quake2);
    QTreeWidgetItem *quake2 = itemNamed(window->Dir1, "quake2");
    window->Dir1->setCurrentItem(quake2);
    QCOMPARE(window->openDirectory(), m_games.path()); // highlighted is not open
    // Emits the signal itself, because whether one click or two activate an item depends on the
    // desktop's style.
    emit window->Dir1->itemActivated(quake2, 0);
    QCOMPARE(window->openDirectory(), m_games.filePath("quake2"));
    QCOMPARE(shownDirectories(window->Dir1).last(), QStringLiteral("baseq2"));
    // The root item is looked up now rather than kept from before, so the test does not rely on
    // items outliving a change of directory.
    emit window->Dir1->itemActivated(itemNamed(window->Dir1, "/"), 0);
    QCOMPARE(window->openDirectory(), QStringLiteral("/"));
}

void TestDirectoryWindow::setStoresAtOnceAndShowsTheMainWindow_data()
{
    addGameRows();
}

// Memory and file are both checked right after the click, while the program still runs: the choice
// must not wait for the shut-down to be saved.
void TestDirectoryWindow::setStoresAtOnceAndShowsTheMainWindow()
{
    QFETCH(Game, game);
    Main &main = *m_fixture->main;
    DirectoryWindow *window = m_fixture->windows().openDirectoryWindow(game);
    window->showDirectory(m_games.filePath("quake2"));
    window->Command1->click();
    const QString chosen = m_games.filePath("quake2");
    QCOMPARE(directoryOf(m_fixture->run().state, game), chosen);
    // Section and key come from the game's profile, so the same check fits both rows.
    const IniKey &key = gameProfile(game).directoryKey;
    QCOMPARE(readSetting(m_fixture->files.paths().settingsFile, key.section, key.key), chosen);
    QVERIFY(!window->isVisible());
    QVERIFY(main.isVisible());
}

void TestDirectoryWindow::cancelAndCloseBoxKeepTheOldDirectory_data()
{
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("cancel") << false;
    QTest::newRow("close box") << true;
}

void TestDirectoryWindow::cancelAndCloseBoxKeepTheOldDirectory()
{
    QFETCH(bool, closeBox);
    Main &main = *m_fixture->main;
    // Opens the window through the menu; directoryWindow() then returns the one that is open.
    main.ui.mnuq2dir->trigger();
    DirectoryWindow *window = m_fixture->windows().directoryWindow(Game::Quake2);
    QVERIFY(window);
    QCOMPARE(m_fixture->run().state.quake2Dir, QStringLiteral("/games/quake2"));
    // Moves to another folder first. Without that, storing the pick by mistake could go unnoticed.
    window->showDirectory(m_games.filePath("q3test"));
    if (closeBox)
        window->close();
    else
        window->Command2->click();
    QCOMPARE(m_fixture->run().state.quake2Dir, QStringLiteral("/games/quake2"));
    // The file is compared byte for byte, so even storing the old values in another form would
    // fail.
    QCOMPARE(m_fixture->files.settings(), QByteArray(MainFixture::kSettled));
    QVERIFY(main.isVisible());
}

void TestDirectoryWindow::driveChange_data()
{
    QTest::addColumn<Game>("which");
    QTest::addColumn<int>("drive");
    QTest::addColumn<QString>("error"); // "" for none
    QTest::newRow("readable drive") << Game::Quake2 << 1 << "";
    QTest::newRow("missing drive, quake 2") << Game::Quake2 << 2 << "error: could not locate drive";
    // The two messages differ by the exclamation mark, and each window has to show its own.
    QTest::newRow("missing drive, q3test") << Game::Q3Test << 2 << "error: could not locate drive!";
}

void TestDirectoryWindow::driveChange()
{
    QFETCH(Game, which);
    QFETCH(int, drive);
    QFETCH(QString, error);
    DirectoryWindow *window = m_fixture->windows().openDirectoryWindow(which);
    window->showDirectory(m_games.filePath("quake2/baseq2"));
    // A combo box reports only a change of index, and the window opened with drive 1 shown. Going
    // to drive 0 first makes the later pick of drive 1 a real change. It also moves the window
    // away, so baseq2 is shown once more.
    window->Drive1->setCurrentIndex(0);
    window->showDirectory(m_games.filePath("quake2/baseq2"));
    window->Drive1->setCurrentIndex(drive);
    if (error.isEmpty()) {
        // A readable drive opens at its own root path, not at the folder that was shown before.
        QCOMPARE(window->openDirectory(), m_games.path());
        QVERIFY(m_fixture->desktop.shown.isEmpty());
        return;
    }
    QCOMPARE(m_fixture->desktop.shownTexts(), QStringList{error});
    const ScriptedDesktop::Shown &box = m_fixture->desktop.shown.first();
    QCOMPARE(box.title, QStringLiteral("error"));
    QCOMPARE(box.icon, BoxIcon::Error);
    QCOMPARE(box.buttons, BoxButtons::Ok);
    QCOMPARE(box.owner.data(), window);
    // The drive list shows the pick; "set" stores the directory shown before.
    QCOMPARE(window->Drive1->currentIndex(), drive);
    QCOMPARE(window->openDirectory(), m_games.filePath("quake2/baseq2"));
    window->Command1->click();
    QCOMPARE(which == Game::Quake2 ? m_fixture->run().state.quake2Dir : m_fixture->run().state.q3testDir,
             m_games.filePath("quake2/baseq2"));
}

// The main window does not wait for the last folder window: closing either one shows it, and the
// other stays open beside it.
void TestDirectoryWindow::firstOfTwoWindowsToCloseShowsTheMainWindow()
{
    Main &main = *m_fixture->main;
    DirectoryWindow *quake2 = m_fixture->windows().openDirectoryWindow(Game::Quake2);
    DirectoryWindow *q3test = m_fixture->windows().openDirectoryWindow(Game::Q3Test);
    QVERIFY(!main.isVisible());
    q3test->Command2->click();
    QVERIFY(main.isVisible());
    QVERIFY(quake2->isVisible());
}

void TestDirectoryWindow::menuBringsAnOpenWindowForward()
{
    Main &main = *m_fixture->main;
    main.ui.mnuq2dir->trigger();
    DirectoryWindow *first = m_fixture->windows().directoryWindow(Game::Quake2);
    // Moves away from the start directory, so a window that was built anew or reset would be
    // noticed by its directory as well as by its address.
    first->showDirectory(m_games.filePath("q3test"));
    main.ui.mnuq2dir->trigger();
    QCOMPARE(m_fixture->windows().directoryWindow(Game::Quake2), first);
    QCOMPARE(first->openDirectory(), m_games.filePath("q3test"));
    // The q3test window too, from its own item, as the start-up opens it.
    main.ui.mnusetq3->trigger();
    DirectoryWindow *q3test = m_fixture->windows().directoryWindow(Game::Q3Test);
    QVERIFY(q3test && q3test->isVisible());
    QCOMPARE(q3test->windowTitle(), QStringLiteral("q3test path"));
    main.ui.mnusetq3->trigger();
    QCOMPARE(m_fixture->windows().directoryWindow(Game::Q3Test), q3test);
}

void TestDirectoryWindow::opensTopMostWithAlwaysOnTop()
{
    Main &main = *m_fixture->main;
    main.ui.mnualwaysontop->trigger();
    DirectoryWindow *window = m_fixture->windows().openDirectoryWindow(Game::Quake2);
    QVERIFY(isStayOnTop(window));
    // The setting is switched off between two openings, which shows that each opening follows the
    // setting of that moment.
    window->close();
    main.ui.mnualwaysontop->trigger();
    QVERIFY(!isStayOnTop(m_fixture->windows().openDirectoryWindow(Game::Quake2)));
}

// The real desktop's drives: the root first, then each mounted folder once.
// A single file mounted over another, as `ip netns exec` mounts resolv.conf
// and containers mount their hosts files, is no drive.
void TestDirectoryWindow::realDriveListStartsAtTheRoot()
{
    QTemporaryDir mounts;
    const QString folder = mounts.filePath("folder"), file = mounts.filePath("file");
    QDir().mkdir(folder);
    writeFile(file, "x");
    writeFile(mounts.filePath("over"), "y");
    // The && stops at the first failure: without a namespace of the test's own, nothing is mounted
    // at all.
    const bool mounted = g_noMounts.isEmpty() && bindMount(m_games.path(), folder)
                         && bindMount(mounts.filePath("over"), file);
    // Declared after the temporary folder, so it runs before that is deleted. Otherwise the
    // deletion would go through the mounted folder into m_games. Unmounting a place where nothing
    // was mounted just fails, and the result is ignored.
    const auto unmount = qScopeGuard([&] {
        for (const QString &place : {file, folder})
            ::umount2(QFile::encodeName(place).constData(), MNT_DETACH);
    });
    // Warns instead of skipping, because the checks of the root, of /proc and /sys and of
    // duplicates hold without the mounts too.
    if (!mounted)
        qWarning("%s", qPrintable("not checked here: the drives of a folder and a file the test mounts ("
                                  + (g_noMounts.isEmpty() ? QStringLiteral("the mounts failed") : g_noMounts) + u')'));
    const QList<Drive> drives = QtDesktop().drives();
    QVERIFY(!drives.isEmpty());
    QCOMPARE(drives.first().rootPath, QStringLiteral("/"));
    QStringList roots;
    for (const Drive &drive : drives) {
        QVERIFY2(QFileInfo(drive.rootPath).isDir(), qPrintable(drive.rootPath));
        // The kernel's own file systems are mounted folders as well, but no place for a game, so
        // they must be filtered out.
        QVERIFY2(!drive.rootPath.startsWith("/proc") && !drive.rootPath.startsWith("/sys"),
                 qPrintable(drive.rootPath));
        roots.append(drive.rootPath);
    }
    if (mounted) {
        QVERIFY(roots.contains(folder));
        QVERIFY(!roots.contains(file));
    }
    roots.removeDuplicates();
    // Removing duplicates must not shorten the list; a folder named twice would make the two sizes
    // differ.
    QCOMPARE(roots.size(), drives.size());
}

// The order counts. Linux gives a new namespace to the thread that enters it, so this happens
// before QApplication can start other threads.
int main(int argc, char *argv[])
{
    // Mounts of the test's own, seen by nobody else and gone when it ends.
    g_noMounts = enterNamespaces(CLONE_NEWNS);
    // Mounts may be shared with the namespace this one was copied from. Marking the whole tree
    // private keeps the test's mounts from spreading there; if that fails, the reason is kept and
    // nothing is mounted.
    if (g_noMounts.isEmpty() && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        g_noMounts = QStringLiteral("making the mounts private failed");
    // Runs without a display unless the caller chose a platform. QApplication reads the variable
    // when it is built, so it must be set before.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    TestDirectoryWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_directorywindow.moc"
