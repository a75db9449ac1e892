/*
 * Drives the main window's connect action and checks what reaches the disk, the desktop and the
 * run state. Before each data row init builds a new folder tree with game programs and a started
 * fixture. connectTo then adds a server, selects it and triggers the menu item. The tests set the
 * run state beforehand and afterwards read the config file, the starts and boxes that the scripted
 * desktop recorded, and the counter that begins at 41. One test swaps the scripted desktop for a
 * real one and lets a shell script play the game.
 */
#include "app/qtdesktop.h"
#include "net/networkprobe.h"
#include "run/serverlistmodel.h"
#include "support/mainfixture.h"
#include "widgets/stayontop.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <unistd.h>

namespace {

const ServerEntry kQuake2Server{"home", "10.0.0.5", "27910", "?", "q2"};
const ServerEntry kQ3testServer{"arena", "10.0.0.6", "27960", "?", "q3"};
// Each refusal and failure shows this one text, so the tests tell the causes apart by the box's
// detail.
const QString kTrap = QStringLiteral("an error occurred, please retry!");

} // namespace

class TestConnect : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void writesTheConfigFile_data();
    void writesTheConfigFile();
    void secondConnectReplacesTheFile();
    void quake2Arguments_data();
    void quake2Arguments();
    void findsTheGameProgram_data();
    void findsTheGameProgram();
    void q3testLeavesTheQuake2ConfigAlone();
    void gamesGetANameAsTyped();
    void q3testGetsThePlayerName_data();
    void q3testGetsThePlayerName();
    void failures_data();
    void failures();
    void refusesWhatWouldRunOtherCommands_data();
    void refusesWhatWouldRunOtherCommands();
    void q3testChecksOnlyWhatItGets();
    void counter_data();
    void counter();
    void minimizeAndCloseOnConnect_data();
    void minimizeAndCloseOnConnect();
    void noServerSelected_data();
    void noServerSelected();
    void everyWayToConnectIsTheSame();
    void doubleClickOnTheEmptyListAreaConnects();
    void realGameGetsItsArgumentsWhole();
    void oldConfigThatCannotBeDeletedStops();
    void configThatIsNoRegularFileStops();

private:
    Main &main() { return *m_fixture->main; }
    // The blank in the folder name is deliberate: it shows whether the path survives as a single
    // argument.
    QString quake2Dir() const { return m_games->filePath("quake 2"); }
    // The tests for q3 use this path too, to prove that the Quake 2 file stays untouched.
    QString config() const { return quake2Dir() + "/baseq2/vexto.cfg"; }
    void connectTo(const ServerEntry &entry);
    // Declared before the fixture, so that on destruction the fixture goes first and the folders
    // it was pointed at go after it.
    std::unique_ptr<QTemporaryDir> m_games;
    std::unique_ptr<MainFixture> m_fixture;
};

// Qt Test calls this before every test and every data row, so no row sees the files or the counter
// of another.
void TestConnect::init()
{
    m_games = std::make_unique<QTemporaryDir>();
    QDir(m_games->path()).mkpath("quake 2/baseq2");
    QDir(m_games->path()).mkpath("q3test");
    // Both games get the program name that is tried first; tests of the search or of a missing
    // program have to remove it.
    writeProgram(quake2Dir() + "/quake2");
    writeProgram(m_games->filePath("q3test/quake3"));
    m_fixture = std::make_unique<MainFixture>();
    // The settings must be in place before started(). The tests build on them: the name fragger
    // turns up in expected configs and arguments, and 41 is the count that one launch raises to
    // 42.
    m_fixture->files.writeSettings(QByteArray("[settings]\r\nname=fragger\r\ntimes=1\r\nquaketime=41\r\n[dir]\r\nq2=")
                                   + quake2Dir().toUtf8() + "\r\nq3=" + m_games->filePath("q3test").toUtf8() + "\r\n");
    m_fixture->started();
}

// Goes through the model, the selection and the menu item as a user would. The checks follow
// directly after the call, so connecting has to be finished when trigger() returns.
void TestConnect::connectTo(const ServerEntry &entry)
{
    main().servers()->append(entry);
    // The appended entry is the last row, so a second call in one test connects to the second
    // server and not to the first again.
    main().ui.ListView1->selectRow(main().servers()->rowCount() - 1);
    main().ui.mnuconnect->trigger();
}

