// Find servers against a master listing 1,000 game servers in a private
// network namespace of its own (servers of our own answering after 5 to
// 150 ms, a third silent): the real window's "find" to a full table, side by
// side with qstat's master query (quakestat -q3m, as it comes and with
// -maxsim 500) of the same master in the same run. A second master lists the
// same servers on another port, where each answers with 64 KB of "<" as its
// players' names: the memory its rows keep and the longest the window waits
// for its events. "all masters" asks three masters at once that list 1,000
// each, half of them the same 500 and half their own (2,000 servers in all),
// against the one master of 1,000 and against qstat over the same three. No
// packet leaves the machine.

#include "app/mainwindow.h"
#include "app/shell.h"
#include "gameservers.h"
#include "qstat.h"
#include "query/findserverswindow.h"
#include "query/foundserversfilter.h"
#include "query/foundserversmodel.h"
#include "query/foundserverstable.h"
#include "support/realprogram.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableView>

#include <malloc.h>

#include "stallwatch.h"

namespace {

const QString kMaster = QStringLiteral("198.18.9.1");
const QStringList kThreeMasters{kMaster + ":27952", "198.18.9.2:27952", "198.18.9.3:27952"};
constexpr quint16 kHostilePort = 27961;
constexpr int kAllMastersServers = 2000;
constexpr int kAllMastersAnswering = kAllMastersServers - (kAllMastersServers + 2) / 3; // a third silent

// The numbers of the servers master m of the three lists: the 500 all list, then 500 of its own.
QList<int> listedByMaster(int m)
{
    QList<int> numbers;
    for (int i = 0; i < 500; ++i)
        numbers.append(i);
    for (int i = 0; i < 500; ++i)
        numbers.append(500 * (m + 1) + i);
    return numbers;
}

// A status reply of as many players as the query reads, named by "<" up to 64 KB.
QByteArray hostileStatusReply()
{
    QByteArray reply = QByteArray("\xff\xff\xff\xffstatusResponse\n", 19)
                       + "\\sv_hostname\\hostile\\mapname\\oa_dm1\\sv_maxclients\\16\n";
    while (reply.size() + 250 < 65000)
        reply += "0 0 \"" + QByteArray(242, '<') + "\"\n";
    return reply;
}

// Bytes the program's heap holds now.
qint64 heapInUse()
{
    malloc_trim(0);
    return qint64(mallinfo2().uordblks);
}

// Finds from the source to a full table of the rows given, with the final line given.
void timeFind(benchmark::State &state, const QString &source, const QString &full, int answering)
{
    const RealProgram program;
    program.shell->run.settings.write(gameProfile(Game::Q3Test).mastersKey, kThreeMasters.join(u' '));
    program.main->ui.Combo1->setCurrentIndex(1); // q3test
    program.main->ui.mnufindservers->trigger();
    auto *find = program.main->findChild<FindServersWindow *>();
    find->master->setCurrentText(source);
    int rows = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        find->findButton->click();
        while ((find->state->text() != full || find->servers->model()->rowCount() < answering) && clock.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        rows = find->servers->model()->rowCount();
    }
    state.counters["answered"] = rows;
}

void BM_FindThousandServers(benchmark::State &state)
{
    timeFind(state, kMaster + QStringLiteral(":27950"),
             QStringLiteral("1,000 servers found, %1 answered").arg(kAnsweringGameServers), kAnsweringGameServers);
}

void BM_FindAllMasters(benchmark::State &state)
{
    timeFind(state, QStringLiteral("all masters"),
             QStringLiteral("2,000 servers found, %1 answered; 3 of 3 master servers answered")
                 .arg(QLocale(QLocale::English).toString(kAllMastersAnswering)),
             kAllMastersAnswering);
}

void BM_FindHostileServers(benchmark::State &state)
{
    const RealProgram program;
    program.main->ui.Combo1->setCurrentIndex(1); // q3test
    program.main->ui.mnufindservers->trigger();
    auto *find = program.main->findChild<FindServersWindow *>();
    find->master->setCurrentText(kMaster + QStringLiteral(":27951"));
    const QString full = QStringLiteral("1,000 servers found, %1 answered").arg(kAnsweringGameServers);
    StallWatch stalls;
    // Each find drops the rows of the one before: what stays after the last is one search's.
    const qint64 before = heapInUse();
    qint64 kept = 0;
    int rows = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        stalls.start();
        find->findButton->click();
        while ((find->state->text() != full || find->servers->model()->rowCount() < kAnsweringGameServers) && clock.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        stalls.stop();
        rows = find->servers->model()->rowCount();
        kept = heapInUse() - before;
    }
    state.counters["answered"] = rows;
    state.counters["longest_stall_ms"] = double(stalls.longest());
    state.counters["kept_kib_per_row"] = rows > 0 ? double(kept) / 1024 / rows : 0;
}

// The filter over 10,000 rows shown in find servers' table: a text typed, then cleared.
void BM_FilterTenThousandRows(benchmark::State &state)
{
    FoundServersModel found;
    FoundServersFilter filter(found, nullptr);
    QWidget window;
    QTableView &table = *foundServersTable(&window, &filter);
    table.sortByColumn(FoundServersModel::PingColumn, Qt::AscendingOrder);
    window.resize(640, 300);
    table.resize(640, 300);
    window.show();
    QList<FoundServer> servers;
    for (int i = 0; i < 10000; ++i) {
        FoundServer server;
        server.server = {quint32(i + 1), 27960};
        server.entry = {QStringLiteral("server %1").arg(i), QStringLiteral("10.0.%1.%2").arg(i / 250).arg(i % 250),
                        QStringLiteral("27960"), QString::number(i % 300), QStringLiteral("q3")};
        server.map = i % 2 ? QStringLiteral("oa_dm1") : QStringLiteral("q3dm17");
        server.players = {QStringLiteral("grunt"), QStringLiteral("major %1").arg(i % 7)};
        server.playerCount = 2;
        server.humans = i % 3;
        server.publicSlots = 8;
        servers.append(server);
    }
    found.append(servers);
    QCoreApplication::processEvents();
    int shown = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        filter.setRules({QStringLiteral("major 3"), false, false, false});
        shown = filter.rowCount();
        filter.setRules({});
        QCoreApplication::processEvents();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 2e9); // each of the two filterings
    }
    state.counters["shown"] = shown;
}

