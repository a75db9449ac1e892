/*
 * Drives the program's start-up from prepared settings files and scripted dialog answers, then
 * compares what came of it: ticked options, loaded state, window title, boxes shown and windows
 * left open. A test that uses MainFixture writes the files before it calls started(), because
 * start-up reads them and asks its questions inside that call. Slots ending in _data supply rows,
 * and the slot of the same name runs once per row. One test puts the real QtDesktop in place of
 * the scripted one, and another composes the program twice over the same files to follow values
 * from one run to the next.
 */
#include "app/optionkeys.h"
#include "app/qtdesktop.h"
#include "app/startup.h"
#include "support/mainfixture.h"
#include "ui/splashwindow.h"
#include "widgets/controlcolours.h"
#include "widgets/stayontop.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {

// The box texts are compared letter for letter with shownTexts(), in the order the boxes appeared,
// so a change of wording in the program has to be made here too.
const QString kWelcome = QStringLiteral(
    "hello and welcome to vexto, please input your player name in the following dialog.");
const QString kPrompt = QStringLiteral("what would you like your player name to be?");
const QString kBothDirectories = QStringLiteral(
    "your quake2 and q3test directories are not set, the following windows will help you do so.");
const QString kQuake2Directory = QStringLiteral(
    "your quake 2 directory is not set, the following window will assist you in setting it.");
const QString kQ3testDirectory = QStringLiteral(
    "your q3test directory is not set, the following window will assist you in setting it.");

// Object names of the menu actions, looked up with findChild. Their order decides the order of the
// list checkedOptions() returns, so the expected lists follow it and not the order of keys in a
// settings file. A name must match an action in the window: findChild gives null for an unknown
// one, and checkedOptions() calls isChecked() on the result without a test.
const QStringList kOptionNames{"mnusplash",    "mnulistlines",    "mnuhighserve",   "mnupingadd",
                               "mnuclearconfirm", "mnuautoload",  "mnualwaysontop", "mnuclosecon",
                               "mnuminiconnect", "mnuautosave",   "mnuconfigselect", "mnuconfig3"};

QStringList checkedOptions(const Main &main)
{
    QStringList checked;
    for (const QString &name : kOptionNames) {
        if (main.findChild<QAction *>(name)->isChecked())
            checked.append(name);
    }
    return checked;
}

// Lays the state out as one list so that a row compares it in a single step. The places must agree
// with the state column of the rows, and a field put in the middle shifts those after it. The load
// count is text, which lets a row expect "many" as well as "5".
QStringList stateFields(const AppState &state)
{
    return {state.quake2Dir,     state.q3testDir, state.playerName,  state.timesLoaded,
            state.gamesLaunched, state.lastListPath, state.quake2Config, state.q3testConfig};
}

// A window counts as open when its accessor returns a pointer, whether or not it is visible. The
// names come out in the fixed order Form2, Form7, Form8, which the windows column relies on.
QStringList openSideWindows(SideWindows &windows)
{
    QStringList open;
    if (windows.splashWindow())
        open.append("Form2");
    if (windows.directoryWindow(Game::Quake2))
        open.append("Form7");
    if (windows.directoryWindow(Game::Q3Test))
        open.append("Form8");
    return open;
}

} // namespace

// Qt Test calls the private slots in the order they are declared. The tests share no members: what
// a test needs it builds as local objects, so no test depends on what an earlier one left behind.
class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    void eachOptionKeyTicksItsOwnOption_data();
    void eachOptionKeyTicksItsOwnOption();
    void settingsFilesGiveTheirState_data();
    void settingsFilesGiveTheirState();
    void fillsTheGameSelector();
    void appliesListViewOptions_data();
    void appliesListViewOptions();
    void storedColours_data();
    void storedColours();
    void boxesStandOutOfTheTopMostBand_data();
    void boxesStandOutOfTheTopMostBand();
    void splashStaysUntilDirectoriesAreAsked();
    void changePlayerNameHasOneBlankBeforeTheDash();
    void theRealNameBoxTellsCancelFromAnEmptyName();
    void firstRunIsRememberedAtTheNextStart();
};