// The rows pin the exact bytes: lines end in CR LF, the name line is missing only for the exact
// text "new user", and quotes appear only around a name with a blank. "New User" differs in case,
// so it is sent, and quoted.
void TestConnect::writesTheConfigFile_data()
{
    QTest::addColumn<QString>("player");
    QTest::addColumn<QByteArray>("config");
    QTest::newRow("new user sends no name") << "new user" << QByteArray("connect 10.0.0.5:27910\r\n");
    QTest::newRow("a name") << "fragger" << QByteArray("connect 10.0.0.5:27910\r\nset name fragger\r\n");
    // An empty name still gets its line, and the blank after "set name" stays in front of the line
    // end.
    QTest::newRow("an empty name") << "" << QByteArray("connect 10.0.0.5:27910\r\nset name \r\n");
    QTest::newRow("New User is a name") << "New User" << QByteArray("connect 10.0.0.5:27910\r\nset name \"New User\"\r\n");
    QTest::newRow("a name with a blank is quoted") << "frag ger" << QByteArray("connect 10.0.0.5:27910\r\nset name \"frag ger\"\r\n");
    // A plus is accepted here because the name goes into the config file inside quotes; on the q3
    // command line "p +quit" is refused.
    QTest::newRow("plus and a blank") << "c+ l" << QByteArray("connect 10.0.0.5:27910\r\nset name \"c+ l\"\r\n");
}

void TestConnect::writesTheConfigFile()
{
    QFETCH(QString, player);
    QFETCH(QByteArray, config);
    m_fixture->run().state.playerName = player;
    connectTo(kQuake2Server);
    // The fetched variable config hides the method of the same name, hence this->.
    QCOMPARE(readFile(this->config()), config);
    QVERIFY(m_fixture->desktop.shown.isEmpty());
}

// The first address is seven characters longer than the second. If the file were overwritten
// without being emptied, the end of the old text would remain and the comparison would fail.
void TestConnect::secondConnectReplacesTheFile()
{
    connectTo({"long", "192.168.100.200", "27999", "?", "q2"});
    connectTo(kQuake2Server);
    QCOMPARE(readFile(config()), QByteArray("connect 10.0.0.5:27910\r\nset name fragger\r\n"));
    QCOMPARE(m_fixture->desktop.started.size(), 2);
}

// An extra config becomes a second +exec behind vexto.cfg, so the game runs it after the connect
// file; without one nothing is appended, not even an empty argument.
void TestConnect::quake2Arguments_data()
{
    QTest::addColumn<QString>("extraConfig");
    QTest::addColumn<QStringList>("tail");
    QTest::newRow("no extra config") << "" << QStringList();
    QTest::newRow("an extra config") << "mine.cfg" << QStringList{"+exec", "mine.cfg"};
}

void TestConnect::quake2Arguments()
{
    QFETCH(QString, extraConfig);
    QFETCH(QStringList, tail);
    m_fixture->run().state.quake2Config = extraConfig;
    connectTo(kQuake2Server);
    // The size is checked first because first() may not be called on an empty list; a failed
    // QCOMPARE leaves the method.
    QCOMPARE(m_fixture->desktop.started.size(), 1);
    const ScriptedDesktop::Started &game = m_fixture->desktop.started.first();
    QCOMPARE(game.program, quake2Dir() + "/quake2");
    // The directory with its blank stays one argument.
    QCOMPARE(game.arguments, (QStringList{"+set", "basedir", quake2Dir(), "+exec", "vexto.cfg"} + tail));
}

