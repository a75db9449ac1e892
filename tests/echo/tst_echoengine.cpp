#include "app/mainwindow.h"
#include "app/program.h"
#include "app/qtdesktop.h"
#include "echo/asyncechoengine.h"
#include "echo/echoengine.h"
#include "net/networkprobe.h"
#include "ping/pingerwindow.h"
#include "run/serverlistmodel.h"
#include "support/echowait.h"
#include "support/privatenetwork.h"
#include "support/realprogram.h"
#include "support/responder.h"
#include "support/testfiles.h"

#include <QTableView>
#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <cstring>

namespace {

// Test addresses, present only inside the private network.
const QString kAnswers47 = QStringLiteral("192.0.2.1");
const QString kSilent = QStringLiteral("192.0.2.2");
const QString kUnreachable = QStringLiteral("192.0.2.3");
const QString kTtlExpired = QStringLiteral("192.0.2.4");
const QString kParameterProblem = QStringLiteral("192.0.2.5");
const QString kTooLate = QStringLiteral("192.0.2.6");
const QString kStrangers = QStringLiteral("192.0.2.7");
const QString kHugeReply = QStringLiteral("192.0.2.8");
const QString kBadChecksum = QStringLiteral("192.0.2.9");
const QString kRouter = QStringLiteral("192.0.2.254");
// A host that never answers, behind a network card: its echoes reach no reader here.
const QString kBeyondTheCard = QStringLiteral("198.51.100.2");
bool g_beyondTheCard = false;

PrivateNetwork g_network;

EchoReply clearedReply()
{
    EchoReply reply;
    std::memset(&reply, 0, sizeof reply);
    return reply;
}

QString dotted(qint32 address)
{
    const auto value = quint32(address);
    return QStringLiteral("%1.%2.%3.%4")
        .arg(value & 0xFF).arg((value >> 8) & 0xFF).arg((value >> 16) & 0xFF).arg(value >> 24);
}

// An engine that opens only sockets of one kind, and counts what it opened.
struct Engine {
    explicit Engine(IcmpSocketKind only)
        : Engine([this, only](IcmpSocketKind kind) {
              if (kind != only) {
                  errno = EACCES;
                  return -1;
              }
              ++opened;
              return openIcmpSocket(kind);
          })
    {
    }
    explicit Engine(EchoEngine::SocketOpener open)
        : engine([this](const QString &text) { warnings.append(text); }, std::move(open))
    {
    }

    // One echo, waited for on the event loop: the round-trip time, or the
    // negated status; nothing for an address the engine rejects.
    std::optional<qint32> ping(const QString &address, EchoReply &reply)
    {
        return echoAndWait(asynchronous, address, reply);
    }

    QStringList warnings;
    int opened = 0;
    EchoEngine engine;
    AsyncEchoEngine asynchronous{engine};
};

} // namespace

Q_DECLARE_METATYPE(IcmpSocketKind)

class TestEchoEngine : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void loopbackAnswers_data();
    void loopbackAnswers();
    void inThePrivateNetwork_data();
    void inThePrivateNetwork();
    void replyAfter47Milliseconds_data();
    void replyAfter47Milliseconds();
    void silentHostTimesOut_data();
    void silentHostTimesOut();
    void oddRepliesAsTheKernelReadsThem_data();
    void oddRepliesAsTheKernelReadsThem();
    void addressZeroIsNeverSent();
    void rejectedAddressTouchesNothing();
    void forbiddenEchoIsToldOnce();
    void manyEchoesAtOnceShareOneSocket();
    void anotherEchosErrorIsNotThisOnes();
    void moreEchoesThanOneSocketHasSequences();
    void windowWorksWhileASilentServerIsPinged();
    void thePingerWorksWhileASilentHostIsPinged();

private:
    void requireNetwork();
    std::unique_ptr<Responder> m_responder;
};

