// Ping all over 1,000, 10,000 and 100,000 game servers (a third down, the
// rest answering the echo and the game's status query after 20 ms), run as
// the user runs it: Ctrl+A with the focus on the list of the real window
// (offscreen). Side by side in one run: fping
// (-i0 -t200 -c1) on the same hosts (two fpings on halves side by side at
// 100,000, since one fping stops at 65,535 hosts), the limit (the 200 ms
// deadline plus the time the pacer takes to send), the longest the event
// loop was kept from its events, the run's peak memory over the idle program
// holding the same list, and how late the responders answered. Everything in a
// private network namespace whose 198.18.0.0/15 is all on loopback and whose
// 100.64.0.0/16 goes to a black hole: no packet leaves the machine.

#include "app/mainwindow.h"
#include "base/addresstolong.h"
#include "base/pacing.h"
#include "ping/pingallrun.h"
#include "run/serverlistmodel.h"
#include "stallwatch.h"
#include "support/blackhole.h"
#include "support/privatenetwork.h"
#include "support/realprogram.h"
#include "support/responder.h"
#include "support/udpgameresponder.h"

#include "windowbenchmarks.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryFile>
#include <QTest>
#include <QTimer>

#include <iostream>
#include <sys/resource.h>

namespace {

constexpr int kMost = 100000;
constexpr int kDelayMs = 20;
const Responder *g_responder = nullptr;
const UdpGameResponder *g_games = nullptr;

bool isSilent(int i)
{
    return i % 3 == 0;
}

// Every third server is down: its address is routed to a black hole, which
// drops echoes and status queries alike. The others are this namespace's
// own: the responder answers their echoes, the game responder their status
// queries.
QString serverAddress(int i)
{
    if (isSilent(i)) {
        const int k = i / 3;
        return QStringLiteral("100.64.%1.%2").arg(k / 250).arg(1 + k % 250);
    }
    const int k = i - i / 3 - 1; // the servers that answer before this one
    const int block = k / 250;
    return QStringLiteral("198.%1.%2.%3").arg(18 + block / 256).arg(block % 256).arg(1 + k % 250);
}

// The process's resident memory now and at its peak since the last reset, in KiB.
qint64 statusField(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toLongLong();
    }
    return 0;
}

// The CPU time the calling thread has used, user and system, in ms.
double threadCpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3
           + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

void resetPeakMemory()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

void BM_PingAllSizes(benchmark::State &state)
{
    const int count = int(state.range(0));
    const RealProgram program;
    Main *main = program.main;
    QList<ServerEntry> entries;
    entries.reserve(count);
    for (int i = 0; i < count; ++i)
        entries.append({QStringLiteral("s%1").arg(i), serverAddress(i), QStringLiteral("27960"), QStringLiteral("?"),
                        QStringLiteral("q3")});
    main->servers()->append(entries);
    entries.clear();
    main->show();
    main->activateWindow();
    (void)QTest::qWaitForWindowActive(main);
    main->ui.ListView1->setFocus();
    QCoreApplication::processEvents();
    double wall = 0;
    double windowCpu = 0;
    StallWatch stalls;
    qint64 peakOverIdle = 0;
    for (auto _ : state) {
        // The status queries of the run before have all ended by now.
        QTest::qWait(1200);
        const qint64 idle = statusField("VmRSS:");
        resetPeakMemory();
        const_cast<Responder *>(g_responder)->resetLateness();
        const_cast<UdpGameResponder *>(g_games)->resetLateness();
        stalls.start();
        QElapsedTimer clock;
        clock.start();
        const double cpuBefore = threadCpuMs();
        QTest::keyClick(main->ui.ListView1, Qt::Key_A, Qt::ControlModifier);
        if (PingAllRun *run = main->findChild<PingAllRun *>()) {
            QEventLoop untilEnded; // sleeps between events, as the program's own loop does
            QObject::connect(run, &QObject::destroyed, &untilEnded, &QEventLoop::quit);
            untilEnded.exec();
        }
        wall = double(clock.nsecsElapsed()) / 1e6;
        windowCpu = threadCpuMs() - cpuBefore;
        state.SetIterationTime(wall / 1000);
        stalls.stop();
        QTest::qWait(1100); // the status queries beside the echoes end
        peakOverIdle = std::max(peakOverIdle, statusField("VmHWM:") - idle); // the first run's is the honest one
    }
    int shown999 = 0, answered = 0;
    for (int i = 0; i < count; ++i) {
        const QString &ping = main->servers()->entries().at(i).ping;
        shown999 += isSilent(i) && ping == QStringLiteral("999");
        answered += !isSilent(i) && ping.toInt() >= kDelayMs && ping.toInt() < kDelayMs + 5;
    }
    state.counters["wall_ms"] = wall;
    state.counters["window_cpu_ms"] = windowCpu; // the window's thread, kernel included
    state.counters["limit_ms"] = 200.0 + double(count) / kSendsPerMillisecond;
    state.counters["longest_stall_ms"] = double(stalls.longest());
    state.counters["peak_over_idle_mib"] = double(peakOverIdle) / 1024;
    state.counters["silent_shown_999"] = shown999;
    state.counters["answered_in_time"] = answered;
    state.counters["responder_late_ms"] = double(g_responder->worstLateness().count()) / 1000;
    state.counters["game_late_ms"] = double(g_games->worstLateness().count()) / 1000;
}

