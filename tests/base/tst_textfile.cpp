/*
 * Checks how text files are decoded, split into lines and written back, and how the settings and
 * list file functions built on files treat special or oversized ones. The reading tests feed byte
 * arrays through an in-memory buffer to the line reader, mostly by way of one helper that gathers
 * its lines. The writing tests work in a temporary directory of their own and compare the bytes
 * left on disk, so that a refused write is judged by what remains as well as by its return value.
 */
#include "base/inifile.h"
#include "base/textfile.h"
#include "run/listfile.h"
#include "support/filesizelimit.h"
#include "support/testfiles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// Every line the reader gives, to its end; nothing where it failed.
std::optional<QStringList> linesOf(QIODevice &device)
{
    LineReader reader(device);
    QStringList lines;
    // An empty line is a present optional holding an empty string, so it doesn't stop the loop.
    while (const std::optional<QString> line = reader.next())
        lines.append(*line);
    // The reader gives nullopt both at the end and on failure, so failed() is asked once the loop
    // has stopped. Lines read before a failure are dropped.
    return reader.failed() ? std::nullopt : std::optional(lines);
}

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills a table first,
// and the slot of the same name without the ending then runs once for each row.
class TestTextFile : public QObject
{
    Q_OBJECT
private slots:
    void decodesUtf8WithLatin1Fallback_data();
    void decodesUtf8WithLatin1Fallback();
    void readsLineByLine_data();
    void readsLineByLine();
    void crlfAcrossTheReadBufferIsOneBreak();
    void shortLinesThatComeAgainShareTheirText();
    void tooLongLineCannotBeRead();
    void writesCrlfAfterEveryLine();
    void failedWriteKeepsTheOldFile();
    void specialFilesAreNeitherReadNorReplaced_data();
    void specialFilesAreNeitherReadNorReplaced();
    void writeThroughALinkReplacesItsTarget();
    void oversizedSettingsFileIsNoSettingsFile();
};

void TestTextFile::decodesUtf8WithLatin1Fallback_data()
{
    // The column names and types must match the QFETCH calls in the test, which look them up at
    // run time.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("ascii") << QByteArray("name=player") << QStringLiteral("name=player");
    // A hex escape takes in every hex digit after it. Here the "r" ends it; text starting with a
    // digit or a to f would need a separate literal.
    QTest::newRow("utf-8") << QByteArray("J\xC3\xBCrgen \xE2\x82\xAC") << QStringLiteral("Jürgen €");
    QTest::newRow("latin-1 from windows") << QByteArray("J\xFCrgen") << QStringLiteral("Jürgen");
    // The fallback works on the bad byte alone: the valid pair C3 BC before it is still read as
    // UTF-8.
    QTest::newRow("mixed in one file") << QByteArray("\xC3\xBC and \xFC") << QStringLiteral("ü and ü");
    QTest::newRow("truncated sequence at the end") << QByteArray("a\xC3") << QStringLiteral("aÃ");
    QTest::newRow("overlong form is not utf-8") << QByteArray("\xC0\xAF") << QStringLiteral("À¯");
    // The three bytes have the shape of a UTF-8 sequence but encode U+D800, so each becomes a
    // Latin-1 character of its own.
    QTest::newRow("surrogate is not utf-8") << QByteArray("\xED\xA0\x80")
                                           << QString::fromLatin1("\xED\xA0\x80");
    QTest::newRow("four-byte sequence") << QByteArray("\xF0\x9F\x8E\xAE")
                                        << QString::fromUtf8("\xF0\x9F\x8E\xAE");
}

void TestTextFile::decodesUtf8WithLatin1Fallback()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(decodeText(bytes), text);
}

