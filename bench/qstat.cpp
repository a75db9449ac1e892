/*
 * Times whole runs of an external program, from process start to exit. The time is handed over by
 * SetIterationTime, so it counts only for benchmarks registered with UseManualTime.
 */
#include "qstat.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>

void timeQstat(benchmark::State &state, QStringList arguments)
{
    const QString qstat = QStandardPaths::findExecutable(QStringLiteral("quakestat"));
    if (qstat.isEmpty()) {
        state.SkipWithError("qstat (quakestat) is not installed");
        return;
    }
    if (const int together = int(state.range(0)); together > 0)
        arguments << "-maxsim" << QString::number(together);
    int answered = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        QProcess process;
        process.start(qstat, arguments);
        process.waitForFinished(600000);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        // Read after the clock is taken; each run overwrites the count, leaving the last one's.
        answered = int(process.readAllStandardOutput().count("bench server"));
    }
    state.counters["answered"] = answered;
}
