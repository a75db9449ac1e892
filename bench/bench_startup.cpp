// Start-up to the main window shown, and peak memory, of vexto with an empty
// list and with 100,000 servers, and start-up with the exit after it, against
// a minimal Qt window program. Each
// iteration starts a probe process that ends once its window is exposed; it
// needs a display (bench/run-all starts Xvfb).

#include "run/listfile.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <vector>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QTemporaryDir *g_dir = nullptr;
QString g_probes;

struct Run {
    double milliseconds;
    long peakKilobytes;
};

Run runProbe(const QString &probe, const QStringList &arguments)
{
    QList<QByteArray> bytes{QFile::encodeName(probe)};
    for (const QString &argument : arguments)
        bytes.append(QFile::encodeName(argument));
    std::vector<char *> argv;
    for (QByteArray &argument : bytes)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {-1, 0};
    return {std::chrono::duration<double, std::milli>(elapsed).count(), usage.ru_maxrss};
}

// A program directory of its own whose settings auto-load a list of count
// servers, and save it at the exit where asked.
QStringList vextoSettings(int count, bool saveAtExit = false)
{
    const QString dir = g_dir->filePath(QStringLiteral("servers-%1-%2").arg(count).arg(saveAtExit));
    QDir().mkpath(dir);
    const QString list = dir + QStringLiteral("/list.vxt");
    QList<ServerEntry> servers;
    for (int i = 0; i < count; ++i)
        servers.append({QStringLiteral("server %1").arg(i), QStringLiteral("10.0.%1.%2").arg(i / 256 % 256).arg(i % 256),
                        QStringLiteral("27910"), QStringLiteral("?"), QStringLiteral("q2")});
    WriteListFile(list, servers);
    QFile settings(dir + QStringLiteral("/vexto.ini"));
    settings.open(QIODevice::WriteOnly);
    settings.write("[settings]\r\nname=bench\r\ntimes=1\r\nlast=" + list.toUtf8()
                   + "\r\n[dir]\r\nq2=/tmp\r\nq3=/tmp\r\n[options]\r\nauto load list=yes\r\nauto save list="
                   + (saveAtExit ? "yes" : "no") + "\r\n");
    return {settings.fileName(), dir + QStringLiteral("/config.ini")};
}

void measure(benchmark::State &state, const QString &probe, const QStringList &arguments)
{
    long peak = 0;
    for (auto _ : state) {
        const Run run = runProbe(probe, arguments);
        if (run.milliseconds < 0) {
            state.SkipWithError("the probe's window did not appear");
            return;
        }
        state.SetIterationTime(run.milliseconds / 1000);
        peak = std::max(peak, run.peakKilobytes);
    }
    state.counters["peak_rss_kb"] = double(peak);
}

void BM_StartupMinimalQt(benchmark::State &state)
{
    measure(state, g_probes + QStringLiteral("/probe_minimal"), {});
}

void BM_StartupMinimalQtWithText(benchmark::State &state)
{
    measure(state, g_probes + QStringLiteral("/probe_minimal"), {QStringLiteral("text")});
}

void BM_StartupVexto(benchmark::State &state)
{
    measure(state, g_probes + QStringLiteral("/probe_vexto"), vextoSettings(int(state.range(0))));
}

// Start-up, then the exit's shut-down: settings written, and the list saved where it has servers.
void BM_StartupAndExitVexto(benchmark::State &state)
{
    const int count = int(state.range(0));
    measure(state, g_probes + QStringLiteral("/probe_vexto"), vextoSettings(count, count > 0) << QStringLiteral("exit"));
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Start-up with an empty list against the minimal window with a line of
// text, and against vexto's window alone, run one after the other so that
// all three meet the same moment of the machine: on xcb (argument 0) and
// offscreen (1).
void BM_StartupPairs(benchmark::State &state)
{
    const bool offscreen = state.range(0) == 1;
    const QByteArray before = qgetenv("QT_QPA_PLATFORM");
    qputenv("QT_QPA_PLATFORM", offscreen ? "offscreen" : "xcb");
    const QStringList settings = vextoSettings(0);
    std::vector<double> ours, minimal, window;
    long oursPeak = 0, minimalPeak = 0;
    for (auto _ : state) {
        const Run text = runProbe(g_probes + QStringLiteral("/probe_minimal"), {QStringLiteral("text")});
        const Run alone = runProbe(g_probes + QStringLiteral("/probe_window"), {});
        const Run run = runProbe(g_probes + QStringLiteral("/probe_vexto"), settings);
        if (run.milliseconds < 0 || text.milliseconds < 0 || alone.milliseconds < 0) {
            state.SkipWithError("a probe's window did not appear");
            break;
        }
        state.SetIterationTime(run.milliseconds / 1000);
        ours.push_back(run.milliseconds);
        minimal.push_back(text.milliseconds);
        window.push_back(alone.milliseconds);
        oursPeak = std::max(oursPeak, run.peakKilobytes);
        minimalPeak = std::max(minimalPeak, text.peakKilobytes);
    }
    if (before.isNull())
        qunsetenv("QT_QPA_PLATFORM");
    else
        qputenv("QT_QPA_PLATFORM", before);
    state.counters["vexto_median_ms"] = median(ours);
    state.counters["minimal_text_median_ms"] = median(minimal);
    state.counters["window_alone_median_ms"] = median(window);
    state.counters["ratio"] = median(ours) / std::max(median(minimal), 1e-9);
    state.counters["ratio_to_window_alone"] = median(ours) / std::max(median(window), 1e-9);
    state.counters["peak_ratio"] = double(oursPeak) / double(std::max(minimalPeak, 1L));
}

} // namespace

BENCHMARK(BM_StartupPairs)->Arg(0)->Arg(1)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupMinimalQt)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupMinimalQtWithText)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupVexto)->Arg(0)->Arg(100000)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupAndExitVexto)->Arg(0)->Arg(100000)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QTemporaryDir dir;
    g_dir = &dir;
    g_probes = QCoreApplication::applicationDirPath();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
