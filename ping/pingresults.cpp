/*
 * Keeps a late answer from overwriting a newer one in the ping column. A caller takes a number
 * from nextMeasurement before sending, holds the row through entry, and hands both to write when
 * the answer comes. m_newest remembers the number last written for an entry.
 */
#include "ping/pingresults.h"

#include "app/mainwindow.h"
#include "list/serverlistmodel.h"

PingResults::PingResults(Main &main) : QObject(&main), m_main(main)
{
    setObjectName(QStringLiteral("pingResults"));
    // Entries that are gone take their marks with them.
    connect(main.servers(), &QAbstractItemModel::rowsRemoved, this, [this] {
        // The model has already made the removed rows' persistent indexes invalid when it emits
        // rowsRemoved, so validity alone picks out the dead marks.
        m_newest.removeIf([](const auto &mark) { return !mark.key().isValid(); });
    });
    connect(main.servers(), &QAbstractItemModel::modelReset, this, [this] { m_newest.clear(); });
}

PingResults &PingResults::of(Main &main)
{
    if (auto *results = main.findChild<PingResults *>(QStringLiteral("pingResults"), Qt::FindDirectChildrenOnly))
        return *results;
    return *new PingResults(main);
}

QPersistentModelIndex PingResults::entry(int row) const
{
    return QPersistentModelIndex(m_main.servers()->index(row, ServerListModel::PingColumn));
}

void PingResults::write(const QPersistentModelIndex &entry, const QString &text, quint64 measurement)
{
    if (!entry.isValid())
        return;
    // An entry without a mark starts at 0, below any number from nextMeasurement. An equal number
    // passes too, so one measurement may rewrite its own text.
    quint64 &newest = m_newest[entry];
    if (newest > measurement)
        return; // a later measurement is shown already
    newest = measurement;
    m_main.servers()->setPing(entry.row(), text);
}