void TestEchoEngine::initTestCase()
{
    if (!g_network.ready)
        return;
    QVERIFY(setNetworkSysctl("net/ipv4/icmp_echo_ignore_all", "1"));
    // Our group, 0 inside the namespace, may open datagram ICMP sockets here.
    QVERIFY(setNetworkSysctl("net/ipv4/ping_group_range", "0 0"));
    g_beyondTheCard = addSilentNetwork(QStringLiteral("198.51.100.1/24"));
    using B = Responder::Behaviour;
    B huge = B::replying();
    huge.replyData = 40000;
    B badChecksum = B::replying();
    badChecksum.badChecksum = true;
    m_responder = std::make_unique<Responder>(QHash<QString, B>{
        {kAnswers47, B::replying(47)},
        {kSilent, B::of(B::Silent)},
        {kUnreachable, B::error(3, 1, kRouter)},
        {kTtlExpired, B::error(11, 0, kRouter)},
        {kParameterProblem, B::error(12, 0, kRouter)},
        {kTooLate, B::replying(260)},
        {kStrangers, B::of(B::Strangers)},
        {kHugeReply, huge},
        {kBadChecksum, badChecksum},
    });
    QVERIFY(m_responder->isRunning());
}

void TestEchoEngine::requireNetwork()
{
    if (!g_network.ready)
        QSKIP(qPrintable("echoes to the test hosts are not checked: no private network namespace could be made here ("
                          + g_network.whyNot + ")"));
}

void TestEchoEngine::loopbackAnswers_data()
{
    QTest::addColumn<IcmpSocketKind>("kind");
    QTest::newRow("datagram socket") << IcmpSocketKind::Datagram;
    QTest::newRow("raw socket") << IcmpSocketKind::Raw;
}

void TestEchoEngine::loopbackAnswers()
{
    QFETCH(IcmpSocketKind, kind);
    // In the private network the kernel answers loopback only while we let it.
    if (g_network.ready)
        QVERIFY(setNetworkSysctl("net/ipv4/icmp_echo_ignore_all", "0"));
    Engine probe(kind);
    if (!probe.engine.SocketsInitialize()) {
        if (g_network.ready)
            setNetworkSysctl("net/ipv4/icmp_echo_ignore_all", "1");
        QSKIP("echoes on this kind of ICMP socket are not checked: this user may not open one here");
    }
    Engine tested(kind);
    // A loaded machine may take a millisecond now and then: the best of three counts.
    EchoReply reply = clearedReply();
    std::optional<qint32> result;
    for (int attempt = 0; attempt < 3 && result != 0; ++attempt) {
        reply = clearedReply();
        result = tested.ping(QStringLiteral("127.0.0.1"), reply);
    }
    if (g_network.ready)
        QVERIFY(setNetworkSysctl("net/ipv4/icmp_echo_ignore_all", "1"));
    QCOMPARE(result, std::optional<qint32>(0));
    QCOMPARE(reply.status, 0);
    QCOMPARE(reply.roundTripTime, 0); // under a millisecond
    QCOMPARE(dotted(reply.replyAddress), QStringLiteral("127.0.0.1"));
    QCOMPARE(reply.dataSize, qint16(9));
    QCOMPARE(QByteArray(reply.data, 10), QByteArray("Echo This\0", 10));
    // The pointer names the data of the record the engine filled, which the
    // event loop handed over as a copy.
    QVERIFY(reply.dataPointer != 0);
    QVERIFY(reply.options.ttl > 0);
    QVERIFY(tested.warnings.isEmpty());
}

void TestEchoEngine::inThePrivateNetwork_data()
{
    QTest::addColumn<IcmpSocketKind>("kind");
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("from");
    for (IcmpSocketKind kind : {IcmpSocketKind::Datagram, IcmpSocketKind::Raw}) {
        const char *name = kind == IcmpSocketKind::Datagram ? "datagram" : "raw";
        QTest::addRow("%s: host unreachable", name) << kind << kUnreachable << 11003 << kRouter;
        QTest::addRow("%s: ttl expired", name) << kind << kTtlExpired << 11013 << kRouter;
        QTest::addRow("%s: parameter problem", name) << kind << kParameterProblem << 11015 << kRouter;
        QTest::addRow("%s: reply after the time-out", name) << kind << kTooLate << 11010 << "0.0.0.0";
        QTest::addRow("%s: only strangers' replies", name) << kind << kStrangers << 11010 << "0.0.0.0";
    }
}

void TestEchoEngine::inThePrivateNetwork()
{
    requireNetwork();
    QFETCH(IcmpSocketKind, kind);
    QFETCH(QString, address);
    QFETCH(int, status);
    QFETCH(QString, from);
    Engine tested(kind);
    EchoReply reply = clearedReply();
    std::memcpy(reply.data, "kept", 4);
    QElapsedTimer clock;
    clock.start();
    const std::optional<qint32> result = tested.ping(address, reply);
    QVERIFY(clock.elapsed() < 400);
    QCOMPARE(reply.status, status);
    QCOMPARE(result, std::optional<qint32>(-status));
    QCOMPARE(dotted(reply.replyAddress), from);
    QVERIFY(reply.roundTripTime < 200);
    if (status == 11010)
        QCOMPARE(reply.roundTripTime, 0);
    QCOMPARE(QByteArray(reply.data, 4), QByteArray("kept")); // an error carries no reply data
    QCOMPARE(reply.dataSize, qint16(0));
    QVERIFY(tested.opened > 0);
}

