// Waiting for a slot over real sockets, in a network namespace of the test's
// own: game servers of the test's own (Quake 3 and Quake 2) that are full and
// then free a slot, and Debian's openarena-server, filled with two bots of
// which one is then kicked. The real program joins through stand-in game
// programs that record their arguments.

#include "app/mainwindow.h"
#include "run/serverlistmodel.h"
#include "support/freeport.h"
#include "support/gameresponder.h"
#include "support/privatenetwork.h"
#include "support/realprogram.h"
#include "watch/slotwaits.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QScopeGuard>
#include <QNetworkDatagram>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>

namespace {

PrivateNetwork g_network;
const QString kServer = QStringLiteral("/usr/games/openarena-server");

// A status reply of the game with players of two slots.
QByteArray statusWith(Game game, int players)
{
    QByteArray reply = game == Game::Quake2 ? QByteArray("\xff\xff\xff\xffprint\n\\maxclients\\2\\hostname\\full")
                                            : QByteArray("\xff\xff\xff\xffstatusResponse\n\\sv_maxclients\\2\\sv_hostname\\full");
    reply += '\n';
    for (int i = 0; i < players; ++i)
        reply += "3 0 \"bot" + QByteArray::number(i) + "\"\n";
    return reply;
}

// Game directories whose programs write their arguments, one a line, to joined.txt.
struct StandInGames {
    QTemporaryDir folder;
    QString quake2() const { return folder.filePath("quake2"); }
    QString q3test() const { return folder.filePath("q3test"); }
    QString joined() const { return folder.filePath("joined.txt"); }
    StandInGames()
    {
        QDir(folder.path()).mkpath("quake2/baseq2");
        QDir(folder.path()).mkpath("q3test");
        const QByteArray script = "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + joined().toUtf8() + "'\n";
        writeProgram(quake2() + "/quake2", script);
        writeProgram(q3test() + "/quake3", script);
    }
};

void waitFor(RealProgram &program, const ServerEntry &server)
{
    program.main->servers()->append(server);
    program.main->ui.ListView1->selectRow(program.main->servers()->rowCount() - 1);
    program.main->ui.mnuwaitslot->trigger();
}

// The Quake 3 server's remote console, with its password.
void rcon(quint16 port, const QByteArray &command)
{
    QUdpSocket console;
    console.writeDatagram("\xff\xff\xff\xffrcon secret " + command, QHostAddress::LocalHost, port);
    QTest::qWait(300);
}

// The players on the Quake 3 server now, by its status; -1 for no answer.
// It answers one status query per address about every second.
int playersOn(quint16 port)
{
    QTest::qWait(1100);
    QUdpSocket asker;
    asker.writeDatagram("\xff\xff\xff\xffgetstatus", QHostAddress::LocalHost, port);
    if (!asker.waitForReadyRead(1000))
        return -1;
    const QByteArray reply = asker.receiveDatagram().data();
    return int(reply.count('\n')) - 2;
}

} // namespace

class TestRealSlots : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void aSlotThatOpensIsJoinedWithinOnePoll_data();
    void aSlotThatOpensIsJoinedWithinOnePoll();
    void aRealServerThatKicksABotIsJoined();
};

void TestRealSlots::initTestCase()
{
    if (!g_network.ready)
        QSKIP(qPrintable("waiting over real sockets is not checked: no private network namespace could be made here ("
                         + g_network.whyNot + ")"));
}

void TestRealSlots::aSlotThatOpensIsJoinedWithinOnePoll_data()
{
    QTest::addColumn<Game>("game");
    QTest::addColumn<QString>("tag");
    QTest::newRow("quake 3") << Game::Q3Test << "q3";
    QTest::newRow("quake 2") << Game::Quake2 << "q2";
}

