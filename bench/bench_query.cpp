// The status query of 1,000 game servers in a private network namespace of
// its own (servers of our own answering after 5 to 150 ms, a third silent),
// side by side with qstat (quakestat -f) on the same list in the same run. No
// packet leaves the machine.

#include "gameservers.h"
#include "protocol/statusquery.h"
#include "qstat.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryFile>

namespace {

void BM_QueryThousandServers(benchmark::State &state)
{
    StatusQuery query;
    int answered = 0;
    for (auto _ : state) {
        answered = 0;
        int done = 0;
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < kGameServers; ++i)
            query.query(gameServerAddress(i), QString::number(kGameServerPort), "q3", [&](const QueryResult &result) {
                ++done;
                answered += result.answered;
            });
        while (done < kGameServers)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
    state.counters["answered"] = answered;
}

// qstat as it comes (20 servers at a time), and with as many at once as its
// one socket per server allows (-maxsim 500).
void BM_QstatThousandServers(benchmark::State &state)
{
    QTemporaryFile list;
    list.open();
    for (int i = 0; i < kGameServers; ++i)
        list.write(QStringLiteral("Q3S %1:%2\n").arg(gameServerAddress(i)).arg(kGameServerPort).toLatin1());
    list.flush();
    // -P: the players too, which makes qstat ask with getstatus as vexto does.
    timeQstat(state, {"-raw", ",", "-P", "-f", list.fileName()});
}

} // namespace

BENCHMARK(BM_QueryThousandServers)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QstatThousandServers)->Arg(0)->Arg(500)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // Before any thread exists: a namespace cannot be entered afterwards.
    const std::unique_ptr<UdpGameResponder> servers = startGameServers();
    if (!servers)
        return 1;
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
