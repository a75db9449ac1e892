// The status query against real programs of the games' protocols, on
// 127.0.0.1 only: Debian's openarena-server (the Quake 3 protocol) as
// "server info" shows it, against what qstat reports for the same server at
// the same moment; and qstat's Quake 2 query against our own Quake 2 server,
// so that a real client agrees that we speak that protocol. Skips where
// openarena-server or qstat is missing.

#include "app/mainwindow.h"
#include "app/program.h"
#include "app/qtdesktop.h"
#include "net/networkprobe.h"
#include "query/serverinfowindow.h"
#include "run/serverlistmodel.h"
#include "support/freeport.h"
#include "support/gameresponder.h"
#include "support/realprogram.h"
#include "support/testfiles.h"
#include "widgets/elidedlabel.h"

#include <QAction>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>

namespace {

const QString kServer = QStringLiteral("/usr/games/openarena-server");

// What qstat says of a server: its line, then one line per player.
QList<QStringList> quakestat(const QString &kind, const QString &address)
{
    QProcess qstat;
    qstat.start(QStringLiteral("quakestat"), {"-raw", ",", "-P", kind, address});
    // The event loop runs meanwhile: our own server answers on it.
    QElapsedTimer clock;
    clock.start();
    while (qstat.state() != QProcess::NotRunning && clock.elapsed() < 15000)
        QTest::qWait(20);
    QList<QStringList> lines;
    for (const QByteArray &line : qstat.readAllStandardOutput().split('\n')) {
        if (!line.trimmed().isEmpty())
            lines.append(QString::fromLatin1(line).split(u','));
    }
    return lines;
}

// The players' names, or whole lines (name, score, ping), sorted.
QStringList playersOf(const QTableWidget *table, bool whole)
{
    QStringList players;
    for (int row = 0; row < table->rowCount(); ++row) {
        QStringList cells{table->item(row, 0)->text()};
        if (whole)
            cells << table->item(row, 1)->text() << table->item(row, 2)->text();
        players.append(cells.join(u','));
    }
    players.sort();
    return players;
}

QStringList playersOf(const QList<QStringList> &qstat, bool whole)
{
    QStringList players;
    for (int i = 1; i < qstat.size(); ++i)
        players.append(whole ? qstat[i].join(u',') : qstat[i].first());
    players.sort();
    return players;
}

} // namespace

class TestRealGameServer : public QObject
{
    Q_OBJECT
private slots:
    void serverInfoShowsWhatQstatReports();
    void qstatReadsOurQuake2Server();
};

void TestRealGameServer::serverInfoShowsWhatQstatReports()
{
    if (!QFile::exists(kServer) || QStandardPaths::findExecutable("quakestat").isEmpty())
        QSKIP("the status query of a real game server is not checked: openarena-server or qstat (quakestat) is not installed");
    const quint16 port = freeUdpPort();
    QVERIFY(port != 0);
    const QString address = QStringLiteral("127.0.0.1:%1").arg(port);
    QTemporaryDir home;
    QProcess server;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home.path());
    server.setProcessEnvironment(environment);
    server.start(kServer, {"+set", "dedicated", "1", "+set", "net_ip", "127.0.0.1", "+set", "net_port",
                           QString::number(port), "+set", "sv_hostname", "^1red ^7vexto test", "+set",
                           "bot_minplayers", "3", "+map", "oa_dm1"});
    QVERIFY(server.waitForStarted());
    // It loads its map, then its bots join one by one.
    QList<QStringList> seen;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 60000 && (seen.isEmpty() || seen.first().value(5).toInt() < 1))
        seen = quakestat("-q3s", address);
    QVERIFY2(!seen.isEmpty() && seen.first().value(5).toInt() >= 1, "the game server did not come up with players");

    const RealProgram program;
    Main *main = program.main;
    main->servers()->append({"arena", "127.0.0.1", QString::number(port), "?", "q3"});
    main->ui.ListView1->selectRow(0);
    main->ui.mnuserverinfo->trigger();
    ServerInfoWindow *info = main->findChild<ServerInfoWindow *>();
    QVERIFY(info);
    // Bots join and score as they play: qstat asks before and after the
    // window, and a moment when both of its answers agree is compared whole.
    bool same = false;
    QString lastState;
    for (int attempt = 0; attempt < 8 && !same; ++attempt) {
        // The server answers one status query per address and second: each asks in its own.
        const QList<QStringList> before = quakestat("-q3s", address);
        QTest::qWait(1100);
        info->refreshButton->click();
        QTRY_VERIFY_WITH_TIMEOUT(info->state->text() != ServerInfoWindow::kWaiting, 3000);
        QTest::qWait(1100);
        const QList<QStringList> after = quakestat("-q3s", address);
        if (!info->state->text().isEmpty()) {
            // A loaded machine's game server may let a reply go: the next attempt asks again.
            lastState = info->state->text();
            continue;
        }
        if (before.isEmpty() || playersOf(before, false) != playersOf(after, false))
            continue; // a bot joined meanwhile
        // A loaded machine may have qstat time out, or read a reply without its player lines.
        const QStringList &said = before.first();
        if (said.size() < 6 || QStringList{"TIMEOUT", "DOWN", "ERROR"}.contains(said.value(2))
            || playersOf(before, false).size() != said.value(5).toInt())
            continue;
        const QStringList &line = before.first();
        QCOMPARE(info->hostName->text(), line[2]);
        QCOMPARE(info->map->text(), line[3]);
        QCOMPARE(info->players->text(), line[5] + u'/' + line[4]);
        QCOMPARE(playersOf(info->playerTable, false), playersOf(before, false));
        same = before != after || playersOf(info->playerTable, true) == playersOf(before, true);
    }
    QVERIFY2(same, qPrintable("the window and qstat never agreed on the players; the window said last: " + lastState));
    QCOMPARE(info->hostName->text(), QStringLiteral("red vexto test"));
    server.kill();
    server.waitForFinished();
}

void TestRealGameServer::qstatReadsOurQuake2Server()
{
    if (QStandardPaths::findExecutable("quakestat").isEmpty())
        QSKIP("the status query against qstat's is not compared: qstat (quakestat) is not installed");
    GameResponder ours(Game::Quake2);
    const QList<QStringList> seen = quakestat("-q2s", QStringLiteral("127.0.0.1:%1").arg(ours.port()));
    QVERIFY(seen.size() >= 2);
    QCOMPARE(seen.first().value(2), QStringLiteral("our q2"));
    QCOMPARE(seen.first().value(3), QStringLiteral("q2dm1"));
    QCOMPARE(seen.first().value(4), QStringLiteral("16"));
    QCOMPARE(seen[1].value(0), QStringLiteral("grunt"));
}

QTEST_MAIN(TestRealGameServer)
#include "tst_realgameserver.moc"
