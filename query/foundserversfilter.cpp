#include "query/foundserversfilter.h"

#include "query/foundserversmodel.h"

#include <algorithm>

FoundServersFilter::FoundServersFilter(FoundServersModel &found, QObject *parent)
    : QSortFilterProxyModel(parent), m_found(found)
{
    setSourceModel(&found);
    setSortRole(FoundServersModel::kSortRole);
    setDynamicSortFilter(true);
}

void FoundServersFilter::setRules(const Rules &rules)
{
    m_rules = rules;
    invalidateFilter();
}

bool FoundServersFilter::passes(const FoundServer &found, const Rules &rules)
{
    if (rules.hideEmpty && found.humans == 0)
        return false;
    if (rules.hideFull && found.publicSlots > 0 && found.humans + found.bots >= found.publicSlots)
        return false;
    if (rules.hidePassworded && found.password)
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

bool FoundServersFilter::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    return passes(m_found.at(sourceRow), m_rules);
}

// Numbers as numbers, texts whatever their case; equal ones by the server's name.
bool FoundServersFilter::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const QVariant mine = left.data(FoundServersModel::kSortRole), theirs = right.data(FoundServersModel::kSortRole);
    if (mine.typeId() == QMetaType::Int && theirs.typeId() == QMetaType::Int) {
        if (mine.toInt() != theirs.toInt())
            return mine.toInt() < theirs.toInt();
        return m_found.at(left.row()).entry.name.compare(m_found.at(right.row()).entry.name, Qt::CaseInsensitive) < 0;
    }
    return mine.toString().compare(theirs.toString(), Qt::CaseInsensitive) < 0;
}
