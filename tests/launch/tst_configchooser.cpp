/*
 * Drives the config choosers of Quake 2 and q3test through the main window's menu and through
 * their own widgets. Each test runs with a temporary directory of sample files as the current one,
 * entered before the main window starts and left after it is gone. The chosen name is kept in
 * run().state, apart from the menu's tick mark, and several tests set a name first to show which
 * actions change the one and leave the other.
 */
#include "base/twips.h"
#include "run/serverlistmodel.h"
#include "support/mainfixture.h"
#include "widgets/stayontop.h"

#include <QTableView>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

class TestConfigChooser : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void choosersAsDesigned_data();
    void choosersAsDesigned();
    void tickingOpensTheChooser();
    void untickingOnlyClearsTheMark();
    void listsOnlyConfigFiles();
    void chooseKeepsTheBareName_data();
    void chooseKeepsTheBareName();
    void doubleClickChoosesOnlyInTheQuake2Chooser();
    void connectUsesTheNameWhateverTheMark();
    void opensTopMostWithAlwaysOnTop();

private:
    // Usable only between init() and cleanup(), which make and destroy the fixture.
    Main &main() { return *m_fixture->main; }
    std::unique_ptr<MainFixture> m_fixture;
    // Lasts as long as the test object, so all the tests share the directory, and init() writes
    // its files anew each time.
    QTemporaryDir m_configs;
    QString m_savedCurrent;
};

void TestConfigChooser::init()
{
    QDir(m_configs.path()).mkpath("baseq2");
    // One file for each case of the filter: a plain name, an upper-case ending, another type, a
    // hidden file, and one outside baseq2.
    for (const char *name : {"baseq2/mine.cfg", "baseq2/Upper.CFG", "baseq2/notes.txt", "baseq2/.hidden.cfg", "root.cfg"})
        writeFile(m_configs.filePath(name), "bind x quit\r\n");
    m_savedCurrent = QDir::currentPath();
    // The choosers open on the current directory, where root.cfg is the only config. The tests
    // that read the list before any showDirectory() depend on this.
    QDir::setCurrent(m_configs.path());
    m_fixture = std::make_unique<MainFixture>();
    m_fixture->files.writeSettings(MainFixture::kSettled);
    m_fixture->started();
}

void TestConfigChooser::cleanup()
{
    // The window goes while its directory is still current. Going back afterwards lets the next
    // init() save the right directory, and m_configs is not removed while the process is in it.
    m_fixture.reset();
    QDir::setCurrent(m_savedCurrent);
}

// Measures are in twips, 1440 to the inch: at 96 dots an inch 15 make a pixel, so 4095 by 2940 is
// 273 by 196. The two windows differ slightly in height and in where the button sits.
void TestConfigChooser::choosersAsDesigned_data()
{
    QTest::addColumn<Game>("which");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("buttonTop");
    QTest::newRow("quake 2") << Game::Quake2 << "Form4" << "configuration to use (must be in baseq2)"
                             << twipsSize(4095, 2940) << 2600;
    QTest::newRow("q3test") << Game::Q3Test << "Form5" << "configuration select (must be in demoq3)"
                            << twipsSize(4095, 2925) << 2595;
}

void TestConfigChooser::choosersAsDesigned()
{
    QFETCH(Game, which);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QSize, size);
    QFETCH(int, buttonTop);
    ConfigChooser *chooser = m_fixture->windows().openConfigChooser(which);
    QCOMPARE(chooser->objectName(), name);
    QCOMPARE(chooser->windowTitle(), caption);
    QCOMPARE(chooser->size(), size);
    QCOMPARE(chooser->Drive1->geometry(), twipsRect(120, 120, 1935, 330));
    QCOMPARE(chooser->Dir1->geometry(), twipsRect(120, 480, 1935, 2400));
    QCOMPARE(chooser->File1->geometry(), twipsRect(2040, 120, 1935, 2400));
    QCOMPARE(chooser->Command1->geometry(), twipsRect(2160, buttonTop, 1695, 255));
    QCOMPARE(chooser->Command1->text(), QStringLiteral("choose"));
    QVERIFY(!chooser->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(main().isVisible()); // the choosers leave the main window up
    // Place, cursor and the disabled menu entry are checked for the q3test chooser alone.
    if (which == Game::Q3Test) {
        QCOMPARE(chooser->pos(), QPoint(twips(3375), twips(4695)));
        QCOMPARE(chooser->File1->cursor().shape(), Qt::UpArrowCursor);
        QVERIFY(!main().ui.mnuconfig3->isEnabled());
    }
}

void TestConfigChooser::tickingOpensTheChooser()
{
    // A name from before, to show that neither the tick nor the close box touches it.
    m_fixture->run().state.quake2Config = QStringLiteral("kept.cfg");
    main().ui.mnuconfigselect->trigger();
    QVERIFY(main().ui.mnuconfigselect->isChecked()); // at once, before anything is chosen
    // Asks for the chooser that the menu opened; openConfigChooser() would open one itself and
    // prove nothing about the menu.
    ConfigChooser *chooser = m_fixture->windows().configChooser(Game::Quake2);
    QVERIFY(chooser);
    chooser->close(); // the close box
    QVERIFY(main().ui.mnuconfigselect->isChecked());
    QCOMPARE(m_fixture->run().state.quake2Config, QStringLiteral("kept.cfg"));
}

