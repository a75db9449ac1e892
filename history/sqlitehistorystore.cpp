// The plugin that keeps the servers' history in SQLite through Qt SQL: only
// this library links it.

#include "history/historystore.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

const QString kDriver = QStringLiteral("QSQLITE");

// SQLite's own result codes, as the driver names them.
enum SqliteCode { Busy = 5, Locked = 6, Corrupt = 11, NotADatabase = 26 };

// Sorts a driver's error into the kinds the history acts on. An extended code counts as its
// primary one: 517 & 0xff is 5, so Busy. An error without a number reads as 0 and becomes
// Unavailable.
HistoryTrouble troubleOf(const QSqlError &error)
{
    const int code = error.nativeErrorCode().toInt() & 0xff; // the primary code of an extended one
    const QString text = (error.databaseText().isEmpty() ? error.text() : error.databaseText()).left(200);
    switch (code) {
    case Busy:
    case Locked:
        return {HistoryTrouble::Kind::Locked, QStringLiteral("its file is in use by another program")};
    case Corrupt:
    case NotADatabase:
        return {HistoryTrouble::Kind::Damaged, text};
    default:
        return {HistoryTrouble::Kind::Unavailable, text};
    }
}

// A missing value is bound as a typed null, which SQLite stores as NULL, so "not measured" stays
// distinct from 0. optionalOf turns it back when reading.
QVariant valueOr(const std::optional<qint32> &value)
{
    return value ? QVariant(*value) : QVariant(QMetaType(QMetaType::Int));
}

std::optional<qint32> optionalOf(const QVariant &value)
{
    return value.isNull() ? std::nullopt : std::optional<qint32>(value.toInt());
}

// Many rows a statement: a round of 100,000 points is 500 statements, not 100,000.
constexpr int kRowsAStatement = 200;
// Must match the placeholders of a row in insertPoints and the values write() adds for each point;
// a full statement binds 200 * 6 = 1200 values.
constexpr int kColumns = 6;

// Needs at least one row, as VALUES with nothing after it is not valid SQL. OR IGNORE passes over
// a point whose server and time are already in the table, instead of failing the whole round.
QString insertPoints(int rows)
{
    QStringList row;
    row.fill(QStringLiteral("(?, ?, ?, ?, ?, ?)"), rows);
    return QStringLiteral("INSERT OR IGNORE INTO points (server, time, ping, humans, bots, map) VALUES ")
           + row.join(QStringLiteral(", "));
}

// The points' key keeps a server's points together in order of time, which suits read(); the index
// on time alone serves prune(), which goes by age across all servers.
const char *const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS servers (id INTEGER PRIMARY KEY, address TEXT NOT NULL, port TEXT NOT NULL,"
    " game TEXT NOT NULL, UNIQUE (address, port, game))",
    "CREATE TABLE IF NOT EXISTS points (server INTEGER NOT NULL, time INTEGER NOT NULL, ping INTEGER,"
    " humans INTEGER, bots INTEGER, map TEXT, PRIMARY KEY (server, time)) WITHOUT ROWID",
    "CREATE INDEX IF NOT EXISTS points_by_time ON points (time)",
};

// Keeps the servers' numbers and last times in memory beside the database, so that write() need
// not query for each point. Both are read from the file after opening and pruning, and extended by
// write() only once its transaction is committed.
class SqliteHistoryStore final : public HistoryStore
{
public:
    // Qt registers connections by name for the whole program; the object's address in the name
    // keeps two living stores from sharing one.
    SqliteHistoryStore() : m_connection(QStringLiteral("vexto-history-%1").arg(quintptr(this))) {}

    ~SqliteHistoryStore() override
    {
        // Qt wants no QSqlDatabase object still holding the connection when it is removed, so the
        // member lets go first.
        m_database = {};
        QSqlDatabase::removeDatabase(m_connection);
    }

