// Ping all over 1,000, 10,000 and 100,000 servers (a third silent, the rest
// answering after 20 ms), run as the user runs it: Ctrl+A with the focus on
// the list of the real window (offscreen). Side by side in one run: fping
// (-i0 -t200 -c1) on the same hosts (two fpings on halves side by side at
// 100,000, since one fping stops at 65,535 hosts), the limit (the 200 ms
// deadline plus the time the pacer takes to send), the longest the event
// loop was kept from its events, the run's peak memory over the idle program
// holding the same list, and how late the responder answered. Everything in a
// private network namespace whose 198.18.0.0/15 is all on loopback: no packet
// leaves the machine.

#include "app/mainwindow.h"
#include "app/pacing.h"
#include "list/serverlistmodel.h"
#include "ping/pingallrun.h"
#include "support/privatenetwork.h"
#include "support/realprogram.h"
#include "support/responder.h"
#include "stallwatch.h"

#include "windowbenchmarks.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryFile>
#include <QTest>
#include <QTimer>

#include <iostream>

namespace {

constexpr int kMost = 100000;
constexpr int kDelayMs = 20;
const Responder *g_responder = nullptr;

QString serverAddress(int i)
{
    const int block = i / 250;
    return QStringLiteral("198.%1.%2.%3").arg(18 + block / 256).arg(block % 256).arg(1 + i % 250);
}

bool isSilent(int i)
{
    return i % 3 == 0;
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
    Main *main = program.main.get();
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
    StallWatch stalls;
    qint64 peakOverIdle = 0;
    for (auto _ : state) {
        // The status queries of the run before have all ended by now.
        QTest::qWait(1200);
        const qint64 idle = statusField("VmRSS:");
        resetPeakMemory();
        const_cast<Responder *>(g_responder)->resetLateness();
        stalls.start();
        QElapsedTimer clock;
        clock.start();
        QTest::keyClick(main->ui.ListView1, Qt::Key_A, Qt::ControlModifier);
        while (main->findChild<PingAllRun *>())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        wall = double(clock.nsecsElapsed()) / 1e6;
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
    state.counters["limit_ms"] = 200.0 + double(count) / kSendsPerMillisecond;
    state.counters["longest_stall_ms"] = double(stalls.longest());
    state.counters["peak_over_idle_mib"] = double(peakOverIdle) / 1024;
    state.counters["silent_shown_999"] = shown999;
    state.counters["answered_in_time"] = answered;
    state.counters["responder_late_ms"] = double(g_responder->worstLateness().count()) / 1000;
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
    setNetworkSysctl("net/ipv4/icmp_echo_ignore_all", "1");
    setNetworkSysctl("net/ipv4/ping_group_range", "0 0");
    using Behaviour = Responder::Behaviour;
    QHash<QString, Behaviour> behaviours;
    for (int i = 0; i < kMost; ++i) {
        if (!isSilent(i))
            behaviours.insert(serverAddress(i), Behaviour::replying(kDelayMs));
    }
    const Responder responder(behaviours);
    g_responder = &responder;
    return runWindowBenchmarks(argc, argv);
}