// A null settings or configNames value means that the file is not written at all. An empty answers
// list means that the name prompt, if it comes, is cancelled.
void TestStartup::settingsFilesGiveTheirState_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QByteArray>("configNames");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QStringList>("checked");
    QTest::addColumn<QStringList>("state"); // q2, q3, name, times, quaketime, last, q2 config, q3 config
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QStringList>("windows");

    // Rows append to these settings. The appended text opens with its own section header, so its
    // keys land in the right section whatever section kSettled ends with.
    const QByteArray settled = MainFixture::kSettled;
    const QByteArray configNames = "[settings]\r\nq2 config name=my.cfg\r\nq3 config name=q3.cfg\r\n";

    // With nothing stored the count starts at 1, auto-save is on by default and the scripted
    // answer becomes the player name. Both directories are missing, which gives one shared box and
    // not two single ones, followed by both directory windows.
    QTest::newRow("no file at all: greeted and asked for both directories")
        << QByteArray() << QByteArray() << QStringList{"newbie"} << QStringList{"mnuautosave"}
        << QStringList{"", "", "newbie", "1", "", "", "", ""} << "| vexto 0.99  - newbie"
        << QStringList{kWelcome, kPrompt, kBothDirectories} << QStringList{"Form7", "Form8"};
    QTest::newRow("settled: nothing asked")
        << settled + "[settings]\r\nquaketime=7\r\nlast=/lists/mine.vxt\r\n" << QByteArray() << QStringList()
        << QStringList{"mnuautosave"}
        << QStringList{"/games/quake2", "/games/q3test", "player", "2", "7", "/lists/mine.vxt", "", ""}
        << "| vexto 0.99  - player" << QStringList() << QStringList();
    // The empty name brings the greeting, not the count: times=4 shows an earlier run, yet the
    // player is greeted again. Cancelling leaves the name empty and start-up goes on, so the count
    // still rises from 4 to 5.
    QTest::newRow("empty name, numeric count, prompt cancelled")
        << QByteArray("[settings]\r\nname=\r\ntimes=4\r\n[dir]\r\nq2=/q2\r\nq3=/q3\r\n") << QByteArray()
        << QStringList() << QStringList{"mnuautosave"}
        << QStringList{"/q2", "/q3", "", "5", "", "", "", ""} << "| vexto 0.99  - "
        << QStringList{kWelcome, kPrompt} << QStringList();
    // A count that is no number ends the rest of start-up. The options are already applied by
    // then, hence mnupingadd, but the stored list path is not read, the title is not rebuilt, and
    // neither the empty name nor the unset directories lead to a question. The count keeps its
    // text "many".
    QTest::newRow("count not a number: stops at the count")
        << QByteArray("[settings]\r\nname=\r\ntimes=many\r\nforetext=255\r\nlast=/l.vxt\r\n"
                      "[options]\r\nping when added=yes\r\n")
        << QByteArray() << QStringList() << QStringList{"mnupingadd", "mnuautosave"}
        << QStringList{"", "", "", "many", "", "", "", ""} << "| vexto v0.99" << QStringList()
        << QStringList();
    // The splash option is not among these keys, because it opens a window and would change the
    // last column; it has its own row. With both config flags on, the names from the second file
    // reach the state.
    QTest::newRow("every option yes")
        << settled + "[settings]\r\nlist lines=yes\r\nhighlight server=yes\r\nquake2 config=yes\r\n"
                     "quake3 config=yes\r\n[options]\r\nping when added=yes\r\nclear confirmation=yes\r\n"
                     "auto load list=yes\r\nstay on top=yes\r\nclose on connect=yes\r\n"
                     "minimize on connect=yes\r\nauto save list=yes\r\n"
        << configNames << QStringList()
        << QStringList{"mnulistlines", "mnuhighserve", "mnupingadd", "mnuclearconfirm",
                       "mnuautoload", "mnualwaysontop", "mnuclosecon", "mnuminiconnect",
                       "mnuautosave", "mnuconfigselect", "mnuconfig3"}
        << QStringList{"/games/quake2", "/games/q3test", "player", "2", "", "", "my.cfg", "q3.cfg"}
        << "| vexto 0.99  - player" << QStringList() << QStringList();
    // The comparison is exact: "Yes" and "YES" are not "yes", so these options stay off. Auto-save
    // is tested the other way round, against "no", so "No" does not switch it off.
    QTest::newRow("flags with capitals count as off, No leaves auto-save on")
        << settled + "[settings]\r\nlist lines=Yes\r\n[options]\r\nping when added=YES\r\nauto save list=No\r\n"
        << QByteArray() << QStringList() << QStringList{"mnuautosave"}
        << QStringList{"/games/quake2", "/games/q3test", "player", "2", "", "", "", ""}
        << "| vexto 0.99  - player" << QStringList() << QStringList();
    QTest::newRow("auto save list no turns auto-save off")
        << settled + "[options]\r\nauto save list=no\r\n" << QByteArray() << QStringList()
        << QStringList() << QStringList{"/games/quake2", "/games/q3test", "player", "2", "", "", "", ""}
        << "| vexto 0.99  - player" << QStringList() << QStringList();
    // The config names file exists here, but one flag says no and the other is missing. Both names
    // stay empty in the state, so a name there means that its flag was on.
    QTest::newRow("config names not read while their flags are off")
        << settled + "[settings]\r\nquake2 config=no\r\n" << configNames << QStringList() << QStringList{"mnuautosave"}
        << QStringList{"/games/quake2", "/games/q3test", "player", "2", "", "", "", ""}
        << "| vexto 0.99  - player" << QStringList() << QStringList();
    // A stored name keeps the greeting away even at times=0. With a single directory missing, the
    // box has the text for that game and only its window opens.
    QTest::newRow("only the quake 2 directory unset")
        << QByteArray("[settings]\r\nname=p\r\ntimes=0\r\n[dir]\r\nq3=/q3\r\n") << QByteArray()
        << QStringList() << QStringList{"mnuautosave"}
        << QStringList{"", "/q3", "p", "1", "", "", "", ""} << "| vexto 0.99  - p"
        << QStringList{kQuake2Directory} << QStringList{"Form7"};
    QTest::newRow("only the q3test directory unset")
        << QByteArray("[settings]\r\nname=p\r\ntimes=0\r\n[dir]\r\nq2=/q2\r\n") << QByteArray()
        << QStringList() << QStringList{"mnuautosave"}
        << QStringList{"/q2", "", "p", "1", "", "", "", ""} << "| vexto 0.99  - p"
        << QStringList{kQ3testDirectory} << QStringList{"Form8"};
    // With the name and both directories known nothing closes the splash, so it is still open when
    // started() returns and the main window stays hidden behind it.
    QTest::newRow("splash")
        << settled + "[options]\r\nsplash=yes\r\n" << QByteArray() << QStringList()
        << QStringList{"mnusplash", "mnuautosave"}
        << QStringList{"/games/quake2", "/games/q3test", "player", "2", "", "", "", ""}
        << "| vexto 0.99  - player" << QStringList() << QStringList{"Form2"};
}

