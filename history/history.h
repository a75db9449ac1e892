#pragma once

#include "history/historystore.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QThread>

#include <functional>

// The servers' history: points kept in a file on a thread of its own, so that
// the window's thread never waits on the disk. The file is opened at the
// first use, and pruned then and once a day after. A file that cannot be
// used (damaged, locked, no driver) leaves this run without history, and
// trouble() says why; a damaged one is set aside, kept beside as
// history.sqlite.damaged, so the next run starts a new one.
class History : public QObject
{
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;
    using Loaded = std::function<void(const HistoryPoints &points)>;

    // plugin: the library holding the store (vexto-history.so).
    History(QString file, QString plugin, Clock now, QObject *parent = nullptr);
    // Writes what it was handed, then ends its thread.
    ~History() override;

    void setLimits(const HistoryStore::Limits &limits) { m_limits = limits; }
    // Opens the file, on the history's thread, if it is not yet open.
    void open();
    // Keeps a round of points (one transaction).
    void write(HistoryPoints points);
    // The server's points from since on, given to loaded through the event
    // loop while context lives; none where there is no history.
    void load(const Server &server, qint64 since, QObject *context, Loaded loaded);
    // The history's clock, in seconds since 1970.
    qint64 now() const { return m_now().toSecsSinceEpoch(); }
    // "no history: ...", why this run keeps none; "" while it keeps one.
    QString trouble() const { return m_trouble; }

signals:
    void written(); // a round is in the file
    void troubled(); // this run keeps no history from now: trouble() says why

private:
    class Worker;
    void post(std::function<void(Worker &worker)> work);
    void tell(const HistoryTrouble &trouble);

    QString m_file;
    QString m_plugin;
    Clock m_now;
    HistoryStore::Limits m_limits;
    QThread m_thread;
    Worker *m_worker = nullptr; // lives on m_thread once it runs
    QString m_trouble;
};