void TestConnect::findsTheGameProgram_data()
{
    // The files in the game's directory: a bare name is an executable file,
    // "name-" a file that is not executable, "name/" a directory and
    // "name@" a link to an executable file elsewhere.
    QTest::addColumn<QString>("game");
    // Files are listed in an order other than the search order, so a search that took the first
    // file created would fail.
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("started");
    // The first row holds all four names, and each following row drops the winner of the row
    // before. That fixes the order quake2, yquake2, q2pro, quake2.exe.
    QTest::newRow("quake2 first") << "q2" << QStringList{"quake2.exe", "q2pro", "yquake2", "quake2"} << "quake2";
    QTest::newRow("then yquake2") << "q2" << QStringList{"quake2.exe", "q2pro", "yquake2"} << "yquake2";
    QTest::newRow("then q2pro") << "q2" << QStringList{"quake2.exe", "q2pro"} << "q2pro";
    QTest::newRow("the windows program last") << "q2" << QStringList{"quake2.exe"} << "quake2.exe";
    QTest::newRow("not executable: passed over") << "q2" << QStringList{"quake2-", "yquake2-", "q2pro"} << "q2pro";
    QTest::newRow("a directory: passed over") << "q2" << QStringList{"quake2/", "yquake2"} << "yquake2";
    // The link wins over quake2.exe although its target lies outside the game's folder, and the
    // program is started under the link's own name.
    QTest::newRow("a link to the program") << "q2" << QStringList{"yquake2@", "quake2.exe"} << "yquake2";
    QTest::newRow("quake3 first") << "q3" << QStringList{"quake3.exe", "openarena", "ioquake3", "quake3"} << "quake3";
    QTest::newRow("then ioquake3") << "q3" << QStringList{"openarena", "ioquake3.x86_64", "ioquake3"} << "ioquake3";
    QTest::newRow("then ioquake3.x86_64") << "q3" << QStringList{"openarena", "ioquake3.x86_64"} << "ioquake3.x86_64";
    QTest::newRow("then openarena") << "q3" << QStringList{"quake3.exe", "openarena.x86_64", "openarena"} << "openarena";
    QTest::newRow("then openarena.x86_64") << "q3" << QStringList{"quake3.exe", "openarena.x86_64"} << "openarena.x86_64";
    QTest::newRow("quake3.exe last") << "q3" << QStringList{"quake3.exe"} << "quake3.exe";
    // Three kinds at once: quake3 lacks the execute permission and ioquake3 is a directory, so the
    // search goes on to openarena, which is a link and counts.
    QTest::newRow("not executable or a directory: passed over")
        << "q3" << QStringList{"quake3-", "ioquake3/", "openarena@"} << "openarena";
}

void TestConnect::findsTheGameProgram()
{
    QFETCH(QString, game);
    QFETCH(QStringList, files);
    QFETCH(QString, started);
    const QString directory = game == "q2" ? quake2Dir() : m_games->filePath("q3test");
    // init put the preferred program here. Left in place it would win the rows that expect another
    // name, and it would block creating a link or directory called quake2.
    QFile::remove(directory + (game == "q2" ? "/quake2" : "/quake3"));
    // The target of the "@" links lies beside the game folders, so the search cannot come upon it
    // directly.
    writeProgram(m_games->filePath("elsewhere"));
    for (const QString &file : files) {
        // Reads the marker from the last character, so a name in the table must not be empty.
        // "yquake2@" gives the kind '@' and the path ending in "yquake2"; "quake2.exe" has no
        // marker and keeps its full name.
        const QChar kind = file.back();
        const bool marked = kind == u'/' || kind == u'@' || kind == u'-';
        const QString path = directory + u'/' + (marked ? file.chopped(1) : file);
        if (kind == u'/')
            QVERIFY(QDir().mkpath(path));
        else if (kind == u'@')
            QVERIFY(QFile::link(m_games->filePath("elsewhere"), path));
        else if (kind == u'-')
            writeFile(path, "#!/bin/sh\n");
        else
            writeProgram(path);
    }
    // Address and port are the same for both games; only the last field decides which folder is
    // searched.
    connectTo({"s", "10.0.0.5", "27910", "?", game});
    QVERIFY(m_fixture->desktop.shown.isEmpty());
    QCOMPARE(m_fixture->desktop.started.size(), 1);
    QCOMPARE(m_fixture->desktop.started.first().program, directory + u'/' + started);
}

void TestConnect::q3testLeavesTheQuake2ConfigAlone()
{
    // An address no server here uses, so any rewriting of the file would show.
    writeFile(config(), "connect 1.1.1.1:27910\r\n");
    connectTo(kQ3testServer);
    QCOMPARE(readFile(config()), QByteArray("connect 1.1.1.1:27910\r\n"));
    QCOMPARE(m_fixture->desktop.started.size(), 1);
    QCOMPARE(m_fixture->desktop.started.first().program, m_games->filePath("q3test/quake3"));
    // This game gets everything on the command line. The name stands before +connect, so it is set
    // by the time the game joins.
    QCOMPARE(m_fixture->desktop.started.first().arguments,
             (QStringList{"+set", "name", "fragger", "+connect", "10.0.0.6:27960"}));
    QCOMPARE(m_fixture->run().state.gamesLaunched, QStringLiteral("42"));
}

