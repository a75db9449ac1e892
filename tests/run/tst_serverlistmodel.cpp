/*
 * Checks the table model of the server list: entries go in through append() and come back as cells
 * by row and column, and as the list that entries() returns. Each test builds its own model, so
 * nothing carries over between them.
 */
#include "run/serverlistmodel.h"

#include <QAbstractItemModelTester>
#include <QTest>

class TestServerListModel : public QObject
{
    Q_OBJECT
private slots:
    void showsFieldsInColumnOrder();
    void keepsInsertionOrderAndDuplicates();
};

void TestServerListModel::showsFieldsInColumnOrder()
{
    ServerListModel model;
    // Follows the model's signals from here on, so a change that breaks the item model contract
    // fails the running test even where no line below compares it.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.append({"home", "10.0.0.5", "27910", "?", "q2"});
    const QStringList expected{"home", "10.0.0.5", "27910", "?", "q2"};
    for (int column = 0; column < ServerListModel::ColumnCount; ++column)
        QCOMPARE(model.index(0, column).data().toString(), expected[column]);
    QCOMPARE(model.headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("ping"));
    QVERIFY(!model.index(0, 0).flags().testFlag(Qt::ItemIsEditable));
}

void TestServerListModel::keepsInsertionOrderAndDuplicates()
{
    ServerListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const ServerEntry a{"a", "1.2.3.4", "27910", "?", "q2"};
    const ServerEntry b{"b", "5.6.7.8", "27960", "12", "q3"};
    model.append(a);
    model.append(b);
    model.append(a);
    QCOMPARE(model.entries(), (QList<ServerEntry>{a, b, a}));
    // Removal goes by row and not by value: the first a leaves {a, b, a}, while its equal in the
    // last row stays.
    model.removeEntry(0);
    QCOMPARE(model.entries(), (QList<ServerEntry>{b, a}));
    model.removeEntry(5); // no such row: nothing happens
    QCOMPARE(model.rowCount(), 2);
    model.clear();
    QCOMPARE(model.rowCount(), 0);
}

QTEST_GUILESS_MAIN(TestServerListModel)
#include "tst_serverlistmodel.moc"
