#include "query/foundserverstable.h"

#include "query/foundserversmodel.h"
#include "query/sortingheader.h"

#include <QEvent>
#include <QHeaderView>
#include <QTableView>

namespace {

// What each column other than the name needs to show a long entry whole.
const QStringList kLongEntries{QString(), "oa_dm1 ctf4", "capture the flag", "baseq2x", "16/16 +16 bots",
                               "999", "password", "255.255.255.255:27960"};

// Fits the columns to the table's width whenever it changes: the name takes
// at least 40%; every other column shows its whole title (and the sort
// mark where it sorts) before any column grows toward its long entry.
class ColumnFitter : public QObject
{
public:
    explicit ColumnFitter(QTableView *table) : QObject(table), m_table(table)
    {
        table->viewport()->installEventFilter(this);
        connect(table->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this, &ColumnFitter::fit);
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            fit();
        return false;
    }

private:
    void fit()
    {
        constexpr int kPadding = 16; // a section's margins, and the sort mark's room
        QHeaderView *header = m_table->horizontalHeader();
        const QFontMetrics metrics = header->fontMetrics();
        const int width = m_table->viewport()->width();
        QList<int> least, wanted;
        int leastSum = 0, wantedSum = 0;
        for (int column = 1; column < FoundServersModel::ColumnCount; ++column) {
            const int title = metrics.horizontalAdvance(FoundServersModel::kColumnTitles.at(column)) + kPadding
                              + (column == header->sortIndicatorSection() ? kPadding : 0);
            least.append(title);
            wanted.append(qMax(title, metrics.horizontalAdvance(kLongEntries.at(column)) + kPadding));
            leastSum += least.last();
            wantedSum += wanted.last();
        }
        const int room = width - qMax(width * 2 / 5, width - wantedSum); // what the name leaves
        for (int column = 1; column < FoundServersModel::ColumnCount; ++column) {
            const int i = column - 1;
            const int size = room >= leastSum
                                 ? least.at(i) + (wanted.at(i) - least.at(i)) * (room - leastSum) / qMax(1, wantedSum - leastSum)
                                 : least.at(i) * room / qMax(1, leastSum);
            header->resizeSection(column, size);
        }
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