// The game looks a name up itself: a server behind a changing address keeps working.
void TestConnect::gamesGetANameAsTyped()
{
    // Without a name to send, the config consists of the connect line alone.
    m_fixture->run().state.playerName = QStringLiteral("new user");
    connectTo({"by name", "Arena.example.test.", "27910", "?", "q2"});
    // Capitals and the final dot must come through unchanged, which gives ".:" in front of the
    // port.
    QCOMPARE(readFile(config()), QByteArray("connect Arena.example.test.:27910\r\n"));
    connectTo({"by name", "arena.test", "27960", "?", "q3"});
    QCOMPARE(m_fixture->desktop.started.last().arguments, (QStringList{"+connect", "arena.test:27960"}));
    QVERIFY(m_fixture->desktop.shown.isEmpty());
    QVERIFY(m_fixture->probe.lookedUp.isEmpty()); // vexto looks nothing up to connect
}

void TestConnect::q3testGetsThePlayerName_data()
{
    QTest::addColumn<QString>("player");
    QTest::addColumn<QStringList>("arguments");
    // Here the three arguments for the name are left out altogether, not passed with an empty
    // value.
    QTest::newRow("new user is not told") << "new user" << QStringList{"+connect", "10.0.0.6:27960"};
    QTest::newRow("a name") << "fragger" << QStringList{"+set", "name", "fragger", "+connect", "10.0.0.6:27960"};
    // The quotes are characters inside the argument. They are meant for the game's console, which
    // would otherwise end the name at the blank; no shell takes them away.
    QTest::newRow("a blank: quoted in its one argument")
        << "frag ger" << QStringList{"+set", "name", "\"frag ger\"", "+connect", "10.0.0.6:27960"};
    // The empty name keeps its place in the list. Without it the game would take +connect as the
    // value of name.
    QTest::newRow("an empty name") << "" << QStringList{"+set", "name", "", "+connect", "10.0.0.6:27960"};
}

void TestConnect::q3testGetsThePlayerName()
{
    QFETCH(QString, player);
    QFETCH(QStringList, arguments);
    m_fixture->run().state.playerName = player;
    connectTo(kQ3testServer);
    QVERIFY(m_fixture->desktop.shown.isEmpty());
    QCOMPARE(m_fixture->desktop.started.size(), 1);
    QCOMPARE(m_fixture->desktop.started.first().arguments, arguments);
}

// The two flags tell how far a connect got. For q2 the config is replaced before the program is
// looked for, so a missing program leaves a new file behind. For q3 and for an unknown game the
// old file stays. With baseq2 gone there is neither an old nor a new one.
void TestConnect::failures_data()
{
    QTest::addColumn<QString>("game");
    QTest::addColumn<QString>("broken"); // what is wrong
    QTest::addColumn<bool>("oldConfigLeft");
    QTest::addColumn<bool>("configWritten");
    // The box's details begin so: {q2}, {q3} and {config} stand for the game's folders and vexto.cfg.
    QTest::addColumn<QString>("detail");
    const QString q2Programs = QStringLiteral("no game program in {q2}: quake2, yquake2, q2pro, quake2.exe");
    QTest::newRow("baseq2 missing") << "q2" << "baseq2" << false << false << "{config} cannot be written: ";
    QTest::newRow("no game program") << "q2" << "program" << false << true << q2Programs;
    QTest::newRow("game program not executable") << "q2" << "not executable" << false << true << q2Programs;
    QTest::newRow("game refuses to start") << "q2" << "start" << false << true << "{q2}/quake2 could not be started";
    // A game no row of the game table names touches no game's files.
    QTest::newRow("neither q2 nor q3") << "q4" << "" << true << false << "the game \"q4\" is neither quake 2 nor q3test";
    QTest::newRow("no q3test program") << "q3" << "program" << true << false
        << "no game program in {q3}: quake3, ioquake3, ioquake3.x86_64, openarena, openarena.x86_64, quake3.exe";
}

