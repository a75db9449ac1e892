#include "app/mainwindow.h"
#include "app/program.h"
#include "app/qtdesktop.h"
#include "base/addresstolong.h"
#include "net/nameresolver.h"
#include "net/networkprobe.h"
#include "query/serverinfowindow.h"
#include "run/serverlistmodel.h"
#include "support/privatenamesmain.h"
#include "support/realprogram.h"
#include "support/responder.h"
#include "support/udpgameresponder.h"
#include "widgets/elidedlabel.h"

#include <QTableView>
#include <QAction>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QHostInfo>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QUdpSocket>

#include <csignal>
#include <cstdio>

// Real look-ups, and only of the test's own: a private network and mount
// namespace whose /etc/resolv.conf names a dnsmasq of the test's own on
// 127.0.0.1, which answers for names under .test and forwards nothing.
namespace {

const QString kArena = QStringLiteral("192.0.2.1"); // answers the echo after 20 ms and the game after 5
const QString kSilent = QStringLiteral("192.0.2.2");
const QString kMany = QStringLiteral("192.0.2.3");

PrivateNetwork g_network;
PrivateNameServer *g_names = nullptr;

} // namespace

class TestNameLookup : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void answersFailuresAndTheirKeeping();
    void aSlowNameServerHoldsUpNoOtherName();
    void pingAllOverNamesInTheRealWindow();
    void theProgramEndsWithoutWaitingForLookUps();

};

void TestNameLookup::initTestCase()
{
    if (!g_network.ready)
        QSKIP(qPrintable("real look-ups are not checked: no private network and mount namespace could be made here ("
                          + g_network.whyNot + ")"));
    const QString whyNot = g_names->start({kArena + " arena.test", kSilent + " silent.test"},
                                          {"--address=/many.test/" + kMany});
    if (!whyNot.isEmpty())
        QSKIP(qPrintable("real look-ups are not checked: " + whyNot));
}

void TestNameLookup::init()
{
    QVERIFY(g_names->useNameServers("nameserver 127.0.0.1\n"));
}

void TestNameLookup::answersFailuresAndTheirKeeping()
{
    NameResolver resolver;
    QHash<QString, std::optional<QString>> answers;
    for (const char *name : {"arena.test", "ARENA.test", "gone.test", "localhost"}) {
        resolver.lookUp(QLatin1String(name), [&answers, name](const std::optional<QString> &address) {
            answers.insert(QLatin1String(name), address);
        });
    }
    QVERIFY(answers.isEmpty()); // never before the call returns
    QTRY_COMPARE(answers.size(), 4);
    QCOMPARE(answers.value("arena.test"), std::optional(kArena));
    QCOMPARE(answers.value("ARENA.test"), std::optional(kArena)); // a name is one name in any case
    QCOMPARE(answers.value("gone.test"), std::nullopt);
    QCOMPARE(answers.value("localhost"), std::optional(QStringLiteral("127.0.0.1")));
    // With the name server stopped, the answers and the failure are still kept.
    ::kill(pid_t(g_names->processId()), SIGSTOP);
    answers.clear();
    QElapsedTimer clock;
    clock.start();
    for (const char *name : {"arena.test", "gone.test"}) {
        resolver.lookUp(QLatin1String(name), [&answers, name](const std::optional<QString> &address) {
            answers.insert(QLatin1String(name), address);
        });
    }
    QTRY_COMPARE(answers.size(), 2);
    ::kill(pid_t(g_names->processId()), SIGCONT);
    QVERIFY(clock.elapsed() < 100);
    QCOMPARE(answers.value("arena.test"), std::optional(kArena));
    QCOMPARE(answers.value("gone.test"), std::nullopt);
}

// A name server that never answers is asked first: each look-up waits a
// second for it. Many names side by side take about that second, not one per
// name, and the window's thread keeps running.
void TestNameLookup::aSlowNameServerHoldsUpNoOtherName()
{
    QUdpSocket silent; // bound, never read
    QVERIFY(silent.bind(QHostAddress(QStringLiteral("127.0.0.2")), 53));
    QVERIFY(g_names->useNameServers("nameserver 127.0.0.2\nnameserver 127.0.0.1\n"));
    NameResolver resolver;
    constexpr int kNames = 32;
    int answered = 0;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < kNames; ++i) {
        resolver.lookUp(QStringLiteral("n%1.many.test").arg(i), [&answered](const std::optional<QString> &address) {
            answered += address == std::optional(kMany);
        });
    }
    qint64 longestStall = 0;
    QElapsedTimer tick;
    tick.start();
    QTimer beat;
    connect(&beat, &QTimer::timeout, this, [&] { longestStall = qMax(longestStall, tick.restart()); });
    beat.start(5);
    QTRY_COMPARE_WITH_TIMEOUT(answered, kNames, 20000);
    const qint64 took = clock.elapsed();
    QVERIFY2(took >= 900, qPrintable(QString::number(took))); // the silent server was asked
    QVERIFY2(took < 5000, qPrintable(QString::number(took))); // 32 one after the other would take 32 s
    QVERIFY2(longestStall < 50, qPrintable(QString::number(longestStall)));
}

