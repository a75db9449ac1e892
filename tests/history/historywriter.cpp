// Writes rounds of points to a history file for ever, and prints each
// round's number once it is in the file: the test kills it during a write.
// Usage: historywriter FILE POINTS-A-ROUND

#include "history/history.h"

#include <QCoreApplication>
#include <QDateTime>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    if (argc < 3)
        return 2;
    const int roundSize = QByteArray(argv[2]).toInt();
    const qint64 start = QDateTime(QDate(2026, 12, 24), QTime(12, 0), Qt::UTC).toSecsSinceEpoch();
    int round = 0;
    History history(QString::fromLocal8Bit(argv[1]), QStringLiteral(VEXTO_HISTORY_PLUGIN),
                    [&] { return QDateTime::fromSecsSinceEpoch(start + round * 300); });
    const auto writeRound = [&] {
        HistoryPoints points;
        points.reserve(roundSize);
        for (int server = 0; server < roundSize; ++server) {
            const Server at{QStringLiteral("10.3.%1.%2").arg(server / 256).arg(server % 256), QStringLiteral("27960"),
                            QStringLiteral("q3")};
            points.append({at, start + round * 300, server % 100, server % 9, 1, QStringLiteral("q3dm17")});
        }
        history.write(points);
    };
    QObject::connect(&history, &History::written, [&] {
        std::printf("%d\n", ++round);
        std::fflush(stdout);
        writeRound();
    });
    QObject::connect(&history, &History::troubled, [&] {
        std::fprintf(stderr, "%s\n", qPrintable(history.trouble()));
        QCoreApplication::exit(1);
    });
    writeRound();
    return QCoreApplication::exec();
}