void TestConnect::failures()
{
    QFETCH(QString, game);
    QFETCH(QString, broken);
    QFETCH(bool, oldConfigLeft);
    QFETCH(bool, configWritten);
    // Written before anything is broken, as the "baseq2" row removes the folder with this file in
    // it.
    writeFile(config(), "old\r\n");
    if (broken == "baseq2")
        QDir(quake2Dir() + "/baseq2").removeRecursively();
    // Both programs go, whichever game the row is about; the other one's absence must not matter.
    if (broken == "program") {
        QFile::remove(quake2Dir() + "/quake2");
        QFile::remove(m_games->filePath("q3test/quake3"));
    }
    if (broken == "not executable")
        QFile::setPermissions(quake2Dir() + "/quake2", QFile::ReadOwner | QFile::WriteOwner);
    m_fixture->desktop.startSucceeds = broken != "start";
    // Being minimized serves as a second sign of how far the connect got; see the last check.
    main().ui.mnuminiconnect->setChecked(true);
    connectTo({"s", "10.0.0.5", "27910", "?", game});
    QCOMPARE(m_fixture->desktop.shownTexts(), QStringList{kTrap});
    const ScriptedDesktop::Shown &box = m_fixture->desktop.shown.first();
    QCOMPARE(box.title, QStringLiteral("error"));
    QCOMPARE(box.icon, BoxIcon::Error);
    QFETCH(QString, detail);
    detail.replace("{q2}", quake2Dir()).replace("{q3}", m_games->filePath("q3test")).replace("{config}", config());
    // A detail that ends in ": " must be followed by a reason, so the box's text has to be longer
    // than the prefix. "{config} cannot be written: " with nothing behind it fails. For the other
    // rows the prefix is enough.
    QVERIFY2(box.detail.startsWith(detail) && box.detail.size() > (detail.endsWith(": ") ? detail.size() : 0),
             qPrintable(box.detail));
    QCOMPARE(readFile(config()) == "old\r\n", oldConfigLeft);
    // A file that exists counts as written only if the row does not expect the old one. For "q4"
    // the file exists but is the old one, so the result is false, as the table says.
    QCOMPARE(QFile::exists(config()) && !oldConfigLeft, configWritten);
    // A launch that failed is not counted, even when the config was already written.
    QCOMPARE(m_fixture->run().state.gamesLaunched, QStringLiteral("41"));
    // What was done stays done: with the Quake 2 config written, the window was minimized.
    QCOMPARE(main().isMinimized(), configWritten);
}

// Each row spoils one input with a character that means something to the game's console: a
// semicolon, quote, plus, dollar sign, line break or control character, or a blank in an address
// or port. The other inputs stay plain, so the refusal can only come from the spoiled one.
void TestConnect::refusesWhatWouldRunOtherCommands_data()
{
    QTest::addColumn<ServerEntry>("entry");
    QTest::addColumn<QString>("player");
    QTest::addColumn<QString>("extraConfig");
    QTest::addColumn<QString>("directorySuffix"); // added to the Quake 2 directory
    const ServerEntry quake2{"x", "1.2.3.4", "27910", "?", "q2"};
    QTest::newRow("command in the config name") << quake2 << "p" << "binds;quit.cfg" << "";
    QTest::newRow("quote in the config name") << quake2 << "p" << "binds\".cfg" << "";
    QTest::newRow("plus in the config name") << quake2 << "p" << "binds.cfg +quit" << "";
    QTest::newRow("line break in the config name") << quake2 << "p" << "binds.cfg\nquit" << "";
    // The suffix changes only the path in the run state; no such folder is created. The expected
    // refusal must therefore come before the folder is used.
    QTest::newRow("command in the game directory") << quake2 << "p" << "" << ";quit";
    QTest::newRow("plus in the game directory") << quake2 << "p" << "" << " +quit";
    QTest::newRow("variable as the address") << ServerEntry{"x", "$rcon_password", "27910", "?", "q2"} << "p" << "" << "";
    QTest::newRow("variable in the port") << ServerEntry{"x", "1.2.3.4", "$port", "?", "q3"} << "p" << "" << "";
    QTest::newRow("variable in the name") << quake2 << "$rcon_password" << "" << "";
    QTest::newRow("command after the address") << ServerEntry{"x", "1.2.3.4:27910;exec evil", "27910", "?", "q2"} << "p" << "" << "";
    QTest::newRow("quote in the address") << ServerEntry{"x", "1.2.3.4\"", "27910", "?", "q2"} << "p" << "" << "";
    QTest::newRow("command in the port") << ServerEntry{"x", "1.2.3.4", "27910;quit", "?", "q2"} << "p" << "" << "";
    QTest::newRow("line break in the port") << ServerEntry{"x", "1.2.3.4", "27910\nquit", "?", "q2"} << "p" << "" << "";
    QTest::newRow("plus on the q3test command line") << ServerEntry{"x", "1.2.3.4+exec evil", "27960", "?", "q3"} << "p" << "" << "";
    QTest::newRow("quote in the name") << ServerEntry{"x", "1.2.3.4", "27910", "?", "q2"} << "p\"; rcon_password x" << "" << "";
    QTest::newRow("control character in the name") << ServerEntry{"x", "1.2.3.4", "27910", "?", "q2"} << "p\rquit" << "" << "";
    QTest::newRow("blank in the address") << ServerEntry{"x", "127.0.0.1 rcon x", "27910", "?", "q2"} << "p" << "" << "";
    QTest::newRow("blank in the port") << ServerEntry{"x", "1.2.3.4", "27910 x", "?", "q2"} << "p" << "" << "";
    QTest::newRow("blank in the q3test address") << ServerEntry{"x", "1.2.3.4 +quit", "27960", "?", "q3"} << "p" << "" << "";
    const ServerEntry q3test{"x", "1.2.3.4", "27960", "?", "q3"};
    // The plus is what counts in this row: a name with just a blank, such as "frag ger", is
    // accepted and quoted.
    QTest::newRow("plus in the q3test name") << q3test << "p +quit" << "" << "";
    QTest::newRow("command in the q3test name") << q3test << "p;quit" << "" << "";
    QTest::newRow("quote in the q3test name") << q3test << "p\" +quit" << "" << "";
    QTest::newRow("variable in the q3test name") << q3test << "$rcon_password" << "" << "";
    QTest::newRow("control character in the q3test name") << q3test << "p\nquit" << "" << "";
}