    // Must succeed before the other calls are made. It checks the file, then sets its modes, then
    // makes the tables, and last fills the maps that write() relies on; the first step that fails
    // ends it.
    HistoryTrouble open(const QString &path, const Limits &limits) override
    {
        m_limits = limits;
        if (!QSqlDatabase::isDriverAvailable(kDriver))
            return {HistoryTrouble::Kind::Unavailable, QStringLiteral("Qt's SQLite driver is not installed")};
        if (!QDir().mkpath(QFileInfo(path).absolutePath()))
            return {HistoryTrouble::Kind::Unavailable, QStringLiteral("its folder cannot be made")};
        m_database = QSqlDatabase::addDatabase(kDriver, m_connection);
        m_database.setDatabaseName(path);
        // Another vexto writing its round holds the file for a moment.
        m_database.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
        if (!m_database.open())
            return troubleOf(m_database.lastError());
        // Checked before anything is written to it: a damaged file is set aside as it was.
        QSqlQuery check(m_database);
        // The 1 stops the check at the first problem found; a sound file gives the single row
        // "ok".
        if (!check.exec(QStringLiteral("PRAGMA quick_check(1)")) || !check.next())
            return troubleOf(check.lastError());
        if (check.value(0).toString() != QLatin1String("ok"))
            return {HistoryTrouble::Kind::Damaged, check.value(0).toString().left(200)};
        // Ends the check's read, since the journal mode cannot be changed while a statement is
        // still reading.
        check.finish();
        // A file that gives back the room of what is pruned (taken only before
        // the first table), and a write-ahead log that keeps every committed
        // round through a kill.
        for (const char *pragma : {"PRAGMA auto_vacuum = FULL", "PRAGMA journal_mode = WAL",
                                   "PRAGMA synchronous = NORMAL"}) {
            if (HistoryTrouble trouble = run(QString::fromLatin1(pragma)))
                return trouble;
        }
        for (const char *statement : kSchema) {
            if (HistoryTrouble trouble = run(QString::fromLatin1(statement)))
                return trouble;
        }
        return readKnown();
    }

    HistoryTrouble write(const HistoryPoints &points) override
    {
        if (points.isEmpty())
            return {};
        // The write lock at once, so that a busy file is known before any row.
        if (HistoryTrouble trouble = run(QStringLiteral("BEGIN IMMEDIATE")))
            return trouble;
        // What this round adds is kept apart until the commit, so that after a rollback the
        // members still describe what the file holds.
        QHash<Server, qint64> newIds;
        QHash<qint64, qint64> newLast;
        QSqlQuery addServer(m_database), addPoints(m_database);
        addServer.prepare(QStringLiteral("INSERT INTO servers (address, port, game) VALUES (?, ?, ?)"));
        addPoints.prepare(insertPoints(kRowsAStatement));
        QVariantList values; // the rows of the next statement
        values.reserve(kRowsAStatement * kColumns);
        // Binds by position, so the values must lie row after row in the order of the columns.
        // They are cleared at once, leaving the list ready for the next statement.
        const auto insert = [&values](QSqlQuery &query) {
            for (const QVariant &value : std::as_const(values))
                query.addBindValue(value);
            values.clear();
            return query.exec();
        };
        for (const HistoryPoint &point : points) {
            // Looks among the known servers, then among those added earlier in this round; -1
            // means that the server needs a row first, because its points are stored under that
            // row's number.
            qint64 id = m_ids.value(point.server, newIds.value(point.server, -1));
            if (id < 0) {
                addServer.addBindValue(point.server.address);
                addServer.addBindValue(point.server.port);
                addServer.addBindValue(point.server.game);
                if (!addServer.exec())
                    return rollBack(addServer.lastError());
                id = addServer.lastInsertId().toLongLong();
                newIds.insert(point.server, id);
            }
            // With a spacing of 300 s and a last point at 1000, a point at 1299 is left out and
            // one at 1300 is kept. A point older than the last is left out too. A new server has
            // no last time, so its first point is kept.
            const std::optional<qint64> last = lastPointOf(id, newLast);
            if (last && point.time < *last + m_limits.spacingSeconds)
                continue;
            values << QVariant(id) << QVariant(point.time) << valueOr(point.ping) << valueOr(point.humans)
                   << valueOr(point.bots)
                   << (point.map.isNull() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(point.map));
            newLast.insert(id, point.time);
            // Each point adds six values, so the size meets the full count exactly and the
            // prepared statement can be used again.
            if (values.size() == kRowsAStatement * kColumns && !insert(addPoints))
                return rollBack(addPoints.lastError());
        }
        // The remainder needs a statement of its own length: 450 kept points make two of 200 rows,
        // then 300 values are left, and 300 / 6 gives one of 50.
        if (!values.isEmpty()) {
            QSqlQuery addRest(m_database);
            addRest.prepare(insertPoints(int(values.size() / kColumns)));
            if (!insert(addRest))
                return rollBack(addRest.lastError());
        }
        if (!m_database.commit())
            return rollBack(m_database.lastError());
        // The round is in the file now. Merging replaces a server's older last time with the new
        // one.
        m_ids.insert(newIds);
        m_last.insert(newLast);
        return {};
    }

