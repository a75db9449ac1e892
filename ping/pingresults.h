#pragma once

#include <QHash>
#include <QObject>
#include <QPersistentModelIndex>

class Main;

// The ping column's writes of one main window. Echoes are answered out of
// order, and two commands may measure the same server side by side (a second
// ping all during a first, a re-ping meanwhile): a result is written only
// when no result measured later stands in the entry already.
class PingResults : public QObject
{
    Q_OBJECT
public:
    // The window's own, made on first use.
    static PingResults &of(Main &main);

    // Numbers the echo about to be sent: later echoes get larger numbers.
    quint64 nextMeasurement() { return ++m_measurements; }

    // The entry at a row, followed as rows come and go.
    QPersistentModelIndex entry(int row) const;

    // Writes text into the entry unless it is gone, or a later measurement stands there.
    void write(const QPersistentModelIndex &entry, const QString &text, quint64 measurement);

private:
    explicit PingResults(Main &main);

    Main &m_main;
    quint64 m_measurements = 0;
    QHash<QPersistentModelIndex, quint64> m_newest;
};
