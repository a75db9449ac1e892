#pragma once

#include "history/historypoint.h"

#include <QObject>
#include <QString>

#include <memory>

// Why a history file cannot be used this run.
struct HistoryTrouble {
    enum class Kind {
        None,
        Damaged,    // not a database, or a damaged one: set aside
        Locked,     // another program holds it
        Unavailable // no driver, no room, no right to write it
    };
    Kind kind = Kind::None;
    QString why; // for the player, "" for none

    explicit operator bool() const { return kind != Kind::None; }
};

// A server's history on disk. Every call is made on one thread, the one that
// made the store, and blocks it: the history's own thread (history.h).
class HistoryStore
{
public:
    struct Limits {
        qint64 keepSeconds = 30 * 24 * 3600;    // points older than this are pruned
        qint64 mostBytes = 200LL * 1024 * 1024; // and the oldest beyond this size
        qint64 spacingSeconds = 5 * 60;         // at most one point per server in this time
    };

    virtual ~HistoryStore() = default;

    // Opens the file, making it and its folder where there is none.
    virtual HistoryTrouble open(const QString &path, const Limits &limits) = 0;
    // Keeps a round of points in one transaction: a kill loses at most this
    // round. A point within the spacing of its server's last one is left out.
    virtual HistoryTrouble write(const HistoryPoints &points) = 0;
    // Removes what is older than the limits allow at now, and what makes the
    // file larger than they allow, the oldest first.
    virtual HistoryTrouble prune(qint64 now) = 0;
    // The server's points from since on, oldest first.
    virtual HistoryPoints read(const Server &server, qint64 since, HistoryTrouble *trouble) = 0;
};

// The plugin that holds the SQLite store (it alone links Qt SQL), loaded at
// the first use of the history so that a run that keeps none does not load it.
class HistoryStores
{
public:
    virtual ~HistoryStores() = default;
    virtual std::unique_ptr<HistoryStore> make() = 0;
};

#define VEXTO_HISTORY_STORES_IID "io.github.vexto.HistoryStores/1"
Q_DECLARE_INTERFACE(HistoryStores, VEXTO_HISTORY_STORES_IID)
