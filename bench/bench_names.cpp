// Ping all over 1,000 servers by host name against the same 1,000 by dotted
// address, in one run, on the real window, in a private network and mount
// namespace of its own whose name server is a dnsmasq of its own: the
// servers answer 20 ms late, a third of them stay silent. Reports both wall
// times, their ratio and the event loop's longest stall. No packet, and no
// look-up, leaves the machine.

#include "app/mainwindow.h"
#include "app/program.h"
#include "app/qtdesktop.h"
#include "net/networkprobe.h"
#include "ping/pingallrun.h"
#include "run/serverlistmodel.h"
#include "support/privatenameserver.h"
#include "support/privatenetwork.h"
#include "support/realprogram.h"
#include "support/responder.h"
#include "support/testfiles.h"

#include "windowbenchmarks.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <sched.h>

#include <iostream>
#include <optional>

namespace {

constexpr int kServers = 1000;

QString serverAddress(int i)
{
    return QStringLiteral("198.18.%1.%2").arg(i / 250).arg(1 + i % 250);
}

QString serverName(int i)
{
    return QStringLiteral("s%1.bench.test").arg(i);
}

struct Run {
    double wallMs = 0;
    qint64 longestStallMs = 0;
    int answered = 0;
};

// One ping all over the list on a window of its own.
Run pingAll(const std::function<QString(int)> &addressOf)
{
    const RealProgram program;
    Main *main = program.main;
    for (int i = 0; i < kServers; ++i)
        main->servers()->append({QStringLiteral("s%1").arg(i), addressOf(i), QStringLiteral("27910"), QStringLiteral("?"),
                                 QStringLiteral("q2")});
    Run run;
    QElapsedTimer tick;
    QTimer beat;
    beat.setTimerType(Qt::PreciseTimer);
    QObject::connect(&beat, &QTimer::timeout, [&] { run.longestStallMs = std::max(run.longestStallMs, tick.restart()); });
    tick.start();
    beat.start(1);
    QElapsedTimer clock;
    clock.start();
    main->ui.mnupingall->trigger();
    while (main->findChild<PingAllRun *>())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    run.wallMs = double(clock.nsecsElapsed()) / 1e6;
    for (const ServerEntry &entry : main->servers()->entries())
        run.answered += entry.ping != QLatin1String("999");
    return run;
}

void BM_PingAllByNameAgainstDotted(benchmark::State &state)
{
    Run dotted, named;
    for (auto _ : state) {
        dotted = pingAll(serverAddress);
        named = pingAll(serverName);
        state.SetIterationTime(named.wallMs / 1000);
    }
    state.counters["dotted_wall_ms"] = dotted.wallMs;
    state.counters["named_wall_ms"] = named.wallMs;
    state.counters["named_against_dotted"] = named.wallMs / dotted.wallMs;
    state.counters["longest_stall_ms"] = double(std::max(dotted.longestStallMs, named.longestStallMs));
    state.counters["dotted_answered"] = dotted.answered;
    state.counters["named_answered"] = named.answered;
}

} // namespace

BENCHMARK(BM_PingAllByNameAgainstDotted)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // Before any thread exists: a namespace cannot be entered afterwards.
    using Behaviour = Responder::Behaviour;
    QHash<QString, Behaviour> behaviours;
    QStringList addresses, hosts;
    for (int i = 0; i < kServers; ++i) {
        addresses.append(serverAddress(i));
        hosts.append(serverAddress(i) + u' ' + serverName(i));
        behaviours.insert(serverAddress(i), i % 3 == 0 ? Behaviour::of(Behaviour::Silent) : Behaviour::replying(20));
    }
    const PrivateNetwork network = enterPrivateNetwork(addresses, CLONE_NEWNS);
    if (!network.ready) {
        std::cerr << "no private network namespace: " << network.whyNot.toStdString() << '\n';
        return 1;
    }
    PrivateNameServer names;
    setNetworkSysctl("net/ipv4/icmp_echo_ignore_all", "1");
    setNetworkSysctl("net/ipv4/ping_group_range", "0 0");
    const Responder responder(behaviours);

    return runWindowBenchmarks(argc, argv, [&] {
        const QString whyNot = names.start(hosts);
        if (!whyNot.isEmpty())
            std::cerr << "no name server of our own: " << whyNot.toStdString() << '\n';
        return whyNot.isEmpty();
    });
}