// fping on the same hosts, one fping per 50,000 of them, side by side.
void BM_FpingSizes(benchmark::State &state)
{
    const int count = int(state.range(0));
    const QString fping = QStandardPaths::findExecutable(QStringLiteral("fping"));
    if (fping.isEmpty()) {
        state.SkipWithError("fping is not installed");
        return;
    }
    constexpr int kPerFping = 50000;
    QList<std::shared_ptr<QTemporaryFile>> lists;
    for (int first = 0; first < count; first += kPerFping) {
        auto list = std::make_shared<QTemporaryFile>();
        list->open();
        for (int i = first; i < std::min(count, first + kPerFping); ++i)
            list->write(serverAddress(i).toLatin1() + '\n');
        list->flush();
        lists.append(list);
    }
    for (auto _ : state) {
        const_cast<Responder *>(g_responder)->resetLateness();
        QElapsedTimer clock;
        clock.start();
        QList<std::shared_ptr<QProcess>> running;
        for (const auto &list : lists) {
            auto process = std::make_shared<QProcess>();
            process->start(fping, {"-i0", "-t200", "-c1", "-q", "-f", list->fileName()});
            running.append(process);
        }
        for (const auto &process : running)
            process->waitForFinished(120000);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
    state.counters["responder_late_ms"] = double(g_responder->worstLateness().count()) / 1000;
}

} // namespace

BENCHMARK(BM_PingAllSizes)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FpingSizes)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // Before any thread exists: a namespace cannot be entered afterwards.
    const PrivateNetwork network = enterPrivateNetwork({});
    if (!network.ready || !addLocalRange(QStringLiteral("198.18.0.0/15"))) {
        std::cerr << "no private network namespace with 198.18.0.0/15: " << network.whyNot.toStdString() << '\n';
        return 1;
    }
    Blackhole down(QStringLiteral("100.64.0.0/16"));
    if (!down.isRunning()) {
        std::cerr << "no tun interface for the servers that are down\n";
        return 1;
    }
    setNetworkSysctl("net/ipv4/icmp_echo_ignore_all", "1");
    setNetworkSysctl("net/ipv4/ping_group_range", "0 0");
    using Behaviour = Responder::Behaviour;
    QHash<QString, Behaviour> behaviours;
    QHash<quint32, int> gameDelays;
    for (int i = 0; i < kMost; ++i) {
        if (!isSilent(i)) {
            behaviours.insert(serverAddress(i), Behaviour::replying(kDelayMs));
            // The games answer a little later than the echo, each after its own
            // time, so that no two neighbours' notes read alike.
            gameDelays.insert(quint32(*AddressToLong(serverAddress(i))), kDelayMs + i % 10);
        }
    }
    Responder responder(behaviours);
    UdpGameResponder games(27960, gameDelays);
    // As on a network, a send never wakes the host that receives it.
    constexpr std::chrono::microseconds kReadEvery(200);
    responder.readEvery(kReadEvery);
    games.readEvery(kReadEvery);
    down.readEvery(kReadEvery);
    g_responder = &responder;
    g_games = &games;
    return runWindowBenchmarks(argc, argv);
}