// Files and answers are put in place before started(), which runs the whole start-up. The checks
// then go from the options and the state to the boxes and windows.
void TestStartup::settingsFilesGiveTheirState()
{
    QFETCH(QByteArray, settings);
    QFETCH(QByteArray, configNames);
    QFETCH(QStringList, answers);
    QFETCH(QStringList, checked);
    QFETCH(QStringList, state);
    QFETCH(QString, title);
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, windows);

    MainFixture fixture;
    // isNull() and not isEmpty(): an empty but non-null array would still write a file, while the
    // first row needs the file to be absent.
    if (!settings.isNull())
        fixture.files.writeSettings(settings);
    if (!configNames.isNull())
        fixture.files.writeConfigNames(configNames);
    fixture.desktop.inputAnswers = answers;
    Main &main = fixture.started();

    QCOMPARE(checkedOptions(main), checked);
    QCOMPARE(stateFields(fixture.run().state), state);
    QCOMPARE(main.windowTitle(), title);
    QCOMPARE(fixture.desktop.shownTexts(), boxes);
    // The same rules hold for whatever boxes a row brings: the title depends on the kind, there is
    // no icon, the one button is OK and the main window is the owner. as_const keeps the range
    // loop from detaching the shared list.
    for (const ScriptedDesktop::Shown &box : std::as_const(fixture.desktop.shown)) {
        QCOMPARE(box.title, box.kind == ScriptedDesktop::Shown::Input ? "insert player name" : "vexto");
        QCOMPARE(box.icon, BoxIcon::None);
        QCOMPARE(box.buttons, BoxButtons::Ok);
        QCOMPARE(box.owner.data(), &main);
    }
    QCOMPARE(openSideWindows(fixture.windows()), windows);
    // The main window shows once no side window keeps it hidden.
    QCOMPARE(main.isVisible(), windows.isEmpty());
    // The start-up writes nothing.
    QCOMPARE(fixture.files.settings(), settings);
}

