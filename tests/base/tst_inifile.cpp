/*
 * Checks reading, writing and removing keys in ini settings files, mostly by comparing whole files
 * byte for byte. The reading and writing tests put a given content on disk, call readSetting() or
 * writeSetting() and look at the value or the file that results; two further tests work on the
 * IniLines list those files are made of. The common rule is that a change touches its own line and
 * leaves lines it does not understand in place. Failed writes, cut values and keys that accept
 * UTF-8 alone have tests of their own.
 */
#include "base/inifile.h"
#include "support/filesizelimit.h"
#include "support/testfiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

// A file with everything a hand-edited or foreign settings file may hold.
static const QByteArray kMixedFile = "; written by hand\r\n"
                                     "stray line before any section\r\n"
                                     "[Settings]\r\n"
                                     "Name=Player One\r\n"
                                     "colour = 255\r\n"
                                     "\r\n"
                                     "# not a key\r\n"
                                     "[options]\r\n"
                                     "splash=yes\r\n"
                                     "\r\n"
                                     "[dir]\r\n"
                                     "q2=/games/quake 2\r\n";

// The tests share m_dir but use different file names in it. The tests with rows write their file
// anew for each row, while created.ini must not exist before its test runs.
class TestIniFile : public QObject
{
    Q_OBJECT
private slots:
    void reads_data();
    void reads();
    void writes_data();
    void writes();
    void removes_data();
    void removes();
    void readsCutTo254Characters();
    void writeCreatesFile();
    void writeToAMissingFolderMakesIt();
    void failedWriteLeavesOldFileWhole();
    void valueRoundTripsExactly_data();
    void valueRoundTripsExactly();
    void ownKeysReadAsUtf8Alone();

private:
    QTemporaryDir m_dir;
};

void TestIniFile::reads_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("exact names") << kMixedFile << "options" << "splash" << "yes";
    QTest::newRow("section and key case ignored") << kMixedFile << "settings" << "NAME" << "Player One";
    // Blanks before the = are dropped from the key, but a blank after it belongs to the value, so
    // "colour = 255" reads as " 255".
    QTest::newRow("blanks around the key") << kMixedFile << "settings" << "colour" << " 255";
    QTest::newRow("value with blanks") << kMixedFile << "dir" << "q2" << "/games/quake 2";
    // A missing key, a missing section and a missing file read as an empty string, the same as a
    // key stored without a value. A caller cannot tell them apart by the result.
    QTest::newRow("missing key") << kMixedFile << "options" << "stay on top" << "";
    QTest::newRow("missing section") << kMixedFile << "nowhere" << "splash" << "";
    QTest::newRow("key of another section") << kMixedFile << "dir" << "splash" << "";
    QTest::newRow("line before any section") << kMixedFile << "" << "stray line before any section" << "";
    QTest::newRow("lf line ends") << QByteArray("[a]\nk=v\n") << "a" << "k" << "v";
    QTest::newRow("cr line ends") << QByteArray("[a]\rk=v\r") << "a" << "k" << "v";
    QTest::newRow("empty value") << QByteArray("[a]\r\nk=\r\n") << "a" << "k" << "";
    QTest::newRow("first of duplicate keys") << QByteArray("[a]\r\nk=1\r\nk=2\r\n") << "a" << "k" << "1";
    // The line is split at its first =, and later ones stay in the value.
    QTest::newRow("value holding =") << QByteArray("[a]\r\nk=x=y\r\n") << "a" << "k" << "x=y";
    QTest::newRow("latin-1 file") << QByteArray("[settings]\r\nname=J\xFCrgen\r\n") << "settings"
                                  << "name" << "Jürgen";
    QTest::newRow("empty file") << QByteArray() << "a" << "k" << "";
    // QByteArrayLiteral takes the length from the literal. The plain constructor would stop at the
    // nul and the row would test a shorter file.
    QTest::newRow("a value holding a nul is not offered") << QByteArrayLiteral("[a]\r\nk=x\0y\r\n") << "a" << "k" << "";
    // If the mark stayed on the line, "[a]" would not be recognised as a section and the key below
    // it would not be found.
    QTest::newRow("a byte order mark is no part of the first line")
        << QByteArray("\xEF\xBB\xBF[a]\r\nk=v\r\n") << "a" << "k" << "v";
}

void TestIniFile::reads()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    const QString path = m_dir.filePath("read.ini");
    writeFile(path, contents);
    QCOMPARE(readSetting(path, section, key), value);
}

