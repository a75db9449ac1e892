// Find servers against Debian's openarena-server on a LAN of the test's own:
// the test's network namespace and a second one, joined by a veth pair
// (10.9.0.1 here, 10.9.0.2 there, broadcast 10.9.0.255). The game server runs
// in the second namespace, bound to all its addresses, with two bots, two of
// its six slots private and a password, and announces itself by heartbeat to
// the tests' master at 10.9.0.1 (no other master: sv_master2 to sv_master5
// are empty). "LAN" must find it by broadcast, and the master, asked by its
// name master.lan.test (answered by a dnsmasq of the test's own, the
// namespace's only name server) and its default port, must list it with its
// host name, map, humans, bots, public slots and lock as the server's own
// getinfo gives them. An HTTP list of it, served by Python's http.server in
// the second namespace as list.lan.test, is asked with the master, a silent
// master and one whose name is not found, all at once. Skips where a
// namespace, `ip`, `unshare`, `nsenter`, dnsmasq or openarena-server is
// missing; the HTTP list, where python3 is.

#include "app/mainwindow.h"
#include "app/shell.h"
#include "query/findserverswindow.h"
#include "run/serverlistmodel.h"
#include "support/privatenamesmain.h"
#include "support/realprogram.h"
#include "support/tabletext.h"
#include "support/testmaster.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>

#include <csignal>

namespace {

// The game server runs two bots and no human, in four public slots of six.
const QString kTwoBots = QStringLiteral("0/4 +2 bots");

const QString kServer = QStringLiteral("/usr/games/openarena-server");
PrivateNetwork g_network;
PrivateNameServer *g_names = nullptr;

// The server's own answer to getinfo, asked as the game's browser asks it,
// once a second while its rate limit holds it back.
std::optional<QList<QPair<QString, QString>>> askInfo(const QString &address, quint16 port)
{
    QUdpSocket socket;
    for (int attempt = 0; attempt < 8; ++attempt) {
        socket.writeDatagram(QByteArray("\xff\xff\xff\xffgetinfo xxx"), QHostAddress(address), port);
        if (!socket.waitForReadyRead(1000))
            continue;
        QByteArray reply(int(socket.pendingDatagramSize()), '\0');
        socket.readDatagram(reply.data(), reply.size());
        return parseInfoReply(reply, Game::Q3Test);
    }
    return std::nullopt;
}

bool run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace

class TestFindRealServers : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    // The server answers an address ten questions at once, then one a
    // second (ioquake3's SVC_RateLimitAddress): the one test that asks it
    // once comes first, and the one that asks it most last.
    void aHostileMasterCannotMakeAFlood();
    void theLanFindsTheServerByBroadcast();
    void theMasterListsTheServerThatRegistered();
    void theLansBroadcastAddressIsNoServer();
    void everyMasterAndTheHttpListAtOnce();

private:
    FindServersWindow *find(const QString &master);
    QProcess m_lan;    // holds the second namespace
    QProcess m_server;
    QProcess m_http; // the HTTP list's server
    QTemporaryDir m_home;
    QTemporaryDir m_web; // and its files
    TestMaster *m_master = nullptr;
    RealProgram *m_program = nullptr;
};

