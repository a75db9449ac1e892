#pragma once

#include <QSortFilterProxyModel>

class FoundServersModel;
struct FoundServer;

// The found servers that pass the window's filters, in the order chosen:
// only they are rows of the table, to the eye and to a screen reader.
class FoundServersFilter : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    struct Rules {
        QString text; // in the name, map, game type, mod or a player's name, whatever its case
        bool hideEmpty = false;
        bool hideFull = false; // no free public slot; bots take slots too
        bool hidePassworded = false;
        bool onlyBuddies = false; // only servers where a buddy plays
    };

    FoundServersFilter(FoundServersModel &found, QObject *parent);

    void setRules(const Rules &rules);
    static bool passes(const FoundServer &found, const Rules &rules);
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    FoundServersModel &m_found;
    Rules m_rules;
};