// No file is written and no answer queued, so start-up passes through the greeting with the prompt
// cancelled. The selector has to be filled on that path too, with quake2 first and selected.
void TestStartup::fillsTheGameSelector()
{
    MainFixture fixture;
    Main &main = fixture.started();
    QCOMPARE(main.ui.Combo1->count(), 2);
    QCOMPARE(main.ui.Combo1->itemText(0), QStringLiteral("quake2"));
    QCOMPARE(main.ui.Combo1->itemText(1), QStringLiteral("q3test"));
    QCOMPARE(main.ui.Combo1->currentIndex(), 0);
}

// The two options work in opposite directions. "list lines" switches the grid on, while "highlight
// server" switches full row selection off, which is on by default.
void TestStartup::appliesListViewOptions_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<bool>("grid");
    QTest::addColumn<bool>("fullRow");
    QTest::newRow("defaults") << QByteArray() << false << true;
    QTest::newRow("list lines") << QByteArray("[settings]\r\nlist lines=yes\r\n") << true << true;
    QTest::newRow("highlight server") << QByteArray("[settings]\r\nhighlight server=yes\r\n") << false << false;
}

void TestStartup::appliesListViewOptions()
{
    QFETCH(QByteArray, settings);
    QFETCH(bool, grid);
    QFETCH(bool, fullRow);
    MainFixture fixture;
    fixture.files.writeSettings(settings);
    Main &main = fixture.started();
    QCOMPARE(main.gridLines(), grid);
    QCOMPARE(main.fullRowSelect(), fullRow);
}

// The rows show the order in which start-up reads: foretext, backtext, forelist, backlist, then
// the last list path. That is why the last column tells whether reading got to the end.
void TestStartup::storedColours_data()
{
    QTest::addColumn<QByteArray>("colours");
    QTest::addColumn<QList<int>>("expected"); // entry fore, entry back, list fore, list back
    QTest::addColumn<QString>("last");
    const int text = kWindowText;
    const int back = kWindowBackground;
    QTest::newRow("none stored: the controls' own") << QByteArray() << QList<int>{text, back, text, back}
                                                   << "/l.vxt";
    // A stored -2147483643 is expected back as kWindowBackground, so a system colour is kept as
    // that number and not turned into a fixed colour.
    QTest::newRow("all four") << QByteArray("foretext=255\r\nbacktext=65280\r\nforelist=16711680\r\n"
                                            "backlist=-2147483643\r\n")
                              << QList<int>{255, 65280, 16711680, back} << "/l.vxt";
    // Empty and 0 differ: the empty foretext leaves the control's own colour alone, while
    // backlist=0 is a real colour and is applied.
    QTest::newRow("empty key keeps the control's own")
        << QByteArray("foretext=\r\nbacklist=0\r\n") << QList<int>{text, back, text, 0} << "/l.vxt";
    // The two colours before "blue" are applied and stay. Nothing after it is read, so the list
    // keeps its own colours although backlist=0 is valid, and the last list path remains empty.
    QTest::newRow("not a number stops there")
        << QByteArray("foretext=255\r\nbacktext=0\r\nforelist=blue\r\nbacklist=0\r\n")
        << QList<int>{255, 0, text, back} << "";
}