// The real program: ping all over names and dotted addresses, a silent host's
// name and a name that does not exist, with ICMP and the game's own server.
void TestNameLookup::pingAllOverNamesInTheRealWindow()
{
    QVERIFY(setNetworkSysctl("net/ipv4/icmp_echo_ignore_all", "1"));
    QVERIFY(setNetworkSysctl("net/ipv4/ping_group_range", "0 0"));
    using B = Responder::Behaviour;
    Responder hosts({{kArena, B::replying(20)}, {kSilent, B::of(B::Silent)}});
    QVERIFY(hosts.isRunning());
    UdpGameResponder games(27910, {{quint32(*AddressToLong(kArena)), 5}});
    const RealProgram program;
    Main *main = program.main;
    main->servers()->append({{"by name", "arena.test", "27910", "?", "q3"},
                             {"by number", kArena, "27910", "?", "q3"},
                             {"silent", "silent.test.", "27910", "?", "q3"},
                             {"gone", "gone.test", "27910", "?", "q3"}});
    main->ui.mnupingall->trigger();
    const auto ping = [&main](int row) { return main->servers()->entries().at(row).ping; };
    QTRY_COMPARE_WITH_TIMEOUT(ping(3), QStringLiteral("999"), 5000);
    for (int row : {0, 1}) {
        bool number = false;
        const int time = ping(row).toInt(&number);
        QVERIFY2(number && time >= 20 && time < 60, qPrintable(ping(row)));
    }
    QCOMPARE(ping(2), QStringLiteral("999"));
    const auto note = [&main](int row) {
        return main->servers()->index(row, 0).data(Qt::AccessibleDescriptionRole).toString();
    };
    QTRY_VERIFY(note(0).contains(QStringLiteral("the game answered in")));
    QCOMPARE(note(3), QStringLiteral("host name not found: gone.test"));
    QCOMPARE(main->servers()->entries().first().address, QStringLiteral("arena.test")); // kept as typed
    // Server info asks the name's server.
    main->ui.ListView1->selectRow(0);
    main->ui.mnuserverinfo->trigger();
    auto *info = main->findChild<ServerInfoWindow *>();
    QVERIFY(info);
    QCOMPARE(info->windowTitle(), QStringLiteral("server info - by name"));
    QTRY_COMPARE(info->hostName->text(), QStringLiteral("bench server"));
}

// The child's part of theProgramEndsWithoutWaitingForLookUps, in the
// parent's namespaces: the real program pings all of 2,000 names that a
// silent name server holds, is closed, says so, and returns from main.
int endWithLookUpsOut(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    RealProgram program;
    QList<ServerEntry> named;
    for (int i = 0; i < 2000; ++i)
        named.append({QStringLiteral("n%1").arg(i), QStringLiteral("n%1.many.test").arg(i), "27960", "?", "q3"});
    program.main->servers()->append(named);
    program.main->ui.mnupingall->trigger();
    QTest::qWait(300);
    program.main->ui.mnuautosave->setChecked(false); // no file dialog at the exit
    program.main->close(); // the exit's writes
    std::printf("closed\n");
    std::fflush(stdout);
    return 0;
}

// Closing vexto while 2,000 look-ups wait for a name server that does not
// answer: the process ends at once after the exit's writes, without the
// look-ups, which cannot be cancelled.
void TestNameLookup::theProgramEndsWithoutWaitingForLookUps()
{
    QUdpSocket silent; // bound, never read
    QVERIFY(silent.bind(QHostAddress(QStringLiteral("127.0.0.2")), 53));
    QVERIFY(g_names->useNameServers("nameserver 127.0.0.2\noptions timeout:8\n"));
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--end-with-look-ups-out")});
    QVERIFY(child.waitForStarted());
    QByteArray said;
    QTRY_VERIFY2_WITH_TIMEOUT((said += child.readAllStandardOutput()).contains("closed"),
                              qPrintable(said + child.readAllStandardError()), 20000);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(child.state() == QProcess::NotRunning || child.waitForFinished(5000));
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
}

int main(int argc, char *argv[])
{
    if (argc > 1 && qstrcmp(argv[1], "--end-with-look-ups-out") == 0)
        return endWithLookUpsOut(1, argv);
    return runWithPrivateNames<TestNameLookup>(argc, argv, {kArena, kSilent, kMany}, g_network, g_names);
}

#include "tst_namelookup.moc"
