/*
 * Checks how text files are decoded, split into lines and written back. Decoding and splitting are
 * tested on values in memory, one row per case; writing is tested on real files in a temporary
 * folder, once with success and once with a forced failure. Together they fix the rule that
 * reading accepts several encodings and line ends, while writing produces UTF-8 with CRLF.
 */
#include "app/textfile.h"
#include "support/testfiles.h"
#include "support/filesizelimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestTextFile : public QObject
{
    Q_OBJECT
private slots:
    void decodesUtf8WithLatin1Fallback_data();
    void decodesUtf8WithLatin1Fallback();
    void splitsAtEveryLineEnd_data();
    void splitsAtEveryLineEnd();
    void writesCrlfAfterEveryLine();
    void failedWriteKeepsTheOldFile();
};

void TestTextFile::decodesUtf8WithLatin1Fallback_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("ascii") << QByteArray("name=player") << QStringLiteral("name=player");
    QTest::newRow("utf-8") << QByteArray("J\xC3\xBCrgen \xE2\x82\xAC") << QStringLiteral("Jürgen €");
    QTest::newRow("latin-1 from windows") << QByteArray("J\xFCrgen") << QStringLiteral("Jürgen");
    // The fallback works on single bytes, not on the whole file: the valid pair C3 BC becomes one
    // ü, and the lone FC later in the same text becomes another.
    QTest::newRow("mixed in one file") << QByteArray("\xC3\xBC and \xFC") << QStringLiteral("ü and ü");
    QTest::newRow("truncated sequence at the end") << QByteArray("a\xC3") << QStringLiteral("aÃ");
    // C0 AF is a two-byte spelling of "/" that UTF-8 forbids. It has to come out as two Latin-1
    // characters and not as a slash.
    QTest::newRow("overlong form is not utf-8") << QByteArray("\xC0\xAF") << QStringLiteral("À¯");
    QTest::newRow("surrogate is not utf-8") << QByteArray("\xED\xA0\x80")
                                           << QString::fromLatin1("\xED\xA0\x80");
    QTest::newRow("byte order mark dropped") << QByteArray("\xEF\xBB\xBFx=1") << QStringLiteral("x=1");
    QTest::newRow("four-byte sequence") << QByteArray("\xF0\x9F\x8E\xAE")
                                        << QString::fromUtf8("\xF0\x9F\x8E\xAE");
}

void TestTextFile::decodesUtf8WithLatin1Fallback()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(decodeText(bytes), text);
}

void TestTextFile::splitsAtEveryLineEnd_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("crlf") << QStringLiteral("a\r\nb\r\n") << QStringList{"a", "b"};
    QTest::newRow("lf") << QStringLiteral("a\nb\n") << QStringList{"a", "b"};
    QTest::newRow("cr") << QStringLiteral("a\rb\r") << QStringList{"a", "b"};
    QTest::newRow("mixed") << QStringLiteral("a\r\nb\nc\rd") << QStringList{"a", "b", "c", "d"};
    QTest::newRow("no final break") << QStringLiteral("a\r\nb") << QStringList{"a", "b"};
    // A break ends a line and does not start a new one. The four breaks here therefore give four
    // lines, with no fifth empty one after the last.
    QTest::newRow("empty lines kept") << QStringLiteral("\r\n\r\nx\r\n\r\n")
                                      << QStringList{"", "", "x", ""};
    // Only CR followed by LF is a single break; in the other order each counts, which leaves an
    // empty line between a and b.
    QTest::newRow("lf cr is two breaks") << QStringLiteral("a\n\rb") << QStringList{"a", "", "b"};
    QTest::newRow("empty text") << QString() << QStringList{};
}

void TestTextFile::splitsAtEveryLineEnd()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(splitLines(text), lines);
}

void TestTextFile::writesCrlfAfterEveryLine()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("out.txt");
    QVERIFY(writeLinesAtomically(path, {"first", "", "Jürgen"}));
    QCOMPARE(readFile(path), QByteArray("first\r\n\r\nJ\xC3\xBCrgen\r\n"));
}

void TestTextFile::failedWriteKeepsTheOldFile()
{
    // A file size limit makes the write fail, for root as well as for a user.
    QTemporaryDir dir;
    const QString path = dir.filePath("keep.txt");
    writeFile(path, "old\r\n");
    // Set after the old file is written, whose 5 bytes fit. The new text needs 41 bytes and runs
    // into the limit.
    const FileSizeLimit limit(16);
    QVERIFY(!writeLinesAtomically(path, {"a line far longer than the limit allows"}));
    QCOMPARE(readFile(path), QByteArray("old\r\n"));
    // The folder must hold the old file alone, so a failed write may not leave a temporary file
    // behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"keep.txt"});
}

QTEST_GUILESS_MAIN(TestTextFile)
#include "tst_textfile.moc"
