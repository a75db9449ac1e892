/*
 * Checks ReadListFile and WriteListFile on real files in a temporary directory: the exact bytes
 * written, the entries read back, and what is kept of a damaged file. A record takes five lines,
 * name, address, ping, port and game, while ServerEntry has the port before the ping; the tests on
 * raw bytes pin that swap, which a round trip alone would not notice. Each _data function fills a
 * table, and the test of the same name runs once per row, fetching the columns by name. The
 * directory is shared, so each test writes under file names of its own.
 */
#include "run/listfile.h"
#include "support/filesizelimit.h"
#include "support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Lets a list of entries be a column of the test tables, which addColumn and QFETCH need.
Q_DECLARE_METATYPE(QList<ServerEntry>)

namespace {

// The fields are name, address, port, ping and game.
const ServerEntry kHome{"home", "10.0.0.5", "27910", "?", "q2"};
const ServerEntry kClan{"clan server", "192.168.0.1", "27960", "47", "q3"};
// Its empty name and port become blank lines that the reader must still count as fields.
const ServerEntry kOdd{"", "1.2.3.4", "", "999", "quake"};

} // namespace

class TestListFile : public QObject
{
    Q_OBJECT
private slots:
    void writesFiveLinesPingBeforePort();
    void roundTrips_data();
    void roundTrips();
    void reads_data();
    void reads();
    void badInputKeepsWhatCameBefore_data();
    void badInputKeepsWhatCameBefore();
    void writesEachFieldOnOneLine();
    void writeReplacesTheWholeFile();
    void failedWriteKeepsTheOldFile();
    void readOnlyFileIsNotReplaced();

private:
    QString path(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    // Removed with its files when the test object goes.
    QTemporaryDir m_dir;
};

void TestListFile::writesFiveLinesPingBeforePort()
{
    // For kHome "?" has to come before 27910, although the entry holds them the other way round.
    // Every line ends in CR LF, the last one too.
    QVERIFY(WriteListFile(path("two.vxt"), {kHome, kClan}));
    QCOMPARE(readFile(path("two.vxt")), QByteArray("home\r\n10.0.0.5\r\n?\r\n27910\r\nq2\r\n"
                                                   "clan server\r\n192.168.0.1\r\n47\r\n27960\r\nq3\r\n"));
}

void TestListFile::roundTrips_data()
{
    QTest::addColumn<QList<ServerEntry>>("entries");
    // kHome appears twice: duplicates are kept, in order.
    QTest::newRow("three entries") << QList<ServerEntry>{kHome, kClan, kHome};
    QTest::newRow("empty name, empty port, odd game") << QList<ServerEntry>{kHome, kOdd, kClan};
    // Four blank lines before "q2" at the very start of the file, which must not be skipped as
    // empty space.
    QTest::newRow("all fields empty but one") << QList<ServerEntry>{{"", "", "", "", "q2"}, kHome};
    // Characters outside Latin-1 have to survive as well.
    QTest::newRow("non-latin text") << QList<ServerEntry>{{"Сервер №1", "1.1.1.1", "27910", "?", "q2"}};
}

void TestListFile::roundTrips()
{
    QFETCH(QList<ServerEntry>, entries);
    QVERIFY(WriteListFile(path("roundtrip.vxt"), entries));
    const ListFileContents read = ReadListFile(path("roundtrip.vxt"));
    QVERIFY(read.complete);
    QCOMPARE(read.entries, entries);
}

void TestListFile::reads_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<ServerEntry>>("entries");
    QTest::addColumn<bool>("complete");
    const QByteArray home = "home\r\n10.0.0.5\r\n?\r\n27910\r\nq2\r\n";
    QTest::newRow("lf line ends") << QByteArray("home\n10.0.0.5\n?\n27910\nq2\n") << QList{kHome} << true;
    QTest::newRow("cr line ends") << QByteArray("home\r10.0.0.5\r?\r27910\rq2\r") << QList{kHome} << true;
    QTest::newRow("no break after the last line") << home.chopped(2) << QList{kHome} << true;
    QTest::newRow("one blank line at the end") << home + "\r\n" << QList{kHome} << true;
    // Seven blank lines are more than a whole record of five, yet they add no entry and do not
    // make the file incomplete.
    QTest::newRow("many blank lines at the end") << home + "\r\n\r\n\r\n\r\n\r\n\r\n\r\n" << QList{kHome} << true;
    // Five blank lines make up one record without content, which is dropped; the record after it
    // still starts on the right line.
    QTest::newRow("an empty record in between") << home + "\r\n\r\n\r\n\r\n\r\n" + home
                                                << QList{kHome, kHome} << true;
    // Five lines and two more: the second entry is kept with its last three fields empty, and
    // complete is false to tell that something is missing.
    QTest::newRow("seven lines: a cut-off second record")
        << home + "clan server\r\n192.168.0.1\r\n"
        << QList<ServerEntry>{kHome, {"clan server", "192.168.0.1", "", "", ""}} << false;
    // A blank line inside a record is an empty field, so "q2" stays the game and does not move up
    // into the port.
    QTest::newRow("empty port") << QByteArray("home\r\n10.0.0.5\r\n?\r\n\r\nq2\r\n")
                                << QList<ServerEntry>{{"home", "10.0.0.5", "", "?", "q2"}} << true;
    // The byte FC is not valid UTF-8 here, so the name has to be read as Latin-1.
    QTest::newRow("latin-1 name") << QByteArray("J\xFCrgen\r\n1.2.3.4\r\n?\r\n27910\r\nq2\r\n")
                                  << QList<ServerEntry>{{"Jürgen", "1.2.3.4", "27910", "?", "q2"}} << true;
    QTest::newRow("empty file") << QByteArray() << QList<ServerEntry>{} << true;
    QTest::newRow("control characters dropped from the fields")
        << QByteArray("ho\x01me\r\n10.0.0.5\t\r\n?\x7F\r\n27910\r\nq2\x1B\r\n") << QList{kHome} << true;
    // The byte stands on a sixth line, which is empty once control characters are dropped, and so
    // counts as a blank line at the end.
    QTest::newRow("dos end-of-file byte") << home + "\x1A" << QList{kHome} << true;
    QTest::newRow("dos end-of-file byte on a line of its own") << home + "\x1A\r\n" << QList{kHome} << true;
    // Unlike a NUL byte, these are simply dropped: no entry is left, and the file still counts as
    // complete.
    QTest::newRow("control characters alone") << QByteArray("\x01\x02\x03\x04") << QList<ServerEntry>{} << true;
}