void TestTextFile::readsLineByLine_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("crlf") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
    QTest::newRow("lf") << QByteArray("a\nb\n") << QStringList{"a", "b"};
    QTest::newRow("cr") << QByteArray("a\rb\r") << QStringList{"a", "b"};
    QTest::newRow("mixed") << QByteArray("a\r\nb\nc\rd") << QStringList{"a", "b", "c", "d"};
    QTest::newRow("no final break") << QByteArray("a\r\nb") << QStringList{"a", "b"};
    // A break ends a line and does not start another: four breaks give four lines, with no fifth
    // after the last.
    QTest::newRow("empty lines kept") << QByteArray("\r\n\r\nx\r\n\r\n") << QStringList{"", "", "x", ""};
    QTest::newRow("lf cr is two breaks") << QByteArray("a\n\rb") << QStringList{"a", "", "b"};
    QTest::newRow("empty file") << QByteArray() << QStringList{};
    QTest::newRow("byte order mark dropped") << QByteArray("\xEF\xBB\xBFx=1\r\n\xEF\xBB\xBF")
                                             << QStringList{"x=1", QString(QChar(0xFEFF))}; // only the first is a mark
    QTest::newRow("latin-1 line among utf-8") << QByteArray("\xC3\xBC\r\n\xFC\r\n")
                                              << QStringList{"ü", "ü"};
    // Short lines are shared through a small table: many, coming again and
    // crowding each other out, each read as it is.
    QByteArray many;
    QStringList manyLines;
    for (int i = 0; i < 3000; ++i) {
        const QByteArray line = QByteArray::number((i * 7919) % 1200) + (i % 3 ? "" : "\xFC") + (i % 5 ? "" : "12345678");
        many += line + "\r\n";
        manyLines.append(decodeText(line));
    }
    QTest::newRow("many short lines, again and again") << many << manyLines;
}

void TestTextFile::readsLineByLine()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    // QBuffer reads from the array it is pointed at, so bytes must outlive it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QCOMPARE(linesOf(buffer), std::optional<QStringList>(lines));
}

void TestTextFile::crlfAcrossTheReadBufferIsOneBreak()
{
    // The reader takes the file in pieces of 64 KiB; the break straddles two.
    QByteArray bytes = QByteArray((1 << 16) - 1, 'x') + "\r\nnext\r\n";
    // The 65,535 x's put "\r" in the last byte of the first piece and "\n" in the first byte of
    // the second. Taken as two breaks, they would give an empty line before "next".
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    LineReader reader(buffer);
    QCOMPARE(reader.next()->size(), (1 << 16) - 1);
    QCOMPARE(reader.next(), std::optional<QString>("next"));
    QCOMPARE(reader.next(), std::nullopt);
    QVERIFY(!reader.failed());
}

void TestTextFile::shortLinesThatComeAgainShareTheirText()
{
    QByteArray bytes("27910\r\nname one\r\n27910\r\n27960\r\n27910\r\n");
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const QStringList lines = *linesOf(buffer);
    QCOMPARE(lines, (QStringList{"27910", "name one", "27910", "27960", "27910"}));
    // This compares addresses, not text: equal pointers mean that both strings use one buffer.
    // constData() is used because data() could detach a shared string and give it a new buffer.
    QCOMPARE(lines[2].constData(), lines[0].constData());
    QCOMPARE(lines[4].constData(), lines[0].constData());
    QVERIFY(lines[3].constData() != lines[0].constData());
}

void TestTextFile::tooLongLineCannotBeRead()
{
    QByteArray bytes = "short\r\n" + QByteArray(3 << 20, 'x') + "\r\nafter\r\n";
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // The limit of 1000 lets "short" through, while the next line has 3 MiB.
    LineReader reader(buffer, 1000);
    QCOMPARE(reader.next(), std::optional<QString>("short"));
    QCOMPARE(reader.next(), std::nullopt);
    QVERIFY(reader.failed());
    // A failure is final: the reader does not skip ahead to "after".
    QCOMPARE(reader.next(), std::nullopt);
}

void TestTextFile::writesCrlfAfterEveryLine()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("out.txt");
    QVERIFY(writeLinesAtomically(path, {"first", "", "Jürgen"}));
    // The empty line is written as a bare break, and "ü" as the UTF-8 pair C3 BC.
    QCOMPARE(readFile(path), QByteArray("first\r\n\r\nJ\xC3\xBCrgen\r\n"));
}