void TestStartup::storedColours()
{
    QFETCH(QByteArray, colours);
    QFETCH(QList<int>, expected);
    QFETCH(QString, last);
    MainFixture fixture;
    // The path is stored in every row, so an empty one in the state can come only from reading
    // that stopped early. The header for the colours is added only when there are colours to put
    // under it.
    fixture.files.writeSettings(MainFixture::kSettled + QByteArray("[settings]\r\nlast=/l.vxt\r\n")
                                + (colours.isEmpty() ? QByteArray() : "[settings]\r\n" + colours));
    Main &main = fixture.started();
    for (QWidget *control : main.entryControls()) {
        QCOMPARE(foreColour(control), expected[0]);
        QCOMPARE(backColour(control), expected[1]);
    }
    QCOMPARE(foreColour(main.ui.ListView1), expected[2]);
    QCOMPARE(backColour(main.ui.ListView1), expected[3]);
    QCOMPARE(fixture.run().state.lastListPath, last);
    // foreColour() gives back the stored number; this looks at the palette the control paints
    // with. It fixes the byte order as well: 255 is full red, so red sits in the lowest byte.
    if (expected[0] == 255)
        QCOMPARE(main.ui.Text2->palette().color(QPalette::Text), QColor(255, 0, 0));
}

void TestStartup::boxesStandOutOfTheTopMostBand_data()
{
    QTest::addColumn<bool>("stayOnTop");
    QTest::newRow("stay on top") << true;
    QTest::newRow("normal band") << false;
}

// A box whose owner is in the top-most band could end up behind it, so the owner has to leave the
// band while a box is up and return afterwards. The scripted desktop notes the owner's band at the
// moment each box is shown; checking after started() alone would miss it. The missing name and
// quake 2 directory bring three boxes to check.
void TestStartup::boxesStandOutOfTheTopMostBand()
{
    QFETCH(bool, stayOnTop);
    MainFixture fixture;
    fixture.files.writeSettings(QByteArray("[settings]\r\ntimes=0\r\n[dir]\r\nq3=/q3\r\n[options]\r\nstay on top=")
                                + (stayOnTop ? "yes" : "no") + "\r\n");
    fixture.desktop.inputAnswers = {"p"};
    Main &main = fixture.started();
    QCOMPARE(fixture.desktop.shownTexts(), (QStringList{kWelcome, kPrompt, kQuake2Directory}));
    for (const ScriptedDesktop::Shown &box : std::as_const(fixture.desktop.shown))
        QVERIFY2(!box.ownerTopMost, qPrintable(box.text));
    // Once the boxes are gone the window is back in the band its option asks for. In the "no" row
    // it must not have been lifted into the top-most band by the way back.
    QCOMPARE(isStayOnTop(&main), stayOnTop);
    // The directory window decides its own band when it opens.
    QCOMPARE(isStayOnTop(fixture.windows().directoryWindow(Game::Quake2)), stayOnTop);
}

// The stored name avoids the greeting, and with no directory stored both directory windows open
// after the splash.
void TestStartup::splashStaysUntilDirectoriesAreAsked()
{
    MainFixture fixture;
    fixture.files.writeSettings("[settings]\r\nname=p\r\ntimes=1\r\n[options]\r\nsplash=yes\r\n");
    Main &main = fixture.started();
    // The directory step closed the splash without showing the main window.
    QVERIFY(!fixture.windows().splashWindow());
    QVERIFY(!main.isVisible());
    QVERIFY(fixture.windows().directoryWindow(Game::Quake2)->isVisible());
    // Closing one of the two is enough to bring up the main window; the other stays open beside
    // it.
    fixture.windows().directoryWindow(Game::Quake2)->close();
    QVERIFY(main.isVisible()); // the first directory window to close shows the main window
    QVERIFY(fixture.windows().directoryWindow(Game::Q3Test)->isVisible());
}

