// Writing and opening list files of 1,000, 10,000 and 100,000 servers, the
// open going into a list view as the program's does, against a plain loop
// that only reads the same file's lines.

#include "run/listfile.h"
#include "run/serverlistmodel.h"

#include "benchfiles.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>

namespace {

// Handed to the runner in main; listPath() needs it set before a benchmark runs.
QTemporaryDir *g_dir = nullptr;

QList<ServerEntry> servers(int count)
{
    QList<ServerEntry> entries;
    entries.reserve(count);
    for (int i = 0; i < count; ++i) {
        // Names and addresses vary with i, while pings repeat after 250 entries: entry 251 has
        // ping 1, as entry 1 has.
        entries.append({QStringLiteral("server number %1").arg(i),
                        numberedAddress(i),
                        QStringLiteral("27910"), QString::number(i % 250), QStringLiteral("q2")});
    }
    return entries;
}

// One file for each count, shared by the benchmarks of that count.
QString listPath(int count)
{
    return g_dir->filePath(QStringLiteral("list-%1.vxt").arg(count));
}

void BM_WriteList(benchmark::State &state)
{
    const int count = int(state.range(0));
    // Built ahead of the loop, so that only the writing is timed.
    const QList<ServerEntry> entries = servers(count);
    for (auto _ : state)
        benchmark::DoNotOptimize(WriteListFile(listPath(count), entries));
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_OpenListIntoTheView(benchmark::State &state)
{
    const int count = int(state.range(0));
    // Written here, untimed, so this benchmark also runs when BM_WriteList is filtered out.
    WriteListFile(listPath(count), servers(count));
    for (auto _ : state) {
        // Made anew each time, since a kept model would grow by count rows an iteration; making
        // and destroying both is therefore part of the time. The view is never shown, so no
        // painting is.
        ServerListModel model;
        QTableView view;
        view.setModel(&model);
        model.append(ReadListFile(listPath(count)).entries);
        benchmark::DoNotOptimize(model.rowCount());
    }
    state.SetItemsProcessed(state.iterations() * count);
}

// The floor for opening a list: lines are read as bytes, with no entries or model built from them.
void BM_PlainLineLoop(benchmark::State &state)
{
    const int count = int(state.range(0));
    WriteListFile(listPath(count), servers(count));
    for (auto _ : state) {
        QFile file(listPath(count));
        file.open(QIODevice::ReadOnly);
        qint64 lines = 0;
        while (!file.atEnd()) {
            benchmark::DoNotOptimize(file.readLine());
            ++lines;
        }
        benchmark::DoNotOptimize(lines);
    }
    // Counts servers, not lines, so the rate compares directly with the other two.
    state.SetItemsProcessed(state.iterations() * count);
}

} // namespace

BENCHMARK(BM_WriteList)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenListIntoTheView)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainLineLoop)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // Qt chooses its platform when the application is constructed, so this must come first; the
    // view then needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return runBenchmarksWithFiles<QApplication>(argc, argv, g_dir);
}