void BM_QstatMaster(benchmark::State &state)
{
    timeQstat(state, {"-raw", ",", "-P", "-q3m", kMaster + QStringLiteral(":27950")});
}

void BM_QstatThreeMasters(benchmark::State &state)
{
    QStringList arguments{"-raw", ",", "-P"};
    for (const QString &master : kThreeMasters)
        arguments << "-q3m" << master;
    timeQstat(state, arguments);
}

} // namespace

BENCHMARK(BM_FindThousandServers)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindHostileServers)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QstatMaster)->Arg(0)->Arg(500)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterTenThousandRows)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindAllMasters)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QstatThreeMasters)->Arg(0)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // Before any thread exists: a namespace cannot be entered afterwards.
    const std::unique_ptr<UdpGameResponder> servers =
        startGameServers({kMaster, "198.18.9.2", "198.18.9.3"}, false, kAllMastersServers);
    if (!servers)
        return 1;
    const UdpGameResponder hostileServers(kHostilePort, gameServerDelays(), hostileStatusReply());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    MasterThread masters;
    masters.listGameServers(kMaster, 27950, kGameServerPort);
    masters.listGameServers(kMaster, 27951, kHostilePort);
    for (int m = 0; m < 3; ++m) {
        const QStringList address = kThreeMasters[m].split(u':');
        masters.listGameServers(address[0], quint16(address[1].toUInt()), kGameServerPort, listedByMaster(m));
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