// The title built at start-up has two blanks before the dash, the one built after a rename has
// one: "0.99  - player" turns into "0.99 - renamed". Both forms are checked exactly, so the two
// places cannot share one format without breaking a test.
void TestStartup::changePlayerNameHasOneBlankBeforeTheDash()
{
    MainFixture fixture;
    fixture.files.writeSettings(QByteArray(MainFixture::kSettled) + "[options]\r\nstay on top=yes\r\n");
    Main &main = fixture.started();
    // The answer can be queued after started() because settled settings ask nothing at start-up.
    // The rename prompt takes it, which leaves the list empty again.
    fixture.desktop.inputAnswers = {"renamed"};
    main.ui.mnuchangename->trigger();
    QCOMPARE(fixture.run().state.playerName, QStringLiteral("renamed"));
    QCOMPARE(main.windowTitle(), QStringLiteral("| vexto 0.99 - renamed"));
    QCOMPARE(fixture.desktop.shown.last().text, kPrompt);
    QCOMPARE(fixture.desktop.shown.last().title, QStringLiteral("insert player name"));
    // The prompt offers the name in use before the change, not the new one and not an empty field.
    QCOMPARE(fixture.desktop.shown.last().defaultText, QStringLiteral("player"));
    QVERIFY(!fixture.desktop.shown.last().ownerTopMost);
    QVERIFY(isStayOnTop(&main));

    // The single answer was used up by the first rename, and the scripted desktop treats an empty
    // list as a cancelled prompt.
    main.ui.mnuchangename->trigger(); // cancelled: nothing changes
    QCOMPARE(fixture.run().state.playerName, QStringLiteral("renamed"));
    QCOMPARE(main.windowTitle(), QStringLiteral("| vexto 0.99 - renamed"));
    fixture.desktop.inputAnswers = {""}; // an empty name given is taken
    main.ui.mnuchangename->trigger();
    QCOMPARE(fixture.run().state.playerName, QString());
    QCOMPARE(main.windowTitle(), QStringLiteral("| vexto 0.99 - "));
}

// Escape gives nothing; OK on an emptied field gives "".
void TestStartup::theRealNameBoxTellsCancelFromAnEmptyName()
{
    QtDesktop desktop;
    // askText() blocks in the dialog's own event loop, so the key press has to be queued before
    // the call. The zero timer fires inside that loop, and QTRY_VERIFY waits until the box is the
    // active modal widget. The arguments are captured by value because answerWith() has returned
    // by the time the timer runs.
    const auto answerWith = [](int key, bool emptied) {
        QTimer::singleShot(0, [key, emptied] {
            QTRY_VERIFY(qobject_cast<QInputDialog *>(QApplication::activeModalWidget()));
            auto *box = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
            // The field starts with "player", so without clearing it Return would give back that
            // name and not an empty one.
            if (emptied)
                box->setTextValue(QString());
            QTest::keyClick(box->findChild<QLineEdit *>(), Qt::Key(key));
        });
    };
    answerWith(Qt::Key_Escape, false);
    QCOMPARE(desktop.askText(nullptr, {"what would you like your player name to be?", "insert player name", "player"}),
             std::nullopt);
    // An empty QString inside the optional is an answer, unlike nullopt above. The rename test
    // depends on this difference: it takes "" as a new name but ignores a cancelled prompt.
    answerWith(Qt::Key_Return, true);
    QCOMPARE(desktop.askText(nullptr, {"what would you like your player name to be?", "insert player name", "player"}),
             std::optional<QString>(QString()));
}

