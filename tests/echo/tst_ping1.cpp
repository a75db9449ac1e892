/*
 * Checks three small functions: the conversion of a dotted address to a 32-bit number, the text
 * for an echo status, and the test for an existing file. The cases are data rows, apart from one
 * loop over the run of codes from 11001. Only the file rows need anything on disk, and they make
 * it anew in a temporary directory.
 */
#include "base/addresstolong.h"
#include "base/fileexists.h"
#include "echo/echoreply.h"
#include "support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestPing1 : public QObject
{
    Q_OBJECT
private slots:
    void convertsAddresses_data();
    void convertsAddresses();
    void statusTexts_data();
    void statusTexts();
    void everyCodeHasItsText();
    void fileExists_data();
    void fileExists();
};

void TestPing1::convertsAddresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("value");
    QTest::newRow("192.168.0.1") << "192.168.0.1" << true << 16820416;
    QTest::newRow("1.2.3.4") << "1.2.3.4" << true << 67305985;
    // 200 in the top byte sets the sign bit, so 0xC800000A reads as a negative number.
    QTest::newRow("10.0.0.200") << "10.0.0.200" << true << -939524086;
    QTest::newRow("255.255.255.255") << "255.255.255.255" << true << -1;
    QTest::newRow("0.0.0.0") << "0.0.0.0" << true << 0;
    // Only the low eight bits of a part count: 300 - 256 = 44, and 44 + 256 + 65536 + 16777216 =
    // 16843052.
    QTest::newRow("300 cut to 44") << "300.1.1.1" << true << 16843052;
    QTest::newRow("-1 as 255") << "-1.0.0.0" << true << 255;
    QTest::newRow("blanks around parts") << " 1 . 2 .3. 4 " << true << 67305985;
    // A part may span the signed 32-bit range before it is cut: 0x7FFFFFFF leaves 255 and
    // 0x80000000 leaves 0.
    QTest::newRow("largest part") << "2147483647.0.0.0" << true << 255;
    QTest::newRow("smallest part") << "-2147483648.0.0.0" << true << 0;
    // Fewer than four parts are accepted with the value 0, so the result alone does not tell such
    // a text from 0.0.0.0.
    QTest::newRow("three parts") << "1.2.3" << true << 0;
    QTest::newRow("a word") << "localhost" << true << 0;
    QTest::newRow("three-part host name") << "q2.example.net" << true << 0;
    QTest::newRow("empty text") << "" << true << 0;
    QTest::newRow("five parts") << "1.2.3.4.5" << false << 0;
    QTest::newRow("five non-numeric parts") << "a.b.c.d.e" << false << 0;
    QTest::newRow("letters") << "a.b.c.d" << false << 0;
    QTest::newRow("empty second part") << "1..3.4" << false << 0;
    QTest::newRow("trailing dot") << "1.2.3." << false << 0;
    QTest::newRow("blank part") << "1. .3.4" << false << 0;
    // This is 2^32 + 1, which would wrap to 1; a part that does not fit is refused instead.
    QTest::newRow("part beyond 32 bits") << "4294967297.0.0.1" << false << 0;
    QTest::newRow("part just beyond the signed range") << "2147483648.0.0.1" << false << 0;
    QTest::newRow("hexadecimal") << "0x7f.0.0.1" << false << 0;
    QTest::newRow("blank inside a part") << "1 2.0.0.1" << false << 0;
    QTest::newRow("address with port") << "1.2.3.4:27910" << false << 0;
}

void TestPing1::convertsAddresses()
{
    QFETCH(QString, address);
    QFETCH(bool, accepted);
    QFETCH(int, value);
    const std::optional<qint32> converted = AddressToLong(address);
    QCOMPARE(converted.has_value(), accepted);
    // A refused address leaves the optional empty, and it must not be dereferenced then.
    if (accepted)
        QCOMPARE(*converted, value);
}

void TestPing1::statusTexts_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");
    QTest::newRow("success") << 0 << "0   [ ip success ]";
    QTest::newRow("timed out") << 11010 << "11010   [ ip req timed out ]";
    QTest::newRow("general failure") << 11050 << "11050   [ ip general failure ]";
    QTest::newRow("ping timeout") << 200 << "200   [ ping timeout ]";
    QTest::newRow("unknown") << 12345 << "12345   [ unknown  msg returned ]";
    QTest::newRow("negative") << -5 << "-5   [ unknown  msg returned ]";
}

void TestPing1::statusTexts()
{
    QFETCH(int, status);
    QFETCH(QString, text);
    QCOMPARE(EchoStatusText(status), text);
}

void TestPing1::everyCodeHasItsText()
{
    // The order is that of the codes: entry 0 is 11001, entry 9 is 11010 and the last, entry 22,
    // is 11023. A name put in between shifts those after it.
    const QStringList names{
        "ip buf too_small",     "ip dest net unreachable", "ip dest host unreachable",
        "ip dest prot unreachable", "ip dest port unreachable", "ip no resources",
        "ip bad option",        "ip hw_error",             "ip packet too_big",
        "ip req timed out",     "ip bad req",              "ip bad route",
        "ip ttl expired transit", "ip ttl expired reassem", "ip param_problem",
        "ip source quench",     "ip option too_big",       "ip bad destination",
        "ip addr deleted",      "ip spec mtu change",      "ip mtu_change",
        "ip unload",            "ip addr added"};
    for (int i = 0; i < names.size(); ++i) {
        const int code = 11001 + i;
        QCOMPARE(EchoStatusText(code), QStringLiteral("%1   [ %2 ]").arg(code).arg(names[i]));
    }
    // 11255 stands apart from the run, and 11024, the first number after the run, is unknown.
    QCOMPARE(EchoStatusText(11255), QStringLiteral("11255   [ ip pending ]"));
    QCOMPARE(EchoStatusText(11024), QStringLiteral("11024   [ unknown  msg returned ]"));
}

void TestPing1::fileExists_data()
{
    QTest::addColumn<QString>("entry"); // under a temporary directory
    QTest::addColumn<bool>("exists");
    QTest::newRow("plain file") << "plain.vxt" << true;
    QTest::newRow("read-only file") << "readonly.vxt" << true;
    QTest::newRow("hidden file") << ".hidden.vxt" << true;
    QTest::newRow("directory") << "folder" << false;
    QTest::newRow("missing") << "missing.vxt" << false;
    QTest::newRow("inside a file") << "plain.vxt/inner" << false;
    QTest::newRow("empty path") << "" << false;
}

void TestPing1::fileExists()
{
    QFETCH(QString, entry);
    QFETCH(bool, exists);
    QTemporaryDir dir;
    writeFile(dir.filePath("plain.vxt"), "x");
    writeFile(dir.filePath("readonly.vxt"), "x");
    // This has to follow the write, which needs the permission taken away here.
    QFile::setPermissions(dir.filePath("readonly.vxt"), QFile::ReadOwner);
    writeFile(dir.filePath(".hidden.vxt"), "x");
    QDir(dir.path()).mkdir("folder");
    // An empty entry is passed on as an empty path; joined to the directory it would name the
    // directory itself, which another row covers.
    QCOMPARE(FileExists(entry.isEmpty() ? QString() : dir.filePath(entry)), exists);
}

QTEST_GUILESS_MAIN(TestPing1)
#include "tst_ping1.moc"