void TestFindRealServers::initTestCase()
{
    if (!g_network.ready)
        QSKIP(qPrintable("finding a real game server is not checked: no private network namespace could be made here ("
                          + g_network.whyNot + ")"));
    for (const char *tool : {"ip", "unshare", "nsenter"}) {
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            QSKIP(qPrintable(QStringLiteral("finding a real game server is not checked: %1 is not installed").arg(QLatin1String(tool))));
    }
    if (!QFile::exists(kServer))
        QSKIP("finding a real game server is not checked: openarena-server is not installed");
    // 10.9.0.3 is no host: a master there is silent.
    if (const QString whyNot = g_names->start({"10.9.0.1 master.lan.test", "10.9.0.2 list.lan.test", "10.9.0.3 silent.lan.test"});
        !whyNot.isEmpty())
        QSKIP(qPrintable("finding a real game server is not checked: " + whyNot));
    QVERIFY(g_names->useNameServers("nameserver 127.0.0.1\n"));
    // The second namespace lives as long as this process of its own.
    m_lan.start("unshare", {"--net", "sleep", "600"});
    QVERIFY(m_lan.waitForStarted());
    QTest::qWait(200);
    const QString pid = QString::number(m_lan.processId());
    const QString there = "--net=/proc/" + pid + "/ns/net";
    QVERIFY(run("ip", {"link", "add", "veth0", "type", "veth", "peer", "name", "veth1", "netns", pid}));
    QVERIFY(run("ip", {"addr", "add", "10.9.0.1/24", "brd", "+", "dev", "veth0"}));
    QVERIFY(run("ip", {"link", "set", "veth0", "up"}));
    QVERIFY(run("nsenter", {there, "ip", "addr", "add", "10.9.0.2/24", "brd", "+", "dev", "veth1"}));
    QVERIFY(run("nsenter", {there, "ip", "link", "set", "veth1", "up"}));
    QVERIFY(run("nsenter", {there, "ip", "link", "set", "lo", "up"}));

    m_master = new TestMaster(QHostAddress("10.9.0.1"), 27950, this);
    QVERIFY(m_master->isListening());
    QList<ListedServer> registered;
    connect(m_master, &TestMaster::registered, this, [&registered](const ListedServer &server) { registered.append(server); });
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", m_home.path());
    m_server.setProcessEnvironment(environment);
    m_server.start("nsenter", {there, kServer, "+set", "dedicated", "2", "+set", "net_port", "27960",
                               "+set", "sv_master1", "10.9.0.1:27950", "+set", "sv_master2", "", "+set", "sv_master3", "",
                               "+set", "sv_master4", "", "+set", "sv_master5", "", "+set", "sv_hostname",
                               "^1red ^7vexto lan", "+set", "bot_minplayers", "2", "+set", "sv_maxclients", "6",
                               "+set", "sv_privateClients", "2", "+set", "g_password", "x", "+map", "oa_dm1"});
    QVERIFY(m_server.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(!registered.isEmpty(), 60000);
    QCOMPARE(dottedAddress(registered.first()), QStringLiteral("10.9.0.2"));
    disconnect(m_master, &TestMaster::registered, this, nullptr);
    // The HTTP list, of the one server.
    if (!QStandardPaths::findExecutable("python3").isEmpty() && m_web.isValid()) {
        QFile list(m_web.filePath("servers.bin"));
        QVERIFY(list.open(QIODevice::WriteOnly));
        list.write(QByteArray("\x0a\x09\x00\x02\x6d\x38", 6)); // 10.9.0.2:27960
        list.close();
        m_http.setWorkingDirectory(m_web.path());
        m_http.start("nsenter", {there, "python3", "-m", "http.server", "--bind", "10.9.0.2", "8000"});
        QVERIFY(m_http.waitForStarted());
    }
    m_program = new RealProgram;
    m_program->main->ui.Combo1->setCurrentIndex(1); // q3test
}

void TestFindRealServers::cleanupTestCase()
{
    delete m_program;
    for (QProcess *process : {&m_http, &m_server, &m_lan}) {
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished();
        }
    }
}

// Finds until the bots have joined: the server lists them once its map is up.
FindServersWindow *TestFindRealServers::find(const QString &master)
{
    Main &main = *m_program->main;
    main.ui.mnufindservers->trigger();
    FindServersWindow *window = main.findChild<FindServersWindow *>();
    window->master->setCurrentText(master);
    for (int attempt = 0; attempt < 20; ++attempt) {
        window->findButton->click();
        QTest::qWait(100);
        if (!QTest::qWaitFor([window] { return !window->state->text().startsWith("asking"); }, 5000))
            continue;
        QTest::qWait(200); // the table takes its rows a batch at a time
        if (window->servers->model()->rowCount() == 1 && cellOf(window->servers, 0, FindServersWindow::PlayersColumn).data().toString() == kTwoBots)
            break;
        QTest::qWait(1000);
    }
    return window;
}

