// Ping all as the user runs it, in a private network namespace of its own
// against a responder with injected delays: 1,000 servers, a third of them
// silent, the rest answering after 5, 50 or 150 ms. Side by side in one run:
// the wall time of the real command on the real window, the sequential
// engine's time (estimated from a tenth of the list), how long the event loop
// was kept from its events, and the measured times against the sequential
// engine's and Linux's own ping. Then 64 servers answering after 50 ms at
// once. No packet leaves the machine.

#include "app/mainwindow.h"
#include "app/program.h"
#include "app/qtdesktop.h"
#include "echo/asyncechoengine.h"
#include "echo/echoengine.h"
#include "iputilsping.h"
#include "net/networkprobe.h"
#include "ping/pingallrun.h"
#include "run/serverlistmodel.h"
#include "stallwatch.h"
#include "support/echowait.h"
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

#include <cstring>
#include <iostream>

namespace {

constexpr int kServers = 1000;
constexpr int kDelays[] = {5, 50, 150};
constexpr int kTogether = 64;

QString serverAddress(int i)
{
    return QStringLiteral("198.18.%1.%2").arg(i / 250).arg(1 + i % 250);
}

// A third silent, the rest after 5, 50 or 150 ms in turn; 0 stands for silent.
int delayOf(int i)
{
    return i % 3 == 0 ? 0 : kDelays[(i / 3) % 3];
}

QString togetherAddress(int i)
{
    return QStringLiteral("198.19.0.%1").arg(1 + i);
}

void waitFor(const std::function<bool()> &done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

// The largest difference between a measured time and a reference for its delay.
double worstDifference(const QList<int> &measured, const QList<int> &delays, const QHash<int, double> &reference)
{
    double worst = 0;
    for (int i = 0; i < measured.size(); ++i) {
        if (delays[i] != 0 && reference.contains(delays[i]))
            worst = std::max(worst, std::abs(measured[i] - reference[delays[i]]));
    }
    return worst;
}

void BM_PingAllThousandServers(benchmark::State &state)
{
    const RealProgram program;
    Main *main = program.main;
    QList<int> delays;
    for (int i = 0; i < kServers; ++i) {
        main->servers()->append({QStringLiteral("s%1").arg(i), serverAddress(i), QStringLiteral("27910"),
                                 QStringLiteral("?"), QStringLiteral("q2")});
        delays.append(delayOf(i));
    }
    double wall = 0;
    StallWatch stalls;
    for (auto _ : state) {
        stalls.start();
        QElapsedTimer clock;
        clock.start();
        main->ui.mnupingall->trigger();
        waitFor([&] { return !main->findChild<PingAllRun *>(); });
        wall = double(clock.nsecsElapsed()) / 1e6;
        state.SetIterationTime(wall / 1000);
    }

    // One echo after the other over a tenth of the list, and Linux's ping per delay.
    EchoEngine engine([](const QString &warning) { std::cerr << warning.toStdString() << '\n'; });
    AsyncEchoEngine oneAtATime(engine);
    QHash<int, double> sequential, iputils;
    QHash<int, int> counted;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < kServers / 10; ++i) {
        EchoReply reply;
        std::memset(&reply, 0, sizeof reply);
        echoAndWait(oneAtATime, serverAddress(i), reply);
        if (delays[i] != 0) {
            sequential[delays[i]] += reply.roundTripTime;
            ++counted[delays[i]];
        }
    }
    const double sequentialWall = double(clock.nsecsElapsed()) / 1e6 * 10;
    for (int delay : kDelays) {
        sequential[delay] /= counted[delay];
        const int index = int(std::find(delays.cbegin(), delays.cend(), delay) - delays.cbegin());
        if (const std::optional<double> ping = iputilsAverageMs(serverAddress(index), 5))
            iputils[delay] = *ping;
    }
    QList<int> measured;
    for (const ServerEntry &entry : main->servers()->entries())
        measured.append(entry.ping.toInt());
    state.counters["wall_ms"] = wall;
    state.counters["sequential_estimate_ms"] = sequentialWall;
    state.counters["longest_stall_ms"] = double(stalls.longest());
    state.counters["worst_against_sequential_ms"] = worstDifference(measured, delays, sequential);
    if (!iputils.isEmpty())
        state.counters["worst_against_iputils_ms"] = worstDifference(measured, delays, iputils);
    int silentShownSilent = 0;
    for (int i = 0; i < kServers; ++i)
        silentShownSilent += delays[i] == 0 && measured[i] == 999;
    state.counters["silent_shown_999"] = silentShownSilent;
}

void BM_SixtyFourAnsweringAfter50ms(benchmark::State &state)
{
    EchoEngine engine([](const QString &warning) { std::cerr << warning.toStdString() << '\n'; });
    AsyncEchoEngine asynchronous(engine);
    double worst = 0;
    for (auto _ : state) {
        int answered = 0;
        for (int i = 0; i < kTogether; ++i) {
            EchoReply cleared;
            std::memset(&cleared, 0, sizeof cleared);
            asynchronous.ping(togetherAddress(i), cleared, [&](const EchoReply &reply) {
                ++answered;
                worst = std::max(worst, std::abs(double(reply.roundTripTime) - 50));
                if (reply.status != 0)
                    worst = 1000;
            });
        }
        waitFor([&] { return answered == kTogether; });
    }
    state.counters["worst_difference_ms"] = worst;
}

} // namespace

BENCHMARK(BM_PingAllThousandServers)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SixtyFourAnsweringAfter50ms)->Iterations(5)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // Before any thread exists: a namespace cannot be entered afterwards.
    using Behaviour = Responder::Behaviour;
    QHash<QString, Behaviour> behaviours;
    QStringList addresses;
    for (int i = 0; i < kServers; ++i) {
        addresses.append(serverAddress(i));
        behaviours.insert(serverAddress(i), delayOf(i) == 0 ? Behaviour::of(Behaviour::Silent)
                                                            : Behaviour::replying(delayOf(i)));
    }
    for (int i = 0; i < kTogether; ++i) {
        addresses.append(togetherAddress(i));
        behaviours.insert(togetherAddress(i), Behaviour::replying(50));
    }
    const PrivateNetwork network = enterPrivateNetwork(addresses);
    if (!network.ready) {
        std::cerr << "no private network namespace: " << network.whyNot.toStdString() << '\n';
        return 1;
    }
    setNetworkSysctl("net/ipv4/icmp_echo_ignore_all", "1");
    setNetworkSysctl("net/ipv4/ping_group_range", "0 0");
    const Responder responder(behaviours);

    return runWindowBenchmarks(argc, argv);
}