void TestEchoEngine::replyAfter47Milliseconds_data()
{
    loopbackAnswers_data();
}

void TestEchoEngine::replyAfter47Milliseconds()
{
    requireNetwork();
    QFETCH(IcmpSocketKind, kind);
    Engine tested(kind);
    EchoReply reply = clearedReply();
    const std::optional<qint32> result = tested.ping(kAnswers47, reply);
    QCOMPARE(reply.status, 0);
    QVERIFY2(reply.roundTripTime >= 47 && reply.roundTripTime < 150,
             qPrintable(QString::number(reply.roundTripTime)));
    QCOMPARE(result, std::optional<qint32>(reply.roundTripTime));
    QCOMPARE(dotted(reply.replyAddress), kAnswers47);
    QCOMPARE(reply.dataSize, qint16(9));
    QCOMPARE(QByteArray(reply.data, 9), QByteArray("Echo This"));
}

void TestEchoEngine::silentHostTimesOut_data()
{
    loopbackAnswers_data();
}

void TestEchoEngine::silentHostTimesOut()
{
    requireNetwork();
    QFETCH(IcmpSocketKind, kind);
    Engine tested(kind);
    EchoReply reply = clearedReply();
    QElapsedTimer clock;
    clock.start();
    const std::optional<qint32> result = tested.ping(kSilent, reply);
    const qint64 waited = clock.elapsed();
    QCOMPARE(result, std::optional<qint32>(-11010));
    QCOMPARE(reply.status, 11010);
    QCOMPARE(reply.roundTripTime, 0);
    QVERIFY2(waited >= 195 && waited < 400, qPrintable(QString::number(waited)));
}

void TestEchoEngine::addressZeroIsNeverSent()
{
    for (const QString &address : {QStringLiteral("localhost"), QStringLiteral("q2.example.net"),
                                   QStringLiteral("0.0.0.0"), QString()}) {
        Engine tested(IcmpSocketKind::Datagram);
        EchoReply reply = clearedReply();
        reply.roundTripTime = 99;
        QCOMPARE(tested.ping(address, reply), std::optional<qint32>(-11018));
        QCOMPARE(reply.status, 11018);
        QCOMPARE(reply.roundTripTime, 0);
        QVERIFY(tested.opened <= 1); // at most the permission check, never an echo
    }
}

void TestEchoEngine::rejectedAddressTouchesNothing()
{
    Engine tested(IcmpSocketKind::Datagram);
    EchoReply reply = clearedReply();
    reply.status = 7;
    QCOMPARE(tested.ping(QStringLiteral("1.2.x.4"), reply), std::nullopt);
    QCOMPARE(tested.ping(QStringLiteral("1.2.3.4.5"), reply), std::nullopt);
    QCOMPARE(reply.status, 7);
    QCOMPARE(tested.opened, 0);
}

void TestEchoEngine::forbiddenEchoIsToldOnce()
{
    Engine tested([](IcmpSocketKind) {
        errno = EPERM;
        return -1;
    });
    for (int i = 0; i < 3; ++i) {
        EchoReply reply = clearedReply();
        QCOMPARE(tested.ping(QStringLiteral("127.0.0.1"), reply), std::optional<qint32>(-11050));
        QCOMPARE(reply.status, 11050);
    }
    QVERIFY(!tested.engine.SocketsInitialize());
    QCOMPARE(tested.warnings, QStringList{EchoEngine::kNotPermitted});
    QCOMPARE(EchoEngine::kNotPermitted,
             QStringLiteral("ICMP echo is not permitted for this user. Allow it with the sysctl "
                            "net.ipv4.ping_group_range, or give the vexto program the cap_net_raw "
                            "capability (setcap cap_net_raw+ep). Until then vexto measures each server with "
                            "the game's own status query."));
}

void TestEchoEngine::oddRepliesAsTheKernelReadsThem_data()
{
    QTest::addColumn<IcmpSocketKind>("kind");
    QTest::newRow("datagram socket") << IcmpSocketKind::Datagram;
    QTest::newRow("raw socket") << IcmpSocketKind::Raw;
}

