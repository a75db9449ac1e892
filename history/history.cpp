/*
 * Records points and reads them back through a store that lives on a low-priority thread, so the
 * caller does not wait for the file. The first write or load starts the thread if open() has not.
 * Work is posted to the worker's event queue and runs in the order it was handed over, the opening
 * first. Results and troubles return as queued calls on this object's thread. Any trouble drops
 * the store for the rest of the run.
 */
#include "history/history.h"

#include <QFile>
#include <QFileInfo>
#include <QPluginLoader>

namespace {

constexpr qint64 kPruneEverySeconds = 24 * 3600;

// Moves a damaged file, with its log, to name.damaged; false where it stays.
bool setAside(const QString &file)
{
    const QString aside = file + QStringLiteral(".damaged");
    bool moved = true;
    // The "-wal" and "-shm" files belong to an SQLite database in WAL mode; left behind, they
    // would sit beside a new file of the same name.
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        // An earlier copy has to go first, because QFile::rename does not overwrite.
        QFile::remove(aside + suffix);
        if (QFile::exists(file + suffix))
            moved = QFile::rename(file + suffix, aside + suffix) && moved;
    }
    return moved;
}

QString troubleText(const HistoryTrouble &trouble, const QString &file)
{
    if (trouble.kind != HistoryTrouble::Kind::Damaged)
        return QStringLiteral("no history: ") + trouble.why;
    return QStringLiteral("no history: its file was damaged (%1) and is kept as %2.damaged")
        .arg(trouble.why, QFileInfo(file).fileName());
}

} // namespace

// What lives on the history's thread: the store, made there from the plugin.
class History::Worker : public QObject
{
public:
    std::unique_ptr<HistoryStore> store;
    qint64 prunedAt = 0;

    HistoryTrouble open(const QString &file, const QString &plugin, const HistoryStore::Limits &limits, qint64 now)
    {
        QPluginLoader loader(plugin);
        auto *stores = qobject_cast<HistoryStores *>(loader.instance());
        if (!stores)
            return {HistoryTrouble::Kind::Unavailable, QStringLiteral("its part cannot be loaded: ") + loader.errorString()};
        store = stores->make();
        HistoryTrouble trouble = store->open(file, limits);
        if (!trouble)
            trouble = prune(now);
        return trouble;
    }

    HistoryTrouble prune(qint64 now)
    {
        prunedAt = now;
        return store->prune(now);
    }

    // Drops the store after trouble: nothing more is read or written this run.
    void endAfter(const HistoryTrouble &trouble, const QString &file)
    {
        store.reset();
        if (trouble.kind == HistoryTrouble::Kind::Damaged && !setAside(file))
            qWarning("vexto: the damaged history file %s could not be moved aside", qPrintable(file));
    }
};

History::History(QString file, QString plugin, Clock now, QObject *parent)
    : QObject(parent), m_file(std::move(file)), m_plugin(std::move(plugin)), m_now(std::move(now))
{
}

History::~History()
{
    if (!m_thread.isRunning()) {
        delete m_worker;
        return;
    }
    // After every write handed over, which the thread's queue holds before this.
    post([this](Worker &worker) {
        worker.store.reset();
        m_thread.quit();
    });
    m_thread.wait();
    delete m_worker;
}

void History::post(std::function<void(Worker &worker)> work)
{
    QMetaObject::invokeMethod(
        m_worker, [worker = m_worker, work = std::move(work)] { work(*worker); }, Qt::QueuedConnection);
}

void History::open()
{
    if (m_worker)
        return;
    m_worker = new Worker;
    m_worker->moveToThread(&m_thread);
    m_thread.setObjectName(QStringLiteral("history"));
    m_thread.start(QThread::LowPriority);
    const qint64 now = m_now().toSecsSinceEpoch();
    post([this, file = m_file, plugin = m_plugin, limits = m_limits, now](Worker &worker) {
        const HistoryTrouble trouble = worker.open(file, plugin, limits, now);
        if (trouble) {
            worker.endAfter(trouble, file);
            tell(trouble);
        }
    });
}

// Told from the history's thread; shown on the window's.
void History::tell(const HistoryTrouble &trouble)
{
    QMetaObject::invokeMethod(
        this,
        [this, text = troubleText(trouble, m_file)] {
            if (!m_trouble.isEmpty())
                return;
            m_trouble = text;
            emit troubled();
        },
        Qt::QueuedConnection);
}

void History::write(HistoryPoints points)
{
    if (points.isEmpty() || !m_trouble.isEmpty())
        return;
    open();
    const qint64 now = m_now().toSecsSinceEpoch();
    post([this, points = std::move(points), now, file = m_file](Worker &worker) {
        if (!worker.store)
            return;
        HistoryTrouble trouble = worker.store->write(points);
        if (!trouble && now - worker.prunedAt >= kPruneEverySeconds)
            trouble = worker.prune(now);
        if (trouble) {
            worker.endAfter(trouble, file);
            return tell(trouble);
        }
        QMetaObject::invokeMethod(this, &History::written, Qt::QueuedConnection);
    });
}

void History::load(const Server &server, qint64 since, QObject *context, Loaded loaded)
{
    open();
    const QPointer<QObject> receiver(context);
    post([this, server, since, receiver, loaded = std::move(loaded), file = m_file](Worker &worker) {
        HistoryTrouble trouble;
        HistoryPoints points;
        if (worker.store)
            points = worker.store->read(server, since, &trouble);
        if (trouble) {
            worker.endAfter(trouble, file);
            tell(trouble);
        }
        // The receiver is looked at on its own thread, where it may be deleted.
        QMetaObject::invokeMethod(
            this,
            [receiver, loaded, points] {
                if (receiver)
                    loaded(points);
            },
            Qt::QueuedConnection);
    });
}