void TestStartup::firstRunIsRememberedAtTheNextStart()
{
    // These files outlive both programs and are the link between them. The inner block destroys
    // the first program before the second is composed, so what the second knows it has read from
    // disk.
    TestSettings files;
    QTemporaryDir games;
    {
        ScriptedDesktop desktop;
        ScriptedProbe probe;
        desktop.inputAnswers = {"newcomer"};
        // Declared after desktop and probe, so it is destroyed before them. The main reference
        // below is valid only as long as this pointer holds the program.
        const std::unique_ptr<Shell> program = composeProgram(desktop, probe, files.paths());
        Main &main = program->window;
        program->start();
        QCOMPARE(desktop.shownTexts(), (QStringList{kWelcome, kPrompt, kBothDirectories}));
        // Answers both directory windows as a user would, by choosing a folder and clicking the
        // button. Both games get the same folder, which is enough to count as set.
        for (const GameProfile &game : gameProfiles()) {
            DirectoryWindow *window = program->windows->directoryWindow(game.game);
            window->showDirectory(games.path());
            window->Command1->click();
        }
        QVERIFY(main.isVisible());
        // trigger() toggles from the defaults: the first two options go from off to on, auto-save
        // from on to off. The exit then stores them along with the name, the directories and the
        // count.
        main.ui.mnupingadd->trigger();
        main.ui.mnulistlines->trigger();
        main.ui.mnuautosave->trigger();
        main.ui.mnuexit->trigger();
    }
    ScriptedDesktop desktop;
    ScriptedProbe probe;
    const std::unique_ptr<Shell> program = composeProgram(desktop, probe, files.paths());
    Main &main = program->window;
    program->start();
    QCOMPARE(desktop.shownTexts(), QStringList());
    QCOMPARE(main.windowTitle(), QStringLiteral("| vexto 0.99  - newcomer"));
    QCOMPARE(program->run.state.quake2Dir, games.path());
    QCOMPARE(program->run.state.q3testDir, games.path());
    QCOMPARE(program->run.state.timesLoaded, QStringLiteral("2"));
    // The list follows kOptionNames, so mnulistlines comes first although it was triggered second.
    // mnuautosave is absent, which shows that its "no" was stored and overrides the default.
    QCOMPARE(checkedOptions(main), (QStringList{"mnulistlines", "mnupingadd"}));
    QVERIFY(main.gridLines());
}

// Rows come from the table itself, so a key added to optionKeys() is tested without a change here.
// The index is passed because the entry is looked up again in the test.
void TestStartup::eachOptionKeyTicksItsOwnOption_data()
{
    QTest::addColumn<int>("index"); // in optionKeys()
    for (int i = 0; i < optionKeys().size(); ++i)
        QTest::newRow(qPrintable(optionKeys().at(i).key->key)) << i;
}

// A key of the options table ticks its own option and no other, and the exit
// writes it back from that option: "no" where it is unticked.
void TestStartup::eachOptionKeyTicksItsOwnOption()
{
    QFETCH(int, index);
    const OptionKey &tested = optionKeys().at(index);
    // Auto-save is the one option that is on without a stored value, so it is tested with "no".
    // The others are tested with "yes", since a value equal to the default would prove nothing.
    const bool onByDefault = tested.key == &Keys::autoSaveList;
    const QByteArray stored = onByDefault ? "no" : "yes";
    MainFixture fixture;
    // The auto-save line is written in every row. When auto-save itself is under test the key
    // appears twice, and both lines say "no" so that they cannot contradict each other.
    fixture.files.writeSettings(QByteArray(MainFixture::kSettled) + "[" + tested.key->section.toUtf8() + "]\r\n"
                                + tested.key->key.toUtf8() + "=" + stored + "\r\n[options]\r\nauto save list="
                                + (onByDefault ? "no" : "yes") + "\r\n");
    fixture.files.writeConfigNames("[settings]\r\nq2 config name=a.cfg\r\nq3 config name=b.cfg\r\n");
    Main &main = fixture.started();
    for (const OptionKey &other : optionKeys()) {
        // With "list lines" under test, its own option and auto-save are expected on and the rest
        // off. With auto-save under test, every option is expected off.
        const bool expected = other.key == tested.key ? !onByDefault : other.key == &Keys::autoSaveList && !onByDefault;
        // The option field is a pointer to a member of the ui, so each table entry names its
        // action directly and not through an object name.
        QVERIFY2((main.ui.*other.option)->isChecked() == expected, qPrintable(other.key->key));
    }
    main.ui.mnuautosave->setChecked(false); // no save dialog at the exit
    if (!onByDefault)
        (main.ui.*tested.option)->setChecked(true);
    // Closing the window stores the options, so the file may be read back only after this line.
    main.close();
    QCOMPARE(readSetting(fixture.files.paths().settingsFile, tested.key->section, tested.key->key),
             QString::fromLatin1(onByDefault ? "no" : "yes"));
}

// The windows under test need a QApplication, which this macro creates. The moc include must
// follow because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