// Both kinds of socket give the same answer for the same packets: the kernel
// drops a bad checksum before a datagram socket sees it, so the raw path must
// too; a reply larger than the record's size field counts as its largest size.
void TestEchoEngine::oddRepliesAsTheKernelReadsThem()
{
    requireNetwork();
    QFETCH(IcmpSocketKind, kind);
    Engine tested(kind);
    EchoReply reply = clearedReply();
    QCOMPARE(tested.ping(kBadChecksum, reply), std::optional<qint32>(-11010));
    QCOMPARE(reply.dataSize, qint16(0));

    reply = clearedReply();
    tested.ping(kHugeReply, reply);
    QCOMPARE(reply.status, 0);
    QCOMPARE(reply.dataSize, qint16(32767));
    QCOMPARE(QByteArray(reply.data, 250), QByteArray(250, 'r'));
}

// Echoes to answering, silent and unreachable hosts and to one that floods
// strangers' replies, all out at once on one socket; the event loop keeps
// running throughout.
void TestEchoEngine::manyEchoesAtOnceShareOneSocket()
{
    requireNetwork();
    Engine tested(IcmpSocketKind::Datagram);
    struct Expected {
        QString address;
        qint32 status;
    };
    QList<Expected> expected;
    // One echo to the host that floods replies to other sequences: those could
    // be the sequences of other echoes to it.
    expected << Expected{kStrangers, 11010};
    for (int i = 0; i < 10; ++i)
        expected << Expected{kAnswers47, 0} << Expected{kSilent, 11010} << Expected{kUnreachable, 11003};
    QList<EchoReply> replies(expected.size());
    int answered = 0;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < expected.size(); ++i) {
        QVERIFY(tested.asynchronous.ping(expected[i].address, clearedReply(), [&, i](const EchoReply &reply) {
            replies[i] = reply;
            ++answered;
        }));
    }
    QCOMPARE(tested.asynchronous.pending(), expected.size());
    // A 1 ms timer: how late it fires is how long the loop was kept from its events.
    qint64 longestStall = 0;
    QElapsedTimer tick;
    tick.start();
    QTimer beat;
    beat.setTimerType(Qt::PreciseTimer);
    connect(&beat, &QTimer::timeout, this, [&] {
        longestStall = qMax(longestStall, tick.restart());
    });
    beat.start(1);
    QTRY_COMPARE_WITH_TIMEOUT(answered, int(expected.size()), 2000);
    QVERIFY2(clock.elapsed() < 400, qPrintable(QString::number(clock.elapsed())));
    QVERIFY2(longestStall < 20, qPrintable(QString::number(longestStall)));
    for (int i = 0; i < expected.size(); ++i) {
        QCOMPARE(replies[i].status, expected[i].status);
        if (expected[i].status == 0)
            QVERIFY2(replies[i].roundTripTime >= 47 && replies[i].roundTripTime < 60,
                     qPrintable(QString::number(replies[i].roundTripTime)));
    }
    QCOMPARE(tested.opened, 1);
    QCOMPARE(tested.asynchronous.pending(), 0);
}

// A host's "unreachable" arrives while nobody reads the socket, as in the
// middle of ping all's sending: the echoes sent next still reach their hosts,
// and the unreachable host still gets its own error.
void TestEchoEngine::anotherEchosErrorIsNotThisOnes()
{
    requireNetwork();
    Engine tested(IcmpSocketKind::Datagram);
    QList<EchoReply> replies;
    const auto record = [&replies](const EchoReply &reply) { replies.append(reply); };
    QVERIFY(tested.asynchronous.ping(kUnreachable, clearedReply(), record));
    QThread::msleep(50); // the router's error is on the socket now, unread
    for (int i = 0; i < 3; ++i)
        QVERIFY(tested.asynchronous.ping(kAnswers47, clearedReply(), record));
    QCOMPARE(tested.asynchronous.pending(), 4);
    QTRY_COMPARE(replies.size(), 4);
    QList<qint32> statuses;
    for (const EchoReply &reply : std::as_const(replies))
        statuses.append(reply.status);
    QCOMPARE(statuses, (QList<qint32>{11003, 0, 0, 0}));
}