void TestTextFile::failedWriteKeepsTheOldFile()
{
    // A file size limit makes the write fail, for root as well as for a user.
    QTemporaryDir dir;
    const QString path = dir.filePath("keep.txt");
    writeFile(path, "old\r\n");
    // Set after the old file is written. The new line needs 41 bytes with its break, well over 16.
    const FileSizeLimit limit(16);
    QVERIFY(!writeLinesAtomically(path, {"a line far longer than the limit allows"}));
    QCOMPARE(readFile(path), QByteArray("old\r\n"));
    // The failed write leaves no temporary file beside the old one either.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"keep.txt"});
}

void TestTextFile::specialFilesAreNeitherReadNorReplaced_data()
{
    QTest::addColumn<bool>("throughALink");
    QTest::newRow("a fifo") << false;
    QTest::newRow("a link to a fifo") << true;
}

// A FIFO would block every open for reading until a writer comes; a write
// through QSaveFile would put a regular file in its place.
void TestTextFile::specialFilesAreNeitherReadNorReplaced()
{
    QFETCH(bool, throughALink);
    QTemporaryDir dir;
    const QString fifo = dir.filePath("fifo");
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString path = throughALink ? dir.filePath("link") : fifo;
    if (throughALink)
        QVERIFY(QFile::link(fifo, path));

    QVERIFY(isSpecialFile(path));
    QVERIFY(!readByteLines(path, 1 << 20));
    QVERIFY(!writeLinesAtomically(path, {"line"}));
    QCOMPARE(readSetting(path, "settings", "name"), QString());
    // This call gives no result to check here; the stat below shows that the FIFO survived it.
    writeSetting(path, "settings", "name", "p");
    QVERIFY(!ReadListFile(path).complete);
    QVERIFY(!WriteListFile(path, {{"home", "10.0.0.5", "27910", "?", "q2"}}));

    struct stat status {};
    // stat follows links, so this looks at the FIFO itself in both rows. The isSymLink check then
    // shows that the link was not replaced.
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &status), 0);
    QVERIFY(S_ISFIFO(status.st_mode));
    QCOMPARE(QFileInfo(path).isSymLink(), throughALink);
    // A device reads as no file at all.
    QVERIFY(!readByteLines(QStringLiteral("/dev/zero"), 1 << 20));
    QVERIFY(!ReadListFile(QStringLiteral("/dev/zero")).complete);
}

void TestTextFile::writeThroughALinkReplacesItsTarget()
{
    QTemporaryDir dir;
    const QString target = dir.filePath("target.ini");
    const QString link = dir.filePath("vexto.ini");
    writeFile(target, "[settings]\r\nname=old\r\n");
    QVERIFY(QFile::link(target, link));
    // Renaming a new file onto the link's own path would turn the link into a regular file and
    // leave the target at "old"; the two checks below catch either.
    writeSetting(link, "settings", "name", "new");
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(readFile(target), QByteArray("[settings]\r\nname=new\r\n"));
}

void TestTextFile::oversizedSettingsFileIsNoSettingsFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("vexto.ini");
    const QByteArray huge = "[settings]\r\nname=" + QByteArray((1 << 20) + 1, 'x') + "\r\n";
    writeFile(path, huge);
    QCOMPARE(readSetting(path, "settings", "name"), QString());
    writeSetting(path, "settings", "times", "1");
    // A file too large to read is left as it was, not replaced by one holding just the new
    // setting.
    QCOMPARE(QFileInfo(path).size(), huge.size());
    writeFile(path, "[settings]\r\nname=" + QByteArray((1 << 20) - 64, 'x') + "\r\n");
    // The file is 1,048,531 bytes, 45 short of 1 MiB. Of the 1,048,512 characters in the value,
    // 254 come back.
    QCOMPARE(readSetting(path, "settings", "name").size(), 254); // just under the limit: read
}

// Makes a main() with a core application, so these tests need no display.
QTEST_GUILESS_MAIN(TestTextFile)
#include "tst_textfile.moc"