    // Works by age first, then by size, then drops servers left without points. The maps are read
    // again at the end, because rows they describe may be gone.
    HistoryTrouble prune(qint64 now) override
    {
        QSqlQuery query(m_database);
        query.prepare(QStringLiteral("DELETE FROM points WHERE time < ?"));
        query.addBindValue(now - m_limits.keepSeconds);
        if (!query.exec())
            return troubleOf(query.lastError());
        // The oldest tenth at a time, until what is kept fits.
        for (;;) {
            // Measured anew after each deletion, in pages that hold data, so the loop sees what
            // the deletion freed.
            const std::optional<qint64> used = usedBytes();
            if (!used)
                return troubleOf(m_database.lastError());
            if (*used <= m_limits.mostBytes)
                break;
            // Of 1000 points, the offset of 100 picks the 101st oldest, and everything up to its
            // time goes, equal times included. Below ten points the offset is 0, so at least the
            // oldest goes and the loop advances. An empty table removes nothing, which ends the
            // loop.
            if (!query.exec(QStringLiteral(
                    "DELETE FROM points WHERE time <= (SELECT time FROM points ORDER BY time"
                    " LIMIT 1 OFFSET (SELECT count(*) / 10 FROM points))"))
                || query.numRowsAffected() <= 0)
                break;
        }
        // Servers can be judged only after the points are deleted. The checkpoint then moves the
        // log's content into the file and cuts the log to nothing, so that it takes no room beside
        // it.
        for (const char *statement : {"DELETE FROM servers WHERE id NOT IN (SELECT DISTINCT server FROM points)",
                                      "PRAGMA wal_checkpoint(TRUNCATE)"}) {
            if (HistoryTrouble trouble = run(QString::fromLatin1(statement)))
                return trouble;
        }
        return readKnown();
    }

    // trouble must point to an object; it is written only on failure. A server that is not in the
    // file simply gives no points, and a point exactly at since is included.
    HistoryPoints read(const Server &server, qint64 since, HistoryTrouble *trouble) override
    {
        QSqlQuery query(m_database);
        query.setForwardOnly(true);
        query.prepare(QStringLiteral(
            "SELECT p.time, p.ping, p.humans, p.bots, p.map FROM points p JOIN servers s ON s.id = p.server"
            " WHERE s.address = ? AND s.port = ? AND s.game = ? AND p.time >= ? ORDER BY p.time"));
        for (const QVariant &value : {QVariant(server.address), QVariant(server.port), QVariant(server.game),
                                      QVariant(since)})
            query.addBindValue(value);
        HistoryPoints points;
        if (!query.exec()) {
            *trouble = troubleOf(query.lastError());
            return points;
        }
        while (query.next()) {
            // The values follow the order of HistoryPoint's fields; changing that order means
            // changing this line and the query's columns.
            points.append({server, query.value(0).toLongLong(), optionalOf(query.value(1)),
                           optionalOf(query.value(2)), optionalOf(query.value(3)), query.value(4).toString()});
        }
        // next() also returns false on an error, so the end of the rows is told from a failure
        // here. Points read before the failure are still returned.
        if (query.lastError().isValid())
            *trouble = troubleOf(query.lastError());
        return points;
    }

private:
    HistoryTrouble run(const QString &statement)
    {
        QSqlQuery query(m_database);
        if (!query.exec(statement))
            return troubleOf(query.lastError());
        while (query.next()) {
        }
        return {};
    }

