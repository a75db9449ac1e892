/*
 * Checks how counters and colours are read from settings text and written back. The counter and
 * colour readers are run from tables: Qt Test calls a slot once for each row that its _data()
 * partner adds, and QFETCH picks the columns by name. Text that holds no usable value must give an
 * empty optional, not a zero.
 */
#include "base/counter.h"
#include "base/olecolor.h"

#include <QTest>

class TestSettingsValues : public QObject
{
    Q_OBJECT
private slots:
    void raisesCounters_data();
    void raisesCounters();
    void readsColours_data();
    void readsColours();
    void systemColoursAreNegative();
    void rgbIsRedInTheLowestByte();
};

void TestSettingsValues::raisesCounters_data()
{
    QTest::addColumn<QString>("counter");
    QTest::addColumn<QString>("raised"); // "-" for none
    QTest::newRow("four") << "4" << "5";
    QTest::newRow("zero") << "0" << "1";
    QTest::newRow("empty counts as zero") << "" << "1";
    QTest::newRow("blanks around") << " 41 " << "42";
    QTest::newRow("not a number") << "abc" << "-";
    QTest::newRow("number with text") << "4x" << "-";
    // 2147483647 is the largest signed 32-bit number, so one more would overflow.
    QTest::newRow("largest 32-bit count cannot grow") << "2147483647" << "-";
    QTest::newRow("beyond 32 bits") << "99999999999" << "-";
}

void TestSettingsValues::raisesCounters()
{
    QFETCH(QString, counter);
    QFETCH(QString, raised);
    const std::optional<QString> result = raisedCounter(counter);
    QCOMPARE(result.value_or("-"), raised);
}

void TestSettingsValues::readsColours_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isColour");
    QTest::addColumn<int>("colour");
    QTest::newRow("pure red") << "255" << true << 255;
    // 255 * 65536: blue fills the third byte.
    QTest::newRow("pure blue") << "16711680" << true << 16711680;
    // As 32 bits this is 0x80000008: the top bit, which makes it negative, and 8 below it.
    QTest::newRow("system window text") << "-2147483640" << true << int(kWindowText);
    QTest::newRow("blanks") << " 0 " << true << 0;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("text") << "red" << false << 0;
    QTest::newRow("beyond 32 bits") << "4294967296" << false << 0;
}

void TestSettingsValues::readsColours()
{
    QFETCH(QString, text);
    QFETCH(bool, isColour);
    QFETCH(int, colour);
    const std::optional<OleColor> read = oleColorFromText(text);
    QCOMPARE(read.has_value(), isColour);
    if (isColour) {
        QCOMPARE(*read, colour);
        // Writing gives the plain number, so " 0 " comes back as "0"; hence the trimmed
        // comparison.
        QCOMPARE(oleColorToText(*read), text.trimmed());
    }
}

void TestSettingsValues::systemColoursAreNegative()
{
    QCOMPARE(oleColorToText(kWindowText), QStringLiteral("-2147483640"));
    QCOMPARE(oleColorToText(kWindowBackground), QStringLiteral("-2147483643"));
    QVERIFY(isSystemColour(kWindowText));
    // -2147483643 is -2147483648 + 5, and the index is what remains without the top bit.
    QCOMPARE(systemColourIndex(kWindowBackground), 5);
    QVERIFY(!isSystemColour(rgbColour(255, 255, 255)));
}

void TestSettingsValues::rgbIsRedInTheLowestByte()
{
    QCOMPARE(rgbColour(255, 0, 0), 255);
    QCOMPARE(rgbColour(0, 0, 255), 16711680);
    // Three different values, so that two swapped channels would show.
    const OleColor colour = rgbColour(1, 2, 3);
    QCOMPARE(redOf(colour), 1);
    QCOMPARE(greenOf(colour), 2);
    QCOMPARE(blueOf(colour), 3);
}

QTEST_GUILESS_MAIN(TestSettingsValues)
#include "tst_settingsvalues.moc"