void TestFindRealServers::theLanFindsTheServerByBroadcast()
{
    FindServersWindow *window = find("LAN");
    QCOMPARE(window->state->text(), QStringLiteral("1 server found, 1 answered"));
    const QStringList shown = tableRows(window->servers);
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown.first().startsWith("red vexto lan|oa_dm1|"), qPrintable(shown.first()));
    QVERIFY2(shown.first().contains(u'|' + kTwoBots + u'|'), qPrintable(shown.first()));
    QVERIFY2(shown.first().endsWith("|10.9.0.2:27960"), qPrintable(shown.first()));
}

void TestFindRealServers::theMasterListsTheServerThatRegistered()
{
    FindServersWindow *window = find("master.lan.test");
    QCOMPARE(window->state->text(), QStringLiteral("1 server found, 1 answered"));
    QCOMPARE(window->servers->model()->rowCount(), 1);
    QCOMPARE(window->entryOf(0).name, QStringLiteral("red vexto lan"));
    QCOMPARE(window->entryOf(0).address, QStringLiteral("10.9.0.2"));
    QCOMPARE(window->entryOf(0).port, QStringLiteral("27960"));
    // Humans, public slots and the lock, as the server's own getinfo gives
    // them. (Its "clients" counts only the public slots taken, and the bots
    // took the private ones: the bots are the status's other players.)
    const std::optional<QList<QPair<QString, QString>>> info = askInfo("10.9.0.2", 27960);
    QVERIFY(info);
    ServerStatus given;
    given.rules = *info;
    QCOMPARE(cellOf(window->servers, 0, FindServersWindow::PlayersColumn).data().toString(),
             QStringLiteral("%1/%2 +2 bots").arg(given.rule("g_humanplayers"), given.rule("sv_maxclients")));
    QCOMPARE(cellOf(window->servers, 0, FindServersWindow::PlayersColumn).data().toString(), kTwoBots);
    QCOMPARE(given.rule("g_needpass"), QStringLiteral("1"));
    const QModelIndex lock = cellOf(window->servers, 0, FindServersWindow::PasswordColumn);
    QCOMPARE(lock.data(Qt::AccessibleTextRole).toString(), QStringLiteral("password"));
    QVERIFY(!lock.data(Qt::DecorationRole).value<QIcon>().isNull());
    // A tool tip tells the map, the game type, the lock and the bots' names.
    QStringList told = cellOf(window->servers, 0, 0).data(Qt::AccessibleDescriptionRole).toString().split(u'\n');
    QCOMPARE(told.mid(0, 3), (QStringList{"map: oa_dm1", "game type: free for all", "password"}));
    QCOMPARE(told.size(), 5);
}

// The master, a silent one, one whose name is not found and the HTTP list,
// at once: the server is listed twice and asked once, and nothing waits
// longer than a master may be silent.
void TestFindRealServers::everyMasterAndTheHttpListAtOnce()
{
    if (m_http.state() != QProcess::Running)
        QSKIP("the HTTP list is not checked: python3 is not installed");
    // Python's server is up once it answers.
    QTRY_VERIFY_WITH_TIMEOUT(run("nsenter", {"--net=/proc/" + QString::number(m_lan.processId()) + "/ns/net", "python3", "-c",
                                             "import urllib.request; urllib.request.urlopen('http://10.9.0.2:8000/servers.bin')"}),
                             10000);
    m_program->shell->run.settings.write(gameProfile(Game::Q3Test).mastersKey,
                                         "master.lan.test:27950 silent.lan.test:27950 gone.lan.test:27950 "
                                         "http://list.lan.test:8000/servers.bin");
    QElapsedTimer took;
    took.start();
    FindServersWindow *window = find("all masters");
    QCOMPARE(window->state->text(), QStringLiteral("1 server found, 1 answered; 2 of 4 master servers answered"));
    QCOMPARE(cellOf(window->servers, 0, FindServersWindow::PlayersColumn).data().toString(), kTwoBots);
    QCOMPARE(window->entryOf(0).address, QStringLiteral("10.9.0.2"));
    // A single search: the silent master's two seconds, then the status and info.
    QVERIFY2(took.elapsed() < 8000, qPrintable(QString::number(took.elapsed())));
    // The HTTP list alone names its server too; what it is not is named.
    window = find("http://list.lan.test:8000/servers.bin");
    QCOMPARE(window->state->text(), QStringLiteral("1 server found, 1 answered"));
    window->master->setCurrentText("http://list.lan.test:8000/nothing.bin");
    window->findButton->click();
    QTRY_COMPARE_WITH_TIMEOUT(window->state->text(),
                              QStringLiteral("list.lan.test:8000/nothing.bin: the server answered 404 File not found"), 5000);
}