void TestIniFile::writes_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");
    // Names match without regard to case, but the spelling in the file wins: writing "name" keeps
    // "Name=". The copy is needed because replace() changes the array it is called on and
    // kMixedFile is const.
    QTest::newRow("replaced in place, unknown lines kept")
        << kMixedFile << "SETTINGS" << "name" << "two"
        << QByteArray(kMixedFile).replace("Name=Player One", "Name=two");
    QTest::newRow("new key at the end of its section, before the blank line")
        << kMixedFile << "options" << "stay on top" << "no"
        << QByteArray(kMixedFile).replace("splash=yes\r\n", "splash=yes\r\nstay on top=no\r\n");
    // The key goes after the last line of the section that is not blank, even if that line is no
    // key. In [Settings] this is "# not a key", which comes after an earlier blank line.
    QTest::newRow("new key after lines the program does not know")
        << kMixedFile << "settings" << "times" << "3"
        << QByteArray(kMixedFile).replace("# not a key\r\n", "# not a key\r\ntimes=3\r\n");
    QTest::newRow("new section at the end")
        << kMixedFile << "new" << "k" << "v" << kMixedFile + "[new]\r\nk=v\r\n";
    QTest::newRow("section without keys") << QByteArray("[a]\r\n[b]\r\n") << "a" << "k" << "v"
                                          << QByteArray("[a]\r\nk=v\r\n[b]\r\n");
    // A write gives all lines CRLF, including those whose text it does not change, such as the
    // section header here.
    QTest::newRow("lf file comes back with crlf") << QByteArray("[a]\nk=1\n") << "a" << "k" << "2"
                                                  << QByteArray("[a]\r\nk=2\r\n");
    // A break inside a value would begin a new line in the file, and the rest would be read back
    // as a section and a key. With the breaks dropped, it stays one value.
    QTest::newRow("line breaks dropped from the value")
        << QByteArray("[a]\r\n") << "a" << "name" << "evil\r\n[options]\nsplash=yes"
        << QByteArray("[a]\r\nname=evil[options]splash=yes\r\n");
    // Lines vexto does not change keep their bytes; a line it changes is UTF-8.
    QTest::newRow("a latin-1 line not changed keeps its bytes")
        << QByteArray("[s]\r\nname=J\xFCrgen\r\n") << "s" << "times" << "1"
        << QByteArray("[s]\r\nname=J\xFCrgen\r\ntimes=1\r\n");
    // A write is skipped for a line that already reads as the given value. The Latin-1 byte and
    // the byte order mark therefore both survive.
    QTest::newRow("storing what a line reads as changes nothing")
        << QByteArray("\xEF\xBB\xBF[s]\r\nname=J\xFCrgen\r\n") << "s" << "name" << "Jürgen"
        << QByteArray("\xEF\xBB\xBF[s]\r\nname=J\xFCrgen\r\n");
    QTest::newRow("a changed latin-1 line is written as utf-8")
        << QByteArray("[s]\r\nname=J\xFCrgen\r\n") << "s" << "name" << "Jörg"
        << QByteArray("[s]\r\nname=J\xC3\xB6rg\r\n");
    // The value with the nul reads as empty, so storing an empty value counts as no change and the
    // bytes stay.
    QTest::newRow("a value holding a nul stays until changed")
        << QByteArrayLiteral("[s]\r\nname=a\0b\r\nx=\xFF\0\r\n") << "s" << "name" << ""
        << QByteArrayLiteral("[s]\r\nname=a\0b\r\nx=\xFF\0\r\n");
    QTest::newRow("and is replaced by a value of the user's")
        << QByteArrayLiteral("[s]\r\nname=a\0b\r\n") << "s" << "name" << "c" << QByteArray("[s]\r\nname=c\r\n");
    // The fuzzer's first find: a file with the key twice, and lines alike elsewhere.
    QTest::newRow("duplicate keys: the first is replaced")
        << QByteArray("[Settings]\r\nName = 8\r\n\r\n#ings]\r\nName = 8\r\n") << "settings" << "name" << "J"
        << QByteArray("[Settings]\r\nName =J\r\n\r\n#ings]\r\nName = 8\r\n");
    // The line is kept up to and including the =, and what follows is replaced. The blank before
    // the = stays, while the one after it was part of the old value and goes.
    QTest::newRow("blanks around = kept on replace")
        << QByteArray("[s]\r\ncolour = 255\r\n") << "s" << "colour" << "0"
        << QByteArray("[s]\r\ncolour =0\r\n");
}

void TestIniFile::writes()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);
    const QString path = m_dir.filePath("write.ini");
    writeFile(path, before);
    writeSetting(path, section, key, value);
    QCOMPARE(readFile(path), after);
}

void TestIniFile::removes_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("its line goes, the rest stays") << "Options" << "SPLASH"
                                                << QByteArray(kMixedFile).replace("splash=yes\r\n", "");
    QTest::newRow("a key that is not there") << "options" << "stay on top" << kMixedFile;
    QTest::newRow("a key of another section") << "dir" << "name" << kMixedFile;
}

