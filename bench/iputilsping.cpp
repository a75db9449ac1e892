/*
 * Runs the system's ping once, blocking the caller until it exits, and reads the average from its
 * summary line. A missing program, a timed-out wait or output without that line gives nothing.
 */
#include "iputilsping.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

std::optional<double> iputilsAverageMs(const QString &address, int count)
{
    const QString ping = QStandardPaths::findExecutable(QStringLiteral("ping"));
    if (ping.isEmpty())
        return std::nullopt;
    QProcess process;
    process.start(ping, {QStringLiteral("-n"), QStringLiteral("-q"), QStringLiteral("-c"),
                         QString::number(count), QStringLiteral("-i"), QStringLiteral("0.2"),
                         QStringLiteral("-W"), QStringLiteral("1"), address});
    // Echoes leave 0.2 s apart, so 60 s has room for about 300.
    if (!process.waitForFinished(60000))
        return std::nullopt;
    // rtt min/avg/max/mdev = 0.031/0.040/0.052/0.008 ms
    static const QRegularExpression summary(QStringLiteral("= [0-9.]+/([0-9.]+)/"));
    const QRegularExpressionMatch match = summary.match(QString::fromLocal8Bit(process.readAllStandardOutput()));
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toDouble();
}
