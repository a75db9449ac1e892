// A round of the history written at 1,000 and 100,000 servers: the window's
// part (every answer heard by the recorder, and the round handed to the
// history's thread) and the history's thread's (one transaction), against
// Python's sqlite3 writing the same rows in one transaction.

#include "history/history.h"
#include "history/historyrecorder.h"

#include "benchfiles.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

QTemporaryDir *g_dir = nullptr;

QueryResult statusOf(int i)
{
    QueryResult result;
    result.answered = true;
    result.roundTripTime = i % 90;
    result.status.rules = {{QStringLiteral("mapname"), QStringLiteral("q3dm17")}};
    result.status.players = {{QStringLiteral("fragger"), 3, 40}, {QStringLiteral("Sarge"), 1, 0}};
    return result;
}

// Python's sqlite3, the same schema and rows, one transaction: its own time in ms.
double pythonWrite(int count, const QString &file)
{
    const QString script = QStringLiteral(R"py(
import sqlite3, sys, time
c = sqlite3.connect(sys.argv[1], isolation_level=None)
c.execute("PRAGMA journal_mode = WAL"); c.execute("PRAGMA synchronous = NORMAL")
c.execute("CREATE TABLE points (server INTEGER NOT NULL, time INTEGER NOT NULL, ping INTEGER, humans INTEGER, bots INTEGER, map TEXT, PRIMARY KEY (server, time)) WITHOUT ROWID")
c.execute("CREATE INDEX points_by_time ON points (time)")
rows = [(i, 1766577600, i % 90, 1, 1, "q3dm17") for i in range(int(sys.argv[2]))]
start = time.perf_counter()
c.execute("BEGIN IMMEDIATE"); c.executemany("INSERT INTO points VALUES (?, ?, ?, ?, ?, ?)", rows); c.execute("COMMIT")
print((time.perf_counter() - start) * 1000)
)py");
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), script, file, QString::number(count)});
    if (!python.waitForFinished(120000))
        return -1;
    return python.readAllStandardOutput().trimmed().toDouble();
}

void BM_HistoryRound(benchmark::State &state)
{
    const int count = int(state.range(0));
    qint64 now = 1766577600;
    const QString file = g_dir->filePath(QStringLiteral("history-%1.sqlite").arg(count));
    History history(file, QCoreApplication::applicationDirPath() + QStringLiteral("/../vexto-history.so"),
                    [&now] { return QDateTime::fromSecsSinceEpoch(now); });
    // What a round hears of each server: its echo and its status.
    QList<Server> servers;
    QList<Measurement> echoes(count);
    QList<QueryResult> statuses;
    for (int i = 0; i < count; ++i) {
        servers.append({numberedAddress(i), QStringLiteral("27960"), QStringLiteral("q3")});
        echoes[i].echo.roundTripTime = i % 90;
        statuses.append(statusOf(i));
    }
    double heardMs = 0, handedMs = 0, mostHandedMs = 0;
    for (auto _ : state) {
        now += 300; // a round every five minutes: no point is left out
        QSignalSpy written(&history, &History::written);
        HistoryRecorder recorder([](const Server &) { return true; },
                                 [&history](HistoryPoints round) { history.write(std::move(round)); },
                                 [&now] { return QDateTime::fromSecsSinceEpoch(now); });
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < count; ++i) {
            recorder.heardEcho(servers.at(i), echoes.at(i));
            recorder.heardStatus(servers.at(i), statuses.at(i));
        }
        const qint64 heard = timer.nsecsElapsed();
        recorder.flush();
        const qint64 handed = timer.nsecsElapsed() - heard;
        if (!written.wait(120000) || !history.trouble().isEmpty()) {
            state.SkipWithError("the round was not written");
            return;
        }
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        heardMs += double(heard) / 1e6;
        handedMs += double(handed) / 1e6;
        mostHandedMs = std::max(mostHandedMs, double(handed) / 1e6);
    }
    // The window's part: each answer heard, spread over the round, and the hand-over at its end.
    state.counters["heard_us_per_server"] = heardMs * 1000 / double(state.iterations()) / count;
    state.counters["hand_over_ms"] = handedMs / double(state.iterations());
    state.counters["longest_hand_over_ms"] = mostHandedMs;
    state.counters["python_sqlite3_ms"] =
        pythonWrite(count, g_dir->filePath(QStringLiteral("python-%1.sqlite").arg(count)));
}

} // namespace

BENCHMARK(BM_HistoryRound)->Arg(1000)->Arg(100000)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runBenchmarksWithFiles<QCoreApplication>(argc, argv, g_dir);
}