void TestConnect::refusesWhatWouldRunOtherCommands()
{
    QFETCH(ServerEntry, entry);
    QFETCH(QString, player);
    QFETCH(QString, extraConfig);
    QFETCH(QString, directorySuffix);
    writeFile(config(), "old\r\n");
    m_fixture->run().state.playerName = player;
    m_fixture->run().state.quake2Config = extraConfig;
    m_fixture->run().state.quake2Dir += directorySuffix;
    connectTo(entry);
    QCOMPARE(m_fixture->desktop.shownTexts(), QStringList{kTrap});
    // The start of the detail depends on the input that was refused, so only the common ending is
    // compared.
    QVERIFY2(m_fixture->desktop.shown.first().detail.endsWith(" holds a character the game's console would run"),
             qPrintable(m_fixture->desktop.shown.first().detail));
    QCOMPARE(readFile(config()), QByteArray("old\r\n")); // nothing deleted or written
    QVERIFY(m_fixture->desktop.started.isEmpty());
    QCOMPARE(m_fixture->run().state.gamesLaunched, QStringLiteral("41"));
}

// Q3Test gets nothing of Quake 2's; its name may hold a blank.
void TestConnect::q3testChecksOnlyWhatItGets()
{
    // The config name and the folder set below would each stop a Quake 2 connect. A start without
    // a box shows that they are not examined for q3.
    m_fixture->run().state.playerName = QStringLiteral("clan member");
    m_fixture->run().state.quake2Config = QStringLiteral("binds;quit.cfg");
    m_fixture->run().state.quake2Dir += QStringLiteral("+quit");
    connectTo({"x", "1.2.3.4", "27960", "?", "q3"});
    QVERIFY(m_fixture->desktop.shown.isEmpty());
    QCOMPARE(m_fixture->desktop.started.size(), 1);
}

void TestConnect::counter_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("trapped");
    QTest::newRow("41 becomes 42") << "41" << "42" << false;
    QTest::newRow("empty counts as 0") << "" << "1" << false;
    QTest::newRow("not a number") << "lots" << "lots" << true;
}

// The game is started in every row, also when the count cannot be raised, so a bad count costs the
// player the counting and the closing but not the game.
void TestConnect::counter()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(bool, trapped);
    m_fixture->run().state.gamesLaunched = before;
    // Closing comes after counting, so whether the window is still visible tells if the connect
    // ran to its end.
    main().ui.mnuclosecon->setChecked(true);
    connectTo(kQuake2Server);
    QCOMPARE(m_fixture->run().state.gamesLaunched, after);
    QCOMPARE(m_fixture->desktop.started.size(), 1);
    QCOMPARE(m_fixture->desktop.shownTexts(), trapped ? QStringList{kTrap} : QStringList());
    if (trapped)
        QCOMPARE(m_fixture->desktop.shown.first().detail, QStringLiteral("the count of games launched is no number: lots"));
    QCOMPARE(main().isVisible(), trapped); // the trap skips the close on connect
}