void TestIniFile::removes()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    const QString path = m_dir.filePath("remove.ini");
    writeFile(path, kMixedFile);
    // Removal takes three steps: read the lines, edit the list in memory, write it back. The
    // result is an optional and has to be checked before it is dereferenced.
    std::optional<IniLines> lines = readSettingsLines(path);
    QVERIFY(lines);
    removeIniKey(*lines, section, key);
    QVERIFY(writeSettingsLines(path, *lines));
    // QTEST fetches the "after" column by its name, which is why there is no QFETCH for it.
    QTEST(readFile(path), "after");
}

// 300 characters read back as 254. Storing the cut value and reading it again gives the same 254,
// so a long value does not shrink further with each save.
void TestIniFile::readsCutTo254Characters()
{
    const QString path = m_dir.filePath("long.ini");
    const QString longValue = QString(300, u'x');
    writeSetting(path, "settings", "last", longValue);
    QCOMPARE(readSetting(path, "settings", "last"), longValue.left(254));
    writeSetting(path, "settings", "last", longValue.left(254));
    QCOMPARE(readSetting(path, "settings", "last"), longValue.left(254));
}

// Reading a missing file gives an empty string, and the first write creates the file. The last
// write goes into the [dir] section that already exists, ahead of [settings], and not to the end.
void TestIniFile::writeCreatesFile()
{
    const QString path = m_dir.filePath("created.ini");
    QCOMPARE(readSetting(path, "dir", "q2"), QString());
    writeSetting(path, "dir", "q2", "/games/quake2");
    writeSetting(path, "settings", "name", "p");
    writeSetting(path, "dir", "q3", "/games/q3test");
    QCOMPARE(readFile(path), QByteArray("[dir]\r\nq2=/games/quake2\r\nq3=/games/q3test\r\n"
                                        "[settings]\r\nname=p\r\n"));
}

// A new account may have no ~/.config yet: the settings file makes its folder.
void TestIniFile::writeToAMissingFolderMakesIt()
{
    const QString path = m_dir.filePath("no/such/dir/vexto.ini");
    writeSetting(path, "dir", "q2", "x");
    QCOMPARE(readSetting(path, "dir", "q2"), QStringLiteral("x"));
}

void TestIniFile::failedWriteLeavesOldFileWhole()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("vexto.ini");
    writeFile(path, "[a]\r\nk=v\r\n");
    {
        // The old file takes 10 bytes and fits under the limit; the new one does not. The block
        // lifts the limit again before the file is checked.
        const FileSizeLimit limit(12);
        writeSetting(path, "a", "name", "a value that makes the file outgrow the limit");
    }
    QCOMPARE(readFile(path), QByteArray("[a]\r\nk=v\r\n"));
    // Neither a partly written file nor a temporary one may remain beside the old file.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"vexto.ini"});
}

// These values look like ini syntax or are easily altered on the way: outer blanks, a bracketed
// name, a leading semicolon. After the = none of this has a meaning, so the value must come back
// unchanged.
void TestIniFile::valueRoundTripsExactly_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("letter case") << "YES";
    QTest::newRow("leading and trailing blanks") << "  new user ";
    QTest::newRow("brackets and equals") << "[dir]=x";
    QTest::newRow("semicolon first") << ";not a comment";
    QTest::newRow("non-latin") << "игрок";
    QTest::newRow("negative colour") << "-2147483640";
}

void TestIniFile::valueRoundTripsExactly()
{
    QFETCH(QString, value);
    const QString path = m_dir.filePath("roundtrip.ini");
    writeSetting(path, "settings", "name", value);
    QCOMPARE(readSetting(path, "settings", "name"), value);
}

// vexto's own keys are UTF-8 alone: a value that is no UTF-8 is not offered,
// and its line stays as it is while vexto writes other keys.
void TestIniFile::ownKeysReadAsUtf8Alone()
{
    // Works on the lines in memory, with no file. The E4 in the first value is Latin-1 and not
    // valid UTF-8, while C3 A4 in the second is the same letter in UTF-8.
    IniLines lines{"[find servers]", "quake2 master=m\xE4ster:27900", "q3test master=m\xC3\xA4ster:27950"};
    QCOMPARE(readIniLines(lines, "find servers", "quake2 master", IniText::Utf8Only), QString());
    QCOMPARE(readIniLines(lines, "find servers", "q3test master", IniText::Utf8Only), QStringLiteral("mäster:27950"));
    QCOMPARE(readIniLines(lines, "find servers", "quake2 master"), QStringLiteral("mäster:27900")); // the old keys' code page
    const IniLines before = lines;
    // Under Utf8Only the broken value reads as empty, so storing an empty value is no change and
    // the line keeps its bytes. A real value, as in the next write, replaces it.
    writeIniLines(lines, "find servers", "quake2 master", "", IniText::Utf8Only);
    QCOMPARE(lines, before);
    writeIniLines(lines, "find servers", "quake2 master", "q2.example.test", IniText::Utf8Only);
    QCOMPARE(lines.at(1), QByteArray("quake2 master=q2.example.test"));
}

// Nothing here needs a window, so the tests run with a core application and no display.
QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
