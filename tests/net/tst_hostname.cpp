#include "net/hostname.h"

#include <QTest>

// Which addresses are host names to look up; everything else is used as it stands.
class TestHostName : public QObject
{
    Q_OBJECT
private slots:
    void names_data();
    void names();
};

void TestHostName::names_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("name"); // "-" for no name
    const QString none = QStringLiteral("-");
    QTest::newRow("dotted address") << "10.0.0.5" << none;
    QTest::newRow("one label") << "localhost" << "localhost";
    QTest::newRow("two labels") << "arena.test" << "arena.test";
    QTest::newRow("three labels") << "q2.example.test" << "q2.example.test";
    QTest::newRow("four labels, an error before") << "a.b.c.d" << "a.b.c.d";
    QTest::newRow("five labels") << "play.eu.q2.example.test" << "play.eu.q2.example.test";
    QTest::newRow("six labels") << "a.b.c.d.e.test" << "a.b.c.d.e.test";
    QTest::newRow("digits and hyphens inside") << "q2-1.3dfx.test" << "q2-1.3dfx.test";
    QTest::newRow("an absolute name") << "arena.test." << "arena.test";
    QTest::newRow("capitals kept") << "Arena.TEST" << "Arena.TEST";
    QTest::newRow("label of 63") << QString(63, u'a') + ".test" << QString(63, u'a') + ".test";
    QTest::newRow("label of 64") << QString(64, u'a') + ".test" << none;
    const QString longest = (QString(60, u'a') + u'.').repeated(4) + QString(9, u'b'); // 253 characters
    QTest::newRow("253 characters") << longest << longest;
    QTest::newRow("254 characters") << longest + u'b' << none;
    QTest::newRow("leading hyphen") << "-arena.test" << none;
    QTest::newRow("trailing hyphen") << "arena-.test" << none;
    QTest::newRow("last label all digits") << "arena.123" << none;
    QTest::newRow("empty") << "" << none;
    QTest::newRow("a dot alone") << "." << none;
    QTest::newRow("two trailing dots") << "arena.test.." << none;
    QTest::newRow("three-part number") << "1.2.3" << none;
    QTest::newRow("hexadecimal number") << "0x7f000001" << none;
    QTest::newRow("octal parts") << "017.1" << none;
    QTest::newRow("empty label") << "1..3.4" << none;
    QTest::newRow("five numbers") << "1.2.3.4.5" << none;
    QTest::newRow("blank") << "a b" << none;
    QTest::newRow("underscore") << "q_2.test" << none;
    QTest::newRow("port in it") << "arena.test:27960" << none;
    QTest::newRow("not ascii") << QString::fromUtf8("ar\xc3\xa9na.test") << none;
}

void TestHostName::names()
{
    QFETCH(QString, address);
    QFETCH(QString, name);
    QCOMPARE(hostNameOf(address).value_or(QStringLiteral("-")), name);
}

QTEST_GUILESS_MAIN(TestHostName)
#include "tst_hostname.moc"