void TestListFile::reads()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<ServerEntry>, entries);
    QFETCH(bool, complete);
    writeFile(path("read.vxt"), bytes);
    const ListFileContents read = ReadListFile(path("read.vxt"));
    QCOMPARE(read.entries, entries);
    QCOMPARE(read.complete, complete);
}

void TestListFile::badInputKeepsWhatCameBefore_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("entriesKept");
    const QByteArray home = "home\r\n10.0.0.5\r\n?\r\n27910\r\nq2\r\n";
    // The length is given because the text contains a NUL, at which a plain conversion would stop.
    QTest::newRow("nul bytes") << home + QByteArray("na\0me\r\n1\r\n2\r\n3\r\n4\r\n", 20) << 1;
    QTest::newRow("binary garbage") << home + QByteArray::fromHex("89504e470d0a1a0a0000000d49484452") << 1;
    // One line of 8 << 20, or 8388608, characters: the reader has to give up on it instead of
    // taking it as a name.
    QTest::newRow("a line of many megabytes") << home + QByteArray(8 << 20, 'x') + "\r\n" << 1;
    QTest::newRow("nul byte in the first line") << QByteArray("\0home\r\n", 7) << 0;
}

void TestListFile::badInputKeepsWhatCameBefore()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, entriesKept);
    writeFile(path("bad.vxt"), bytes);
    const ListFileContents read = ReadListFile(path("bad.vxt"));
    // Unlike the cut-off record in reads_data(), the bad record leaves no partial entry: only the
    // whole ones before it count.
    QVERIFY(!read.complete);
    QCOMPARE(read.entries.size(), entriesKept);
    if (entriesKept > 0)
        QCOMPARE(read.entries.first(), kHome);

    // Neither a folder, a missing file nor an empty path can pass for an empty list, which would
    // be complete. This part runs again for each row; mkpath() accepts a folder that already
    // exists.
    QDir(m_dir.path()).mkpath("a folder.vxt");
    QVERIFY(!ReadListFile(path("a folder.vxt")).complete);
    QVERIFY(!ReadListFile(path("missing.vxt")).complete);
    QVERIFY(!ReadListFile(QString()).complete);
}