void TestConfigChooser::untickingOnlyClearsTheMark()
{
    main().ui.mnuconfigselect->trigger();
    ConfigChooser *chooser = m_fixture->windows().configChooser(Game::Quake2);
    // Set once the chooser is open, so that only the unticking below could change it.
    m_fixture->run().state.quake2Config = QStringLiteral("kept.cfg");
    main().ui.mnuconfigselect->trigger();
    QVERIFY(!main().ui.mnuconfigselect->isChecked());
    QCOMPARE(m_fixture->run().state.quake2Config, QStringLiteral("kept.cfg"));
    QCOMPARE(m_fixture->windows().configChooser(Game::Quake2), chooser); // still open
    // Ticking again brings the open chooser forward.
    main().ui.mnuconfigselect->trigger();
    // The same pointer as before: the open window is used again, not replaced by a second one.
    QCOMPARE(m_fixture->windows().configChooser(Game::Quake2), chooser);
}

void TestConfigChooser::listsOnlyConfigFiles()
{
    ConfigChooser *chooser = m_fixture->windows().openConfigChooser(Game::Quake2);
    // Reads the rows anew at each call, so it serves both before and after the change of
    // directory.
    const auto files = [chooser] {
        QStringList names;
        for (int i = 0; i < chooser->File1->count(); ++i)
            names.append(chooser->File1->item(i)->text());
        return names;
    };
    QCOMPARE(files(), QStringList{"root.cfg"}); // the process's current directory
    chooser->showDirectory(m_configs.filePath("baseq2"));
    // The ending matches in either case, and notes.txt and the hidden file stay out. The order
    // ignores case too: by character code "Upper.CFG" would come before "mine.cfg".
    QCOMPARE(files(), (QStringList{"mine.cfg", "Upper.CFG"}));
}

void TestConfigChooser::chooseKeepsTheBareName_data()
{
    QTest::addColumn<int>("selected"); // -1: none
    QTest::addColumn<QString>("config");
    QTest::newRow("a file") << 0 << "mine.cfg";
    QTest::newRow("no file selected") << -1 << "";
}

void TestConfigChooser::chooseKeepsTheBareName()
{
    QFETCH(int, selected);
    QFETCH(QString, config);
    // With this name in place, the row without a selection shows that choosing nothing clears the
    // name and does not keep the old one.
    m_fixture->run().state.quake2Config = QStringLiteral("old.cfg");
    ConfigChooser *chooser = m_fixture->windows().openConfigChooser(Game::Quake2);
    chooser->showDirectory(m_configs.filePath("baseq2"));
    // Row 0 is mine.cfg, the first in the sorted list.
    if (selected >= 0)
        chooser->File1->setCurrentRow(selected);
    chooser->Command1->click();
    // The name alone, without the baseq2 directory it was picked from.
    QCOMPARE(m_fixture->run().state.quake2Config, config);
    QVERIFY(!chooser->isVisible());
    QVERIFY(!main().ui.mnuconfigselect->isChecked()); // choose leaves the mark alone
    // The settings file is still byte for byte what init() wrote: the choice is not saved there.
    QCOMPARE(m_fixture->files.settings(), QByteArray(MainFixture::kSettled));
}

void TestConfigChooser::doubleClickChoosesOnlyInTheQuake2Chooser()
{
    for (Game which : {Game::Quake2, Game::Q3Test}) {
        ConfigChooser *chooser = m_fixture->windows().openConfigChooser(which);
        QListWidgetItem *file = chooser->File1->item(0);
        chooser->File1->setCurrentItem(file);
        // Emitted directly, because whether one click or two activate an item depends on the
        // platform's style.
        emit chooser->File1->itemActivated(file);
        const bool quake2 = which == Game::Quake2;
        // The first pass takes root.cfg and closes the chooser; in the second the name stays empty
        // and the window stays open.
        QCOMPARE(quake2 ? m_fixture->run().state.quake2Config : m_fixture->run().state.q3testConfig,
                 quake2 ? QStringLiteral("root.cfg") : QString());
        QCOMPARE(chooser->isVisible(), !quake2);
    }
}

void TestConfigChooser::connectUsesTheNameWhateverTheMark()
{
    // A game directory with a program and a baseq2, for connect to start from.
    QTemporaryDir game;
    QDir(game.path()).mkpath("baseq2");
    writeProgram(game.filePath("quake2"));
    m_fixture->run().state.quake2Dir = game.path();
    m_fixture->run().state.quake2Config = QStringLiteral("mine.cfg");
    QVERIFY(!main().ui.mnuconfigselect->isChecked());
    main().servers()->append({"s", "10.0.0.5", "27910", "?", "q2"});
    main().ui.ListView1->selectRow(0);
    main().ui.mnuconnect->trigger();
    QCOMPARE(m_fixture->desktop.started.size(), 1);
    // Skips the first five arguments, so the config must be the sixth and seventh, with nothing
    // after them.
    QCOMPARE(m_fixture->desktop.started.first().arguments.mid(5), (QStringList{"+exec", "mine.cfg"}));
}

void TestConfigChooser::opensTopMostWithAlwaysOnTop()
{
    main().ui.mnualwaysontop->trigger();
    QVERIFY(isStayOnTop(m_fixture->windows().openConfigChooser(Game::Quake2)));
    main().ui.mnualwaysontop->trigger();
    // A chooser takes the setting as it opens: this one stays on top after the setting is turned
    // off, while the one opened next does not.
    QVERIFY(isStayOnTop(m_fixture->windows().configChooser(Game::Quake2)));
    QVERIFY(!isStayOnTop(m_fixture->windows().openConfigChooser(Game::Q3Test)));
}

QTEST_MAIN(TestConfigChooser)
#include "tst_configchooser.moc"
