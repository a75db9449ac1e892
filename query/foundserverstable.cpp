#include "query/foundserverstable.h"

#include "query/foundserversmodel.h"
#include "query/sortingheader.h"

#include <QHeaderView>
#include <QEvent>
#include <QTableView>

namespace {

// What each column other than the name needs to show a long entry whole.
const QStringList kLongEntries{QString(), "oa_dm1 ctf4", "capture the flag", "baseq2x", "16/16 +16 bots",
                               "999", "password", "255.255.255.255:27960"};

// Fits the columns to the table's width whenever it changes.
class ColumnFitter : public QObject
{
public:
    explicit ColumnFitter(QTableView *table) : QObject(table), m_table(table) { table->viewport()->installEventFilter(this); }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            fit();
        return false;
    }

private:
    void fit()
    {
        QHeaderView *header = m_table->horizontalHeader();
        const QFontMetrics metrics = header->fontMetrics();
        const int width = m_table->viewport()->width();
        QList<int> wanted;
        int others = 0;
        for (int column = 1; column < FoundServersModel::ColumnCount; ++column) {
            const int needed = qMax(metrics.horizontalAdvance(FoundServersModel::kColumnTitles.at(column)),
                                    metrics.horizontalAdvance(kLongEntries.at(column))) + 16;
            wanted.append(needed);
            others += needed;
        }
        const int room = width - qMax(width * 2 / 5, width - others); // what the name leaves
        for (int column = 1; column < FoundServersModel::ColumnCount; ++column)
            header->resizeSection(column, others > 0 ? wanted.at(column - 1) * room / others : 0);
    }

    QTableView *m_table;
};

} // namespace

QTableView *foundServersTable(QWidget *parent, QAbstractItemModel *rows)
{
    auto *table = new QTableView(parent);
    table->setObjectName(QStringLiteral("servers"));
    table->setAccessibleName(QStringLiteral("servers")); // a table's interface reads no buddy
    table->setModel(rows);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table->setTabKeyNavigation(false);
    table->setWordWrap(false);
    QHeaderView *rowHeader = table->verticalHeader();
    rowHeader->hide();
    rowHeader->setSectionResizeMode(QHeaderView::Fixed);
    rowHeader->setDefaultSectionSize(table->fontMetrics().height() + 4);
    auto *header = new SortingHeader(table);
    header->setAccessibleName(QStringLiteral("sort servers by"));
    table->setHorizontalHeader(header);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(false);
    header->setSectionResizeMode(FoundServersModel::NameColumn, QHeaderView::Stretch);
    table->setSortingEnabled(true);
    new ColumnFitter(table);
    return table;
}
