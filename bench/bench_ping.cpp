// The echo engine against Linux's own ping: the cost of one echo on loopback
// (sent and its answer waited for on the event loop),
// the measured time against a responder's injected delays, and how long a
// silent host takes to time out. Runs in a private network namespace of its
// own; no packet leaves the machine.

#include "echo/asyncechoengine.h"
#include "echo/echoengine.h"
#include "iputilsping.h"
#include "support/echowait.h"
#include "support/privatenetwork.h"
#include "support/responder.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstring>
#include <iostream>

namespace {

const QString kLoopback = QStringLiteral("127.0.0.1");
const QString kSilent = QStringLiteral("192.0.2.2");

QString delayedAddress(int delayMs)
{
    return QStringLiteral("192.0.2.%1").arg(10 + delayMs);
}

// One echo, waited for on the event loop.
double pingOnce(AsyncEchoEngine &engine, const QString &address, qint32 *roundTripTime = nullptr)
{
    EchoReply reply;
    std::memset(&reply, 0, sizeof reply);
    QElapsedTimer clock;
    clock.start();
    echoAndWait(engine, address, reply);
    if (roundTripTime)
        *roundTripTime = reply.roundTripTime;
    return double(clock.nsecsElapsed()) / 1e6;
}

// The asynchronous engine and the engine it sends with.
struct Engines {
    EchoEngine engine{[](const QString &warning) { std::cerr << warning.toStdString() << '\n'; }};
    AsyncEchoEngine echoes{engine};
};

void kernelAnswers(bool on)
{
    setNetworkSysctl("net/ipv4/icmp_echo_ignore_all", on ? "0" : "1");
}

void BM_EchoLoopback(benchmark::State &state)
{
    kernelAnswers(true);
    Engines engines;
    for (auto _ : state)
        pingOnce(engines.echoes, kLoopback);
    if (const std::optional<double> ping = iputilsAverageMs(kLoopback, 20))
        state.counters["iputils_rtt_ms"] = *ping;
}

void BM_PingInjectedDelay(benchmark::State &state)
{
    kernelAnswers(false);
    const int delay = int(state.range(0));
    const QString address = delayedAddress(delay);
    Engines engines;
    double measured = 0;
    for (auto _ : state) {
        qint32 roundTripTime = 0;
        pingOnce(engines.echoes, address, &roundTripTime);
        measured += roundTripTime;
    }
    const double vexto = measured / double(state.iterations());
    state.counters["vexto_ms"] = vexto;
    if (const std::optional<double> ping = iputilsAverageMs(address, 5)) {
        state.counters["iputils_ms"] = *ping;
        state.counters["difference_ms"] = vexto - *ping;
    }
}

void BM_SilentHostTimeOut(benchmark::State &state)
{
    kernelAnswers(false);
    Engines engines;
    double longest = 0;
    for (auto _ : state)
        longest = std::max(longest, pingOnce(engines.echoes, kSilent));
    state.counters["longest_wait_ms"] = longest;
}

} // namespace

BENCHMARK(BM_EchoLoopback)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PingInjectedDelay)->Arg(0)->Arg(5)->Arg(50)->Arg(150)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SilentHostTimeOut)->Iterations(10)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // Before any thread exists: a namespace cannot be entered afterwards.
    using Behaviour = Responder::Behaviour;
    QHash<QString, Behaviour> behaviours{{kSilent, Behaviour::of(Behaviour::Silent)}};
    QStringList addresses{kSilent};
    for (int delay : {0, 5, 50, 150}) {
        behaviours.insert(delayedAddress(delay), Behaviour::replying(delay));
        addresses.append(delayedAddress(delay));
    }
    const PrivateNetwork network = enterPrivateNetwork(addresses);
    if (!network.ready) {
        std::cerr << "no private network namespace: " << network.whyNot.toStdString() << '\n';
        return 1;
    }
    setNetworkSysctl("net/ipv4/ping_group_range", "0 0");
    const Responder responder(behaviours);
    QCoreApplication application(argc, argv); // the echoes' answers come through its event loop
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