// Entries come from the fields and from list files; whatever a field holds,
// the next reader finds every later field where it belongs.
void TestListFile::writesEachFieldOnOneLine()
{
    // The literal is split after \x01 because the digits that follow would otherwise be read as
    // part of the escape.
    const QList<ServerEntry> broken{{"pasted\nname", "10.0.0.5\r\n", "2\x01""7910", "?", "q\r2"}, kClan};
    QVERIFY(WriteListFile(path("broken.vxt"), broken));
    // Two entries of five fields give ten line ends. The break pasted after the address would make
    // it eleven if it were written out.
    QCOMPARE(readFile(path("broken.vxt")).count("\r\n"), 10);
    const ListFileContents read = ReadListFile(path("broken.vxt"));
    QVERIFY(read.complete);
    QCOMPARE(read.entries, (QList<ServerEntry>{{"pastedname", "10.0.0.5", "27910", "?", "q2"}, kClan}));
}

void TestListFile::writeReplacesTheWholeFile()
{
    // Far longer than the 30 bytes that replace it, so anything left of the old content would
    // show.
    writeFile(path("replace.vxt"), QByteArray(5000, 'o') + "\r\n");
    QVERIFY(WriteListFile(path("replace.vxt"), {kHome}));
    QCOMPARE(readFile(path("replace.vxt")), QByteArray("home\r\n10.0.0.5\r\n?\r\n27910\r\nq2\r\n"));
}

void TestListFile::failedWriteKeepsTheOldFile()
{
    writeFile(path("keep.vxt"), "old\r\n");
    {
        // The limit holds only within this scope, and the old file is written before it. The two
        // records are too long for it, so the write fails partway and the old content must still
        // be there.
        const FileSizeLimit limit(8);
        QVERIFY(!WriteListFile(path("keep.vxt"), {kHome, kClan}));
    }
    QCOMPARE(readFile(path("keep.vxt")), QByteArray("old\r\n"));
    // A missing folder is reported as a failure, as is an empty path.
    QVERIFY(!WriteListFile(path("no/such/folder/list.vxt"), {kHome}));
    QVERIFY(!WriteListFile(QString(), {kHome}));
}

void TestListFile::readOnlyFileIsNotReplaced()
{
    writeFile(path("readonly.vxt"), "old\r\n");
    // Replacing a file by renaming another over it depends on the folder's permissions, not the
    // file's, so the writer has to respect the read-only mark itself.
    QFile::setPermissions(path("readonly.vxt"), QFile::ReadOwner | QFile::ReadGroup);
    QVERIFY(!WriteListFile(path("readonly.vxt"), {kHome}));
    QCOMPARE(readFile(path("readonly.vxt")), QByteArray("old\r\n"));
}

// No window is involved, so the test runs without a display.
QTEST_GUILESS_MAIN(TestListFile)
#include "tst_listfile.moc"