void TestConnect::minimizeAndCloseOnConnect_data()
{
    QTest::addColumn<bool>("minimize");
    QTest::addColumn<bool>("close");
    QTest::newRow("neither") << false << false;
    QTest::newRow("minimize") << true << false;
    QTest::newRow("close") << false << true;
    QTest::newRow("both act") << true << true;
}

// For Quake 2 the order matters as well as the result, so the window is looked at in the moment
// the game starts and again after the connect.
void TestConnect::minimizeAndCloseOnConnect()
{
    QFETCH(bool, minimize);
    QFETCH(bool, close);
    main().ui.mnuminiconnect->setChecked(minimize);
    main().ui.mnuclosecon->setChecked(close);
    bool minimizedAtTheStart = false;
    // The lambda holds a reference to a local variable, so it may run only while this method does;
    // connectTo is the one call here that starts a game.
    m_fixture->desktop.onStart = [&] { minimizedAtTheStart = main().isMinimized(); };
    connectTo(kQuake2Server);
    QCOMPARE(minimizedAtTheStart, minimize); // Quake 2: minimized before the game starts
    // In the "both" row the window is hidden and still counts as minimized: closing does not undo
    // the first step.
    QCOMPARE(main().isMinimized(), minimize);
    QCOMPARE(main().isVisible(), !close);
    if (close) // the shut-down stored the raised counter
        QVERIFY(m_fixture->files.settings().contains("quaketime=42\r\n"));
}

void TestConnect::noServerSelected_data()
{
    QTest::addColumn<bool>("withServers");
    QTest::newRow("empty list") << false;
    QTest::newRow("nothing selected") << true;
}

void TestConnect::noServerSelected()
{
    QFETCH(bool, withServers);
    // Turns always-on-top on to check both sides: the box is recorded with an owner that is not
    // topmost, and the window is topmost again once the box is gone.
    main().ui.mnualwaysontop->trigger();
    // Appending must not select the new row by itself, otherwise the second case would connect.
    if (withServers)
        main().servers()->append(kQuake2Server);
    main().ui.mnuconnect->trigger();
    QCOMPARE(m_fixture->desktop.shownTexts(), QStringList{"no server selected!"});
    const ScriptedDesktop::Shown &box = m_fixture->desktop.shown.first();
    QCOMPARE(box.title, QStringLiteral("vexto"));
    QCOMPARE(box.icon, BoxIcon::None);
    QVERIFY(!box.ownerTopMost);
    QVERIFY(isStayOnTop(&main()));
    QVERIFY(m_fixture->desktop.started.isEmpty());
}

// The whole list view answers a double click, below its last row too.
void TestConnect::doubleClickOnTheEmptyListAreaConnects()
{
    QTableView *list = main().ui.ListView1;
    // Five pixels above the lower edge of the viewport; the one row added later ends well above
    // that, so the click hits no item.
    const QPoint belowTheRows(list->viewport()->width() / 2, list->viewport()->height() - 5);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, belowTheRows);
    QCOMPARE(m_fixture->desktop.shownTexts(), QStringList{"no server selected!"});
    main().servers()->append(kQuake2Server);
    main().ui.ListView1->selectRow(0);
    // The click hits no row, so the server comes from the selection and not from the mouse
    // position.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, belowTheRows);
    QCOMPARE(m_fixture->desktop.started.size(), 1);
}

// Enter, a double click on a row and the menu item must lead to the same start. With an empty list
// they differ: Enter stays silent, while the menu item shows a box.
void TestConnect::everyWayToConnectIsTheSame()
{
    QTableView *list = main().ui.ListView1;
    QTest::keyClick(list, Qt::Key_Return); // an empty list: Enter does nothing
    QVERIFY(m_fixture->desktop.shown.isEmpty());
    main().servers()->append(kQuake2Server);
    main().ui.ListView1->selectRow(0);
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(m_fixture->desktop.started.size(), 1);
    // Aims at the middle of the first cell, so this click lands on the row itself.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                       list->visualRect(main().servers()->index(0, 0)).center());
    QCOMPARE(m_fixture->desktop.started.size(), 2);
    main().ui.mnuconnect->trigger();
    QCOMPARE(m_fixture->desktop.started.size(), 3);
    QCOMPARE(m_fixture->desktop.started[0].arguments, m_fixture->desktop.started[2].arguments);
    QCOMPARE(m_fixture->desktop.started[1].arguments, m_fixture->desktop.started[2].arguments);
    // Three connects raise 41 to 44, so each way counts once and none counts twice.
    QCOMPARE(m_fixture->run().state.gamesLaunched, QStringLiteral("44"));
}