    // The caller passes the error it met, so the rollback cannot replace it with a result of its
    // own.
    HistoryTrouble rollBack(const QSqlError &error)
    {
        m_database.rollback();
        return troubleOf(error);
    }

    // The server's last point, written in this round or before it.
    std::optional<qint64> lastPointOf(qint64 id, const QHash<qint64, qint64> &inRound) const
    {
        // The round's own time comes first, being later than the one known from before it.
        if (const auto last = inRound.constFind(id); last != inRound.cend())
            return *last;
        if (const auto last = m_last.constFind(id); last != m_last.cend())
            return *last;
        return std::nullopt;
    }

    // Pages in use times the page size: 1000 pages with 100 free, of 4096 bytes each, make 900 *
    // 4096 = 3686400. Nothing is returned when the query fails, which differs from an empty file's
    // size.
    std::optional<qint64> usedBytes()
    {
        QSqlQuery query(m_database);
        if (!query.exec(QStringLiteral("SELECT (SELECT page_count FROM pragma_page_count())"
                                       " - (SELECT freelist_count FROM pragma_freelist_count()),"
                                       " (SELECT page_size FROM pragma_page_size())"))
            || !query.next())
            return std::nullopt;
        return query.value(0).toLongLong() * query.value(1).toLongLong();
    }

    // Each server's number and the time of its last point.
    HistoryTrouble readKnown()
    {
        // Emptied first, so that servers removed by a prune are forgotten. SQLite may give a freed
        // number to another server, and points written under a stale one would belong to the wrong
        // server or to none.
        m_ids.clear();
        m_last.clear();
        QSqlQuery query(m_database);
        query.setForwardOnly(true);
        if (!query.exec(QStringLiteral("SELECT id, address, port, game FROM servers")))
            return troubleOf(query.lastError());
        while (query.next()) {
            const Server server{query.value(1).toString(), query.value(2).toString(), query.value(3).toString()};
            m_ids.insert(server, query.value(0).toLongLong());
        }
        if (!query.exec(QStringLiteral("SELECT server, max(time) FROM points GROUP BY server")))
            return troubleOf(query.lastError());
        while (query.next())
            m_last.insert(query.value(0).toLongLong(), query.value(1).toLongLong());
        return {};
    }

    // Kept as a member because the destructor needs the name after m_database has let go of the
    // connection.
    QString m_connection;
    QSqlDatabase m_database;
    Limits m_limits;
    QHash<Server, qint64> m_ids;
    QHash<qint64, qint64> m_last; // a server's last point, by its number
};

} // namespace

// A QObject so that Qt's plugin loader can create it and hand it out as a HistoryStores. As the
// class is declared in a source file, its moc output is included at the end.
class SqliteHistoryStores final : public QObject, public HistoryStores
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VEXTO_HISTORY_STORES_IID)
    Q_INTERFACES(HistoryStores)

public:
    // Each call gives a new store, not yet opened, which the caller owns.
    std::unique_ptr<HistoryStore> make() override { return std::make_unique<SqliteHistoryStore>(); }
};

#include "sqlitehistorystore.moc"