void TestRealSlots::aSlotThatOpensIsJoinedWithinOnePoll()
{
    QFETCH(Game, game);
    QFETCH(QString, tag);
    StandInGames games;
    GameResponder server(game);
    server.behaviour.reply = statusWith(game, 2);
    RealProgram program(games.quake2(), games.q3test());
    QElapsedTimer waiting;
    waiting.start();
    waitFor(program, {"full", "127.0.0.1", QString::number(server.port()), "?", tag});
    QTest::qWait(4500);
    QVERIFY(!QFile::exists(games.joined()));
    // One question (and at most its one resend) every two seconds: never more than one a second.
    QVERIFY2(server.requests() <= 1 + waiting.elapsed() / 1000, qPrintable(QString::number(server.requests())));
    QVERIFY(server.requests() >= 3);
    server.behaviour.reply = statusWith(game, 1); // a player left
    QElapsedTimer opened;
    opened.start();
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(games.joined()), SlotWaits::kPollMs + 1000);
    QVERIFY2(opened.elapsed() <= SlotWaits::kPollMs + 500, qPrintable(QString::number(opened.elapsed())));
    const QString target = QStringLiteral("127.0.0.1:%1").arg(server.port());
    if (game == Game::Quake2)
        QVERIFY(readFile(games.quake2() + "/baseq2/vexto.cfg").contains("connect " + target.toUtf8()));
    else
        QVERIFY(readFile(games.joined()).contains(target.toUtf8()));
    QVERIFY(program.shell->waits->isEmpty());
    const int asked = server.requests();
    QTest::qWait(SlotWaits::kPollMs + 200);
    QCOMPARE(server.requests(), asked); // the join ended the wait
}

// Two slots and no bots of its own; two bots fill it, and one is kicked.
void TestRealSlots::aRealServerThatKicksABotIsJoined()
{
    if (!QFile::exists(kServer))
        QSKIP("waiting for a real game server's slot is not checked: openarena-server is not installed");
    const quint16 port = freeUdpPort();
    QVERIFY(port != 0);
    StandInGames games;
    QTemporaryDir home;
    QProcess server;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home.path());
    server.setProcessEnvironment(environment);
    server.setProcessChannelMode(QProcess::MergedChannels);
    server.start(kServer, {"+set", "dedicated", "1", "+set", "net_ip", "127.0.0.1", "+set", "net_port",
                           QString::number(port), "+set", "sv_maxclients", "2", "+set", "bot_minplayers", "0",
                           "+set", "rconpassword", "secret", "+map", "oa_dm1"});
    QVERIFY(server.waitForStarted());
    const auto ended = qScopeGuard([&server] {
        server.kill();
        server.waitForFinished();
    });
    // Its map loaded, two bots join it.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 60000 && playersOn(port) < 0)
        QTest::qWait(500);
    QVERIFY2(playersOn(port) == 0, "the game server did not come up");
    rcon(port, "addbot grunt 1");
    rcon(port, "addbot major 1");
    while (clock.elapsed() < 60000 && playersOn(port) < 2)
        QTest::qWait(500);
    QVERIFY2(playersOn(port) == 2, "the bots did not join");
    RealProgram program(games.quake2(), games.q3test());
    const ServerEntry arena{"arena", "127.0.0.1", QString::number(port), "?", "q3"};
    waitFor(program, arena);
    QTest::qWait(SlotWaits::kPollMs + 1000);
    QVERIFY2(!QFile::exists(games.joined()), "the server was not full");
    QVERIFY(program.shell->waits->isWaiting({arena.address, arena.port, arena.game}));
    rcon(port, "kick grunt");
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(games.joined()), SlotWaits::kPollMs + 2000);
    QVERIFY(readFile(games.joined()).contains(QStringLiteral("127.0.0.1:%1").arg(port).toUtf8()));
}

int main(int argc, char *argv[])
{
    g_network = enterPrivateNetwork({});
    // No notification goes to the desktop the tests run on.
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    TestRealSlots test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_realslots.moc"