// A socket has 65,536 sequences: the echoes beyond them go out on a second
// socket, and their answers find them there.
void TestEchoEngine::moreEchoesThanOneSocketHasSequences()
{
    requireNetwork();
    Engine tested(IcmpSocketKind::Datagram);
    constexpr int kSilentOnes = 1 << 16;
    // The silent echoes leave through a network card, where the responder never
    // reads them: however loaded the machine, it answers the ten at once. On
    // loopback it would first have to read the 65,536.
    if (!g_beyondTheCard)
        qWarning("not checked here: echoes beyond a network card (no veth pair could be made); the silent ones go "
                 "to the responder, which may answer the others late on a loaded machine");
    const QString silent = g_beyondTheCard ? kBeyondTheCard : kSilent;
    QHash<qint32, int> statuses;
    QList<qint32> answeredTimes;
    int done = 0;
    for (int i = 0; i < kSilentOnes; ++i) {
        QVERIFY(tested.asynchronous.ping(silent, clearedReply(), [&](const EchoReply &reply) {
            ++statuses[reply.status];
            ++done;
        }));
    }
    QCOMPARE(tested.opened, 1);
    for (int i = 0; i < 10; ++i) {
        QVERIFY(tested.asynchronous.ping(kAnswers47, clearedReply(), [&](const EchoReply &reply) {
            if (reply.status == 0)
                answeredTimes.append(reply.roundTripTime);
            ++done;
        }));
    }
    QCOMPARE(tested.opened, 2);
    QCOMPARE(tested.asynchronous.pending(), kSilentOnes + 10);
    QTRY_COMPARE_WITH_TIMEOUT(done, kSilentOnes + 10, 5000);
    QCOMPARE(statuses, (QHash<qint32, int>{{11010, kSilentOnes}}));
    // The times can only be at least the responder's delay.
    QCOMPARE(answeredTimes.size(), 10);
    for (const qint32 time : std::as_const(answeredTimes))
        QVERIFY2(time >= 47 && time < 200, qPrintable(QString::number(time)));
    QCOMPARE(tested.asynchronous.pending(), 0);
}

// The real program's re-ping of a silent server: the window handles its
// events while the echo is out, and shows "999" after the time-out.
void TestEchoEngine::windowWorksWhileASilentServerIsPinged()
{
    requireNetwork();
    const RealProgram program;
    Main *main = program.main;
    main->servers()->append({QStringLiteral("silent"), kSilent, QStringLiteral("27910"), QStringLiteral("old"),
                             QStringLiteral("q2")});
    main->ui.ListView1->selectRow(0);
    bool handled = false;
    QTimer::singleShot(0, this, [&] { handled = true; });
    QElapsedTimer clock;
    clock.start();
    main->ui.mnureping->trigger();
    QVERIFY(clock.elapsed() < 20);
    QTRY_VERIFY(handled);
    QVERIFY(clock.elapsed() < 100);
    QCOMPARE(main->servers()->entries().first().ping, QStringLiteral("old"));
    QTRY_COMPARE(main->servers()->entries().first().ping, QStringLiteral("999"));
    QVERIFY(clock.elapsed() >= 195);
}

// The advanced ping window's "ping!" of a silent host: the click returns at
// once, the window handles its events while the echo is out, and the boxes
// show the time-out when it comes.
void TestEchoEngine::thePingerWorksWhileASilentHostIsPinged()
{
    requireNetwork();
    const RealProgram program;
    Main *main = program.main;
    main->ui.mnupinger->trigger();
    PingerWindow *pinger = main->findChild<PingerWindow *>();
    QVERIFY(pinger);
    pinger->Text3->setText(kSilent);
    bool handled = false;
    QTimer::singleShot(0, this, [&] { handled = true; });
    pinger->Command2->click();
    // Before the echo's time-out, whatever the machine's load: the event came first.
    QCOMPARE(pinger->Text1[0]->text(), QString());
    QTRY_VERIFY(handled);
    QCOMPARE(pinger->Text1[0]->text(), QString());
    QTRY_COMPARE(pinger->Text1[0]->text(), QStringLiteral("11010   [ ip req timed out ]"));
}

int main(int argc, char *argv[])
{
    // Before any thread exists: a namespace cannot be entered afterwards.
    g_network = enterPrivateNetwork({kAnswers47, kSilent, kUnreachable, kTtlExpired,
                                     kParameterProblem, kTooLate, kStrangers, kHugeReply, kBadChecksum});
    // The window test needs widgets; no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    TestEchoEngine test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_echoengine.moc"