void TestConnect::realGameGetsItsArgumentsWhole()
{
    const QString record = m_games->filePath("record.txt");
    // The script writes one argument per line and then its working directory. It fills a ".part"
    // file and renames it at the end, so record.txt appears complete and the wait below cannot
    // read half of it.
    writeProgram(quake2Dir() + "/quake2",
                "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + record.toUtf8() + ".part'\npwd >> '"
                    + record.toUtf8() + ".part'\nmv '" + record.toUtf8() + ".part' '" + record.toUtf8() + "'\n");
    // The desktop and the probe are handed to composeProgram and must outlive the program; being
    // declared first, they are destroyed last.
    QtDesktop desktop;
    NetworkProbe probe{QStringLiteral(VEXTO_HTTP_PLUGIN)};
    const std::unique_ptr<Shell> program = composeProgram(desktop, probe, m_fixture->files.paths());
    Shell &real = *program;
    real.run.state.quake2Dir = quake2Dir();
    real.run.state.playerName = QStringLiteral("new user");
    real.servers.append(kQuake2Server);
    real.window.ui.ListView1->selectRow(0);
    real.window.ui.mnuconnect->trigger();
    // The game is a process of its own and may finish after trigger() returns, so its file is
    // waited for, up to ten seconds.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 10000);
    // A folder split at its blank would show as two lines, one of them just "2". The last line
    // shows that the game runs in the launcher's working directory, not in its own folder.
    QCOMPARE(QString::fromUtf8(readFile(record)),
             QStringList({"+set", "basedir", quake2Dir(), "+exec", "vexto.cfg", QDir::currentPath()}).join('\n') + '\n');
    QCOMPARE(readFile(config()), QByteArray("connect 10.0.0.5:27910\r\n"));
}

void TestConnect::oldConfigThatCannotBeDeletedStops()
{
    writeFile(config(), "old\r\n");
    // Root deletes anything but an immutable file; a user cannot delete in a read-only folder.
    const QString folder = quake2Dir() + "/baseq2";
    // Permissions do not stop root from deleting, so the way of locking depends on the effective
    // user.
    const bool root = geteuid() == 0;
    // Deleting a file needs write permission on its folder, so a user locks the folder and not the
    // file. chattr can fail, for instance on a file system without that attribute; then locked is
    // false.
    const bool locked = root ? QProcess::execute("chattr", {"+i", config()}) == 0
                             : QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    // Set up before the skip and the checks, so the lock is undone on every way out. While it
    // holds, the temporary folder could not be removed.
    const auto unlock = qScopeGuard([&] {
        if (root)
            QProcess::execute("chattr", {"-i", config()});
        else
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    });
    if (!locked)
        QSKIP("an old config file that cannot be deleted is not checked: it cannot be made undeletable here");
    connectTo(kQuake2Server);
    QCOMPARE(m_fixture->desktop.shownTexts(), QStringList{kTrap});
    QVERIFY(m_fixture->desktop.started.isEmpty());
    // The old text must survive whole: when the file cannot be replaced, it is not emptied or
    // written over either.
    QCOMPARE(readFile(config()), QByteArray("old\r\n"));
    QCOMPARE(m_fixture->run().state.gamesLaunched, QStringLiteral("41"));
}

// A FIFO or a link to a device where the config file goes is left alone.
void TestConnect::configThatIsNoRegularFileStops()
{
    // Opening a FIFO to write waits for a reader, and none exists here. A connect that opened it
    // without looking at its type would hang instead of showing the box.
    QCOMPARE(::mkfifo(QFile::encodeName(config()).constData(), 0600), 0);
    connectTo({"x", "1.2.3.4", "27910", "?", "q2"});
    QCOMPARE(m_fixture->desktop.shownTexts(), QStringList{kTrap});
    QCOMPARE(m_fixture->desktop.shown.first().detail, config() + QStringLiteral(" cannot be replaced: not a regular file"));
    QVERIFY(m_fixture->desktop.started.isEmpty());
    // Looks at the type through stat, because reading the FIFO would block the test itself.
    struct stat status {};
    QCOMPARE(::stat(QFile::encodeName(config()).constData(), &status), 0);
    QVERIFY(S_ISFIFO(status.st_mode));
}

// Supplies main() with a QApplication, which the windows need. The .moc file follows because the
// class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(TestConnect)
#include "tst_connect.moc"