// The UDP datagrams that reached the other namespace's host, answered or not.
qint64 datagramsReaching(qint64 pid)
{
    QFile snmp(QStringLiteral("/proc/%1/net/snmp").arg(pid));
    if (!snmp.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> lines = snmp.readAll().split('\n');
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        if (!lines[i].startsWith("Udp: ") || !lines[i + 1].startsWith("Udp: "))
            continue;
        const QList<QByteArray> names = lines[i].simplified().split(' '), values = lines[i + 1].simplified().split(' ');
        qint64 sum = 0;
        for (qsizetype field = 1; field < names.size() && field < values.size(); ++field) {
            if (QList<QByteArray>{"InDatagrams", "NoPorts", "InErrors", "IgnoredMulti"}.contains(names[field]))
                sum += values[field].toLongLong();
        }
        return sum;
    }
    return -1;
}

// A master listing the game server's host on every port, the limited
// broadcast, this LAN's broadcast, a multicast group and loopback: the host
// gets at most two status queries for each of 64 ports, nothing is
// broadcast, and the state line says what was refused.
void TestFindRealServers::aHostileMasterCannotMakeAFlood()
{
    const QList<ListedServer> honest = m_master->servers;
    QList<ListedServer> hostile{listedServer("10.9.0.2", 27960)};
    for (int port = 27960; port < 28960; ++port)
        hostile.append(listedServer("255.255.255.255", quint16(port)));
    for (const char *address : {"10.9.0.255", "224.0.0.1", "127.0.0.1"})
        hostile.append(listedServer(QLatin1String(address), 27960));
    for (int port = 1; port <= 65535; ++port) {
        if (port != 27960)
            hostile.append(listedServer("10.9.0.2", quint16(port)));
    }
    m_master->servers = hostile;
    m_master->perDatagram = 9000; // a datagram's most
    const qint64 before = datagramsReaching(m_lan.processId());
    QVERIFY(before >= 0);
    Main &main = *m_program->main;
    main.ui.mnufindservers->trigger();
    FindServersWindow *window = main.findChild<FindServersWindow *>();
    window->master->setCurrentText("10.9.0.1");
    window->findButton->click();
    // The search keeps the first 65,536 entries listed; all but 64 are refused.
    static_assert(kMostListedServers == 65536);
    const QString final = QStringLiteral("64 servers found, 1 answered; 65,472 listed entries refused");
    QTRY_COMPARE_WITH_TIMEOUT(window->state->text(), final, 15000);
    QTest::qWait(1200); // any resend is out
    const qint64 reached = datagramsReaching(m_lan.processId()) - before;
    QVERIFY2(reached <= 2 * 64 + 8, qPrintable(QString::number(reached)));
    m_master->servers = honest;
    m_master->perDatagram = 100;
}

// A bookmark at this LAN's broadcast address is neither pinged nor asked.
void TestFindRealServers::theLansBroadcastAddressIsNoServer()
{
    Main &main = *m_program->main;
    const qint64 before = datagramsReaching(m_lan.processId());
    main.servers()->append({{"everyone", "10.9.0.255", "27960", "?", "q3"}});
    const int row = main.servers()->rowCount() - 1;
    main.ui.ListView1->selectRow(row);
    main.ui.mnureping->trigger();
    const QModelIndex ping = main.servers()->index(row, 3);
    QTRY_COMPARE(ping.data().toString(), QStringLiteral("999"));
    QTRY_COMPARE(ping.siblingAtColumn(0).data(Qt::AccessibleDescriptionRole).toString(),
                 QStringLiteral("not a server address: 10.9.0.255"));
    QTest::qWait(600);
    QCOMPARE(datagramsReaching(m_lan.processId()), before);
}

int main(int argc, char *argv[])
{
    return runWithPrivateNames<TestFindRealServers>(argc, argv, {}, g_network, g_names);
}

#include "tst_findrealservers.moc"
