#include "query/foundserversfilter.h"

#include "query/foundserversmodel.h"

#include <algorithm>

FoundServersFilter::FoundServersFilter(FoundServersModel &found, QObject *parent)
    : QSortFilterProxyModel(parent), m_found(found)
{
    setSourceModel(&found);
    setDynamicSortFilter(true);
}

void FoundServersFilter::setRules(const Rules &rules)
{
    m_rules = rules;
    // Rows anew, not a removal or insertion for each run of rows that changed:
    // the view sizes its rows again for each, which over 10,000 rows took 30 ms.
    invalidate();
}

bool FoundServersFilter::passes(const FoundServer &found, const Rules &rules)
{
    if (rules.hideEmpty && found.humans == 0)
        return false;
    if (rules.hideFull && found.publicSlots > 0 && found.humans + found.bots >= found.publicSlots)
        return false;
    if (rules.hidePassworded && found.password)
        return false;
    if (rules.onlyBuddies && found.buddies.isEmpty())
        return false;
    const QString &text = rules.text;
    if (text.isEmpty())
        return true;
    for (const QString *shown : {&found.entry.name, &found.map, &found.gameType, &found.mod}) {
        if (shown->contains(text, Qt::CaseInsensitive))
            return true;
    }
    return std::any_of(found.players.cbegin(), found.players.cend(),
                       [&text](const QString &player) { return player.contains(text, Qt::CaseInsensitive); });
}

// The column it sorts by says so, and which way, to a screen reader.
QVariant FoundServersFilter::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::AccessibleDescriptionRole && orientation == Qt::Horizontal && section == sortColumn())
        return sortOrder() == Qt::AscendingOrder ? QStringLiteral("sorted ascending") : QStringLiteral("sorted descending");
    return QSortFilterProxyModel::headerData(section, orientation, role);
}

bool FoundServersFilter::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    return passes(m_found.at(sourceRow), m_rules);
}

// Numbers as numbers, texts whatever their case; equal numbers by the
// server's name. Read from the servers themselves: a sort of 10,000 rows
// asks this 150,000 times.
bool FoundServersFilter::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const FoundServer &mine = m_found.at(left.row()), &theirs = m_found.at(right.row());
    const std::optional<int> number = FoundServersModel::numberOf(mine, left.column());
    if (!number)
        return FoundServersModel::textOf(mine, left.column()).compare(FoundServersModel::textOf(theirs, left.column()),
                                                                      Qt::CaseInsensitive) < 0;
    const int other = *FoundServersModel::numberOf(theirs, left.column());
    if (*number != other)
        return *number < other;
    return mine.entry.name.compare(theirs.entry.name, Qt::CaseInsensitive) < 0;
}
