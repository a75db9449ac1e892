// Idle means idle: the real program with "find servers" open on a full table
// of 1,000 servers that answered, on xcb where a display is given (run-all
// gives an Xvfb of its own), offscreen otherwise. Once the search has ended
// and the text cursor has come to rest, 60 s of nothing: how often the
// window's thread woke (its voluntary context switches) and the CPU time it
// used. The goal is no wake-up at all between searches, and between the
// rounds of "refresh every" over a list of the 1,000 servers. Game servers
// and master are our own, in a private network namespace: no packet leaves
// the machine.

#include "app/mainwindow.h"
#include "gameservers.h"
#include "query/findserverswindow.h"
#include "run/serverlistmodel.h"
#include "support/realprogram.h"
#include "widgets/cursorblink.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

#include <sys/resource.h>

namespace {

const QString kMaster = QStringLiteral("198.18.9.1");

// This thread's voluntary context switches: each is a wait for an event that woke it.
qint64 wakeUps()
{
    QFile status(QStringLiteral("/proc/thread-self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("voluntary_ctxt_switches:"))
            return line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
    }
    return -1;
}

// The window thread's CPU time: the game servers' and the master's threads are the benchmark's own.
double cpuMilliseconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_THREAD, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3
           + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// How the window's thread slept for a while: its wake-ups and CPU time.
struct Idle {
    qint64 seconds = 0;
    qint64 woke = 0;
    double cpu = 0;

    void report(benchmark::State &state) const
    {
        state.counters["wake_ups"] = double(woke);
        state.counters["wake_ups_per_s"] = double(woke) / double(seconds);
        state.counters["cpu_ms_per_min"] = cpu * 60.0 / double(seconds);
        state.counters["platform"] = QGuiApplication::platformName() == QLatin1String("xcb") ? 1 : 0;
    }
};

qint64 idleSeconds(const benchmark::State &state)
{
    return qEnvironmentVariableIntValue("VEXTO_IDLE_SECONDS") > 0
               ? qEnvironmentVariableIntValue("VEXTO_IDLE_SECONDS") // a shorter look while working
               : state.range(0);
}

Idle idleFor(qint64 seconds)
{
    Idle idle{seconds};
    const qint64 wakeUpsBefore = wakeUps();
    const double cpuBefore = cpuMilliseconds();
    QEventLoop sleeping;
    QTimer::singleShot(std::chrono::seconds(seconds), &sleeping, &QEventLoop::quit);
    sleeping.exec();
    idle.woke = wakeUps() - wakeUpsBefore - 1; // the end's own timer woke it once
    idle.cpu = cpuMilliseconds() - cpuBefore;
    return idle;
}

// Runs the event loop for a while: what was started ends.
void settle(std::chrono::milliseconds time)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < time.count())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

void BM_IdleWithFindServersOpen(benchmark::State &state)
{
    const RealProgram program;
    program.main->ui.Combo1->setCurrentIndex(1); // q3test
    program.main->ui.mnufindservers->trigger();
    auto *find = program.main->findChild<FindServersWindow *>();
    find->master->setCurrentText(kMaster + QStringLiteral(":27950"));
    const QString full = QStringLiteral("1,000 servers found, 1,000 answered");
    find->findButton->click();
    QElapsedTimer clock;
    clock.start();
    while ((find->state->text() != full || find->servers->model()->rowCount() < kGameServers) && clock.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    // The status exchanges end a second after their last answer at the
    // latest, and the text cursor rests some seconds after the last input.
    settle(std::chrono::milliseconds(CursorBlinkTimeout::kQuietAfter) + std::chrono::seconds(2));
    Idle idle;
    for (auto _ : state)
        idle = idleFor(idleSeconds(state));
    state.counters["rows"] = find->servers->model()->rowCount();
    idle.report(state);
}

// "refresh every 1 minute" on a list of the 1,000 servers: the first round
// comes after a minute, then the seconds before the next are measured.
void BM_IdleBetweenRefreshes(benchmark::State &state)
{
    const RealProgram program;
    QList<ServerEntry> servers;
    for (int i = 0; i < kGameServers; ++i)
        servers.append({QStringLiteral("s%1").arg(i), gameServerAddress(i), QString::number(kGameServerPort), "?", "q3"});
    program.main->servers()->append(servers);
    program.main->ui.mnurefresh1->trigger();
    settle(std::chrono::seconds(60 + 5)); // the round, its answers and their deadlines
    const QString firstPing = program.main->servers()->entries().at(1).ping;
    Idle idle;
    for (auto _ : state)
        idle = idleFor(std::min<qint64>(idleSeconds(state), 50));
    state.counters["rows"] = double(servers.size());
    state.counters["refreshed"] = firstPing != QStringLiteral("?") ? 1 : 0;
    idle.report(state);
}

} // namespace

BENCHMARK(BM_IdleWithFindServersOpen)->Arg(60)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_IdleBetweenRefreshes)->Arg(50)->Iterations(1)->Unit(benchmark::kSecond);

int main(int argc, char **argv)
{
    // Before any thread exists: a namespace cannot be entered afterwards.
    const std::unique_ptr<UdpGameResponder> servers = startGameServers({kMaster}, true);
    if (!servers)
        return 1;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    MasterThread masters;
    masters.listGameServers(kMaster, 27950, kGameServerPort);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
