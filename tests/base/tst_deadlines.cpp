#include "base/deadlines.h"

#include <QTest>

using namespace std::chrono_literals;

// Many deadlines, one timer: each key comes due once, at or after its latest
// deadline, earliest first; a removed key never does.
class TestDeadlines : public QObject
{
    Q_OBJECT
private slots:
    void dueInOrderReplacedAndRemoved();
    void setFromTheDueCallback();
};

void TestDeadlines::dueInOrderReplacedAndRemoved()
{
    QList<Deadlines::Key> due;
    QList<Deadlines::Clock::time_point> at;
    Deadlines deadlines([&](const QList<Deadlines::Key> &keys) {
        due += keys;
        at.append(Deadlines::Clock::now());
    });
    const auto start = Deadlines::Clock::now();
    deadlines.set(1, start + 60ms);
    deadlines.set(2, start + 20ms);
    deadlines.set(3, start + 40ms);
    deadlines.set(4, start + 30ms);
    deadlines.set(2, start + 80ms); // replaced: only the later one counts
    deadlines.remove(3);
    QTRY_COMPARE(due, (QList<Deadlines::Key>{4, 1, 2}));
    QVERIFY(at.first() >= start + 30ms);
    QVERIFY(at.last() >= start + 80ms);
    QVERIFY(deadlines.isEmpty());
    QTest::qWait(50);
    QCOMPARE(due.size(), 3); // nothing comes twice
}

void TestDeadlines::setFromTheDueCallback()
{
    int rounds = 0;
    Deadlines *self = nullptr;
    Deadlines deadlines([&](const QList<Deadlines::Key> &keys) {
        ++rounds;
        if (rounds < 3)
            self->set(keys.first(), Deadlines::Clock::now() + 10ms); // as a resend sets the next deadline
    });
    self = &deadlines;
    deadlines.set(7, Deadlines::Clock::now() + 10ms);
    QTRY_COMPARE(rounds, 3);
    QVERIFY(deadlines.isEmpty());
}

QTEST_GUILESS_MAIN(TestDeadlines)
#include "tst_deadlines.moc"
