/*
 * Ends the program in different ways and checks what is left on disk and what the user was asked
 * or told. A test prepares files, starts a MainFixture, changes the run's state or the controls,
 * and then ends it through the exit action, close() or EndSessionNow(). Answers to dialogs are
 * queued in fixture.desktop before that point, because the exit uses them while it runs; the same
 * object records the dialogs and boxes that came up. The results are then read back from the
 * settings file, the config name file and the list file.
 */
#include "app/sessionend.h"
#include "base/inifile.h"
#include "run/serverlistmodel.h"
#include "support/mainfixture.h"
#include "widgets/controlcolours.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryFile>
#include <QTest>

#include <unistd.h>

class TestShutdown : public QObject
{
    Q_OBJECT
private slots:
    void firstExitWritesEveryKeyInOrder();
    void exitWritesTheRunsValues();
    void barRisesBy70InStepsOf5();
    void configNamesOnlyWhileTicked_data();
    void configNamesOnlyWhileTicked();
    void unknownLinesSurviveTheExit();
    void linesTheRunDoesNotChangeKeepTheirBytes();
    void exitClosesEveryWindowOnce();
    void exitSavesTheListToItsFile();
    void exitLeavesTheListFileAlone_data();
    void exitLeavesTheListFileAlone();
    void listWithoutAFileAsksForOne_data();
    void listWithoutAFileAsksForOne();
    void readOnlyListFileIsKeptAndSaid();
    void aFailedSettingsWriteIsTold_data();
    void aFailedSettingsWriteIsTold();
    void veryLongListPathFillsTheDialog();
    void damagedListIsNotReplacedWithoutAsking_data();
    void damagedListIsNotReplacedWithoutAsking();
    void cutListPathIsNeverWritten();
    void sessionEndAsksOnlyWhereItCan_data();
    void sessionEndAsksOnlyWhereItCan();
};

namespace {

// The port comes before the ping in this entry, but the saved lines put the ping first: "?" stands
// above 27910 in kServerLines. Keep the two in step when either changes.
const ServerEntry kServer{"home", "10.0.0.5", "27910", "?", "q2"};
const QByteArray kServerLines = "home\r\n10.0.0.5\r\n?\r\n27910\r\nq2\r\n";

// A fixture whose settings remember the list file list.vxt.
struct ListFixture : MainFixture {
    // The argument is the text that goes under [options], so a test can switch auto-save off. The
    // base fixture is built first, which makes files.dir() usable here.
    explicit ListFixture(const QByteArray &options = "auto save list=yes")
    {
        // Must come before started(): the remembered path reaches the run through the settings
        // read at the start.
        files.writeSettings(QByteArray(kSettled) + "[settings]\r\nlast=" + list().toUtf8()
                            + "\r\n[options]\r\n" + options + "\r\n");
        started();
    }
    // Only names the file. A test that needs an older list there writes it itself, after the
    // start.
    QString list() const { return files.dir() + QStringLiteral("/list.vxt"); }
};

} // namespace

// No settings file is written beforehand, so every line below comes from this one run. Keys
// without a value, such as quaketime and last, are written empty and not left out.
void TestShutdown::firstExitWritesEveryKeyInOrder()
{
    MainFixture fixture;
    // Answers the question of the first start and comes back as name=first in the file.
    fixture.desktop.inputAnswers = {"first"};
    Main &main = fixture.started();
    main.ui.mnuexit->trigger();
    // New keys go to the end of their section, so the file shows the order of the writes.
    QCOMPARE(fixture.files.settings(), QByteArray("[settings]\r\n"
                                                  "foretext=-2147483640\r\n"
                                                  "backtext=-2147483643\r\n"
                                                  "forelist=-2147483640\r\n"
                                                  "backlist=-2147483643\r\n"
                                                  "name=first\r\n"
                                                  "times=1\r\n"
                                                  "quaketime=\r\n"
                                                  "list lines=no\r\n"
                                                  "quake2 config=no\r\n"
                                                  "quake3 config=no\r\n"
                                                  "highlight server=no\r\n"
                                                  "last=\r\n"
                                                  "[dir]\r\n"
                                                  "q2=\r\n"
                                                  "q3=\r\n"
                                                  "[options]\r\n"
                                                  "ping when added=no\r\n"
                                                  "clear confirmation=no\r\n"
                                                  "close on connect=no\r\n"
                                                  "minimize on connect=no\r\n"
                                                  "auto load list=no\r\n"
                                                  "auto save list=yes\r\n"
                                                  "splash=no\r\n"
                                                  "stay on top=no\r\n"));
    // With neither config option ticked the exit has no name to store, so it does not create the
    // second file.
    QVERIFY(!QFile::exists(fixture.files.paths().configNameFile));
}

// The values come from three places: the run's state, the colours of the controls and the check
// marks of the menu. Each must reach its own key at the exit.
void TestShutdown::exitWritesTheRunsValues()
{
    MainFixture fixture;
    fixture.files.writeSettings(MainFixture::kSettled);
    Main &main = fixture.started();
    // Set directly in the state, in place of launching games or saving a list.
    fixture.run().state.gamesLaunched = QStringLiteral("41");
    fixture.run().state.lastListPath = QStringLiteral("/lists/a list.vxt");
    setForeColour(main.ui.Text1, 255);
    setBackColour(main.ui.ListView1, 16711680);
    main.ui.mnualwaysontop->trigger();
    main.ui.mnuhighserve->trigger();
    main.ui.mnuclosecon->trigger();
    main.close();

    const QString file = fixture.files.paths().settingsFile;
    // Looks up one key at a time, so this test says nothing about the order of the lines;
    // firstExitWritesEveryKeyInOrder covers that.
    const auto stored = [&](const char *section, const char *key) {
        return readSetting(file, section, key);
    };
    QCOMPARE(stored("settings", "foretext"), QStringLiteral("255"));
    QCOMPARE(stored("settings", "backlist"), QStringLiteral("16711680"));
    QCOMPARE(stored("settings", "times"), QStringLiteral("2"));
    QCOMPARE(stored("settings", "quaketime"), QStringLiteral("41"));
    QCOMPARE(stored("settings", "last"), QStringLiteral("/lists/a list.vxt"));
    QCOMPARE(stored("settings", "highlight server"), QStringLiteral("yes"));
    QCOMPARE(stored("options", "stay on top"), QStringLiteral("yes"));
    QCOMPARE(stored("options", "close on connect"), QStringLiteral("yes"));
    // This option and the folder below were not touched in the run, so they show that the exit
    // also keeps settled values.
    QCOMPARE(stored("options", "auto save list"), QStringLiteral("yes"));
    QCOMPARE(stored("dir", "q2"), QStringLiteral("/games/quake2"));
}

void TestShutdown::barRisesBy70InStepsOf5()
{
    MainFixture fixture;
    fixture.files.writeSettings(MainFixture::kSettled);
    Main &main = fixture.started();
    // Created after the start, so the bar's movements during start-up are not among the recorded
    // values.
    const BarRecorder bar(main);
    main.close();
    QList<int> expected;
    // Gives 14 values, 5, 10 and so on up to 70. The list is empty here, so no save adds steps of
    // its own.
    for (int value = 5; value <= 70; value += 5)
        expected.append(value);
    QCOMPARE(bar.values(), expected);
}

void TestShutdown::configNamesOnlyWhileTicked_data()
{
    QTest::addColumn<bool>("quake2Ticked");
    QTest::addColumn<bool>("quake3Ticked");
    QTest::addColumn<QByteArray>("configNames");
    // Holds the same bytes as the file the test writes before the start, so the first row expects
    // an untouched file.
    const QByteArray before = "[settings]\r\nq2 config name=old2.cfg\r\nq3 config name=old3.cfg\r\n";
    QTest::newRow("neither: the stored names stay") << false << false << before;
    // Each tick decides for its own key: only the quake 2 name is replaced, and old3.cfg stays.
    QTest::newRow("quake 2 only")
        << true << false
        << QByteArray("[settings]\r\nq2 config name=mine.cfg\r\nq3 config name=old3.cfg\r\n");
    QTest::newRow("both")
        << true << true
        << QByteArray("[settings]\r\nq2 config name=mine.cfg\r\nq3 config name=q3.cfg\r\n");
}

void TestShutdown::configNamesOnlyWhileTicked()
{
    QFETCH(bool, quake2Ticked);
    QFETCH(bool, quake3Ticked);
    QFETCH(QByteArray, configNames);
    MainFixture fixture;
    fixture.files.writeSettings(MainFixture::kSettled);
    fixture.files.writeConfigNames("[settings]\r\nq2 config name=old2.cfg\r\nq3 config name=old3.cfg\r\n");
    Main &main = fixture.started();
    // The ticks are set without a trigger, so the names the exit should write can be put into the
    // state by hand.
    main.ui.mnuconfigselect->setChecked(quake2Ticked);
    main.ui.mnuconfig3->setChecked(quake3Ticked);
    // Both names are set in every row, ticked or not. An old name that survives therefore shows
    // that the tick decides, not an empty state.
    fixture.run().state.quake2Config = QStringLiteral("mine.cfg");
    fixture.run().state.q3testConfig = QStringLiteral("q3.cfg");
    main.close();
    QCOMPARE(fixture.files.configNames(), configNames);
    // The program's own file never holds a config name.
    QVERIFY(!fixture.files.settings().contains("config name"));
    // The tick itself does belong in the settings file, as yes or no, while the name goes to the
    // other one.
    QCOMPARE(readSetting(fixture.files.paths().settingsFile, "settings", "quake2 config"),
             quake2Ticked ? QStringLiteral("yes") : QStringLiteral("no"));
}

void TestShutdown::unknownLinesSurviveTheExit()
{
    MainFixture fixture;
    // Mixes a comment, an unknown key and an unknown section with known keys, to see that the exit
    // edits the file and does not write it afresh.
    fixture.files.writeSettings(QByteArray("; my notes\r\n[settings]\r\nname=p\r\ntimes=5\r\n"
                                           "favourite=railgun\r\n[dir]\r\nq2=/q2\r\nq3=/q3\r\n"
                                           "[extra]\r\nkeep=me\r\n"));
    fixture.started().close();
    const QByteArray after = fixture.files.settings();
    // A known key is changed where it stands: times goes from 5 to 6 and favourite still follows
    // it. The check stops there because keys new to the file are added at the end of the section.
    QVERIFY(after.startsWith("; my notes\r\n[settings]\r\nname=p\r\ntimes=6\r\nfavourite=railgun\r\n"));
    QVERIFY(after.contains("[extra]\r\nkeep=me\r\n"));
}

// Every line the run does not change is written back byte for byte: names in
// the old code page, bytes no text has, a NUL; a value of vexto's own that is
// no UTF-8, or holds a NUL, is not offered in find servers' master field.
void TestShutdown::linesTheRunDoesNotChangeKeepTheirBytes()
{
    MainFixture fixture;
    // QByteArrayLiteral takes its length from the literal, so the text goes on past the NUL in the
    // quake2 master; a conversion from a plain C string would end there.
    const QByteArray before = QByteArrayLiteral(
        "\xEF\xBB\xBF[settings]\r\nname=J\xFCrgen\r\ntimes=5\r\nnote=\x80\x81\xFF\r\n[dir]\r\nq2=/q2\r\nq3=/q3\r\n"
        "[find servers]\r\nq3test master=m\xE4ster.test\r\nquake2 master=a\0b\r\n[extra]\r\nodd = \x01\x7F\r\n");
    fixture.files.writeSettings(before);
    Main &main = fixture.started();
    // Chosen before find servers is opened, so that window starts with the q3test master, the
    // value that is no UTF-8.
    main.ui.Combo1->setCurrentIndex(1); // q3test
    main.ui.mnufindservers->trigger();
    auto *master = main.findChild<QComboBox *>("master");
    QCOMPARE(master->currentText(), QStringLiteral("all masters")); // as where none was chosen
    // Switches to the other game, whose stored master holds the NUL.
    main.findChild<QComboBox *>("game")->setCurrentIndex(0);
    QCOMPARE(master->currentText(), QStringLiteral("all masters"));
    main.close();
    // Splitting at the line feed leaves the carriage return on each piece, so the line endings are
    // compared as well.
    const QList<QByteArray> after = fixture.files.settings().split('\n');
    for (const QByteArray &line : before.split('\n')) {
        // Leaves out the run counter, which is meant to change, and the empty piece after the last
        // line break.
        if (!line.startsWith("times=") && !line.isEmpty())
            QVERIFY2(after.contains(line), line.toPercentEncoding().constData());
    }
    QVERIFY(after.contains("times=6\r"));
}

void TestShutdown::exitClosesEveryWindowOnce()
{
    MainFixture fixture;
    // The q3 folder is missing, which makes the start open the directory window for that game; the
    // test needs it as a second window to close.
    fixture.files.writeSettings("[settings]\r\nname=p\r\ntimes=1\r\n[dir]\r\nq2=/q2\r\n");
    Main &main = fixture.started();
    DirectoryWindow *q3 = fixture.windows().directoryWindow(Game::Q3Test);
    QVERIFY(q3);
    main.show(); // as if the window had been brought back
    const BarRecorder bar(main);
    main.ui.mnuexit->trigger();
    QVERIFY(!main.isVisible());
    QVERIFY(!q3->isVisible());
    main.close(); // a second close runs nothing again
    // One exit moves the bar 14 times, 70 in steps of 5. If the second close ran the work again,
    // the count would be higher.
    QCOMPARE(bar.values().size(), 14);
}

void TestShutdown::exitSavesTheListToItsFile()
{
    ListFixture fixture;
    // Written after the start, so the run has never read it. The exit must replace this text, not
    // add to it.
    writeFile(fixture.list(), "an older list\r\n");
    fixture.main->servers()->append(kServer);
    const BarRecorder bar(*fixture.main);
    fixture.main->close();
    QCOMPARE(readFile(fixture.list()), kServerLines);
    QList<int> expected;
    for (int value = 5; value <= 75; value += 5)
        expected.append(value);
    // With a list to save, the bar goes one step further, to 75. The save then starts it again
    // from 0, takes it up to 55 and sets it back to 0.
    expected << 0 << 5 << 10 << 20 << 30 << 50 << 55 << 0;
    QCOMPARE(bar.values(), expected);
    // A remembered path is enough: the exit saves there without a dialog and reports nothing when
    // it succeeds.
    QVERIFY(fixture.desktop.fileDialogs.isEmpty());
    QVERIFY(fixture.desktop.shown.isEmpty());
}

// Either condition alone keeps the file: an empty list with auto-save on must not blank it, and a
// filled list with auto-save off must not replace it.
void TestShutdown::exitLeavesTheListFileAlone_data()
{
    QTest::addColumn<QByteArray>("options");
    QTest::addColumn<bool>("withServers");
    QTest::newRow("empty list") << QByteArray("auto save list=yes") << false;
    QTest::newRow("auto-save off") << QByteArray("auto save list=no") << true;
}

void TestShutdown::exitLeavesTheListFileAlone()
{
    QFETCH(QByteArray, options);
    QFETCH(bool, withServers);
    ListFixture fixture(options);
    writeFile(fixture.list(), "an older list\r\n");
    if (withServers)
        fixture.main->servers()->append(kServer);
    fixture.main->close();
    // The older text must still be there, byte for byte, and no dialog or box may come up for a
    // save that was not wanted.
    QCOMPARE(readFile(fixture.list()), QByteArray("an older list\r\n"));
    QVERIFY(fixture.desktop.fileDialogs.isEmpty());
    QVERIFY(fixture.desktop.shown.isEmpty());
}

void TestShutdown::listWithoutAFileAsksForOne_data()
{
    QTest::addColumn<QString>("lastListPath");
    QTest::addColumn<bool>("chosen");
    QTest::newRow("never saved, file chosen") << "" << true;
    QTest::newRow("never saved, dialog cancelled") << "" << false;
    // A path that is only a file pattern counts as no path at all, so it leads to the dialog just
    // as an empty one does.
    QTest::newRow("bare pattern") << "*.vxt" << true;
}

void TestShutdown::listWithoutAFileAsksForOne()
{
    QFETCH(QString, lastListPath);
    QFETCH(bool, chosen);
    ListFixture fixture;
    // Takes the place of the path that ListFixture stored, so the exit finds no usable file to
    // save to.
    fixture.run().state.lastListPath = lastListPath;
    fixture.main->servers()->append(kServer);
    const QString target = fixture.files.dir() + QStringLiteral("/chosen.vxt");
    // A null string stands for a cancelled dialog.
    fixture.desktop.fileAnswers = {chosen ? target : QString()};
    fixture.main->close();
    QCOMPARE(fixture.desktop.fileDialogs.size(), 1);
    QCOMPARE(fixture.desktop.fileDialogs.first().title, QStringLiteral("save quake server list"));
    // The dialog opens with an empty name in every row; the bare pattern is not offered as a file
    // name.
    QCOMPARE(fixture.desktop.fileDialogs.first().fileName, QString());
    // After a cancel nothing may appear at the target, and readFile() gives an empty array for it.
    QCOMPARE(readFile(target), chosen ? kServerLines : QByteArray());
    // The file chosen is the one the next start's auto-load finds.
    QCOMPARE(readSetting(fixture.files.paths().settingsFile, "settings", "last"), chosen ? target : lastListPath);
    QVERIFY(fixture.desktop.shown.isEmpty());
    // The bar must end at 0 after a cancel too, not only after a finished save.
    QCOMPARE(fixture.main->ui.ProgressBar1->value(), 0);
}

void TestShutdown::readOnlyListFileIsKeptAndSaid()
{
    ListFixture fixture;
    writeFile(fixture.list(), "protected\r\n");
    // Comes after the write above, which needs the file to be writable. Only the owner's read
    // permission is left.
    QFile::setPermissions(fixture.list(), QFile::ReadOwner);
    fixture.main->servers()->append(kServer);
    fixture.main->close();
    QCOMPARE(readFile(fixture.list()), QByteArray("protected\r\n"));
    // Comparing the whole list of texts also checks that the failure is told once and not
    // repeated.
    QCOMPARE(fixture.desktop.shownTexts(),
             QStringList{"an error occurred while saving the list, please try again."});
    QCOMPARE(fixture.desktop.shown.first().detail, fixture.list() + QStringLiteral(": the file is read-only"));
    // A list that cannot be saved does not hold up the exit; the window closes all the same.
    QVERIFY(!fixture.main->isVisible());
}

// A settings file that cannot be written is told once, at the exit, with its
// path and why: in a box where the program may still ask, else on standard error.
void TestShutdown::aFailedSettingsWriteIsTold_data()
{
    QTest::addColumn<bool>("canAsk");
    QTest::newRow("an exit") << true;
    QTest::newRow("a session's end that may not ask") << false;
}

void TestShutdown::aFailedSettingsWriteIsTold()
{
    QFETCH(bool, canAsk);
    MainFixture fixture;
    fixture.files.writeSettings(MainFixture::kSettled);
    // The start needs a normal settings file, so the file is swapped for a folder only afterwards.
    // A folder stops the write whoever runs the test, while permission bits would not stop root.
    fixture.started();
    const QString settings = fixture.files.paths().settingsFile;
    QVERIFY(QFile::remove(settings) && QDir().mkdir(settings)); // where the file was, a folder now
    QTemporaryFile said;
    QVERIFY(said.open());
    // Keeps a copy of the real standard error, which is then pointed at the temporary file. It is
    // put back straight after the exit and before the checks, since a failed check leaves the
    // function at once and would leave the output diverted.
    const int standardError = ::dup(2);
    ::dup2(said.handle(), 2);
    EndSessionNow(*fixture.shell, canAsk);
    ::dup2(standardError, 2);
    ::close(standardError);
    const QString detail = settings + QStringLiteral(": not a regular file");
    if (canAsk) {
        QCOMPARE(fixture.desktop.shownTexts(), QStringList{"an error occurred while saving the settings."});
        QCOMPARE(fixture.desktop.shown.first().detail, detail);
        QCOMPARE(fixture.desktop.shown.first().icon, BoxIcon::Error);
    } else {
        QVERIFY(fixture.desktop.shown.isEmpty());
        // The descriptor made by dup2() shares its file position with this file, so after the
        // message was written the position is at the end and must go back to the start before
        // reading.
        said.seek(0);
        QCOMPARE(QString::fromUtf8(said.readAll()),
                 "vexto: an error occurred while saving the settings.\nvexto: " + detail + u'\n');
    }
}

void TestShutdown::veryLongListPathFillsTheDialog()
{
    ListFixture fixture;
    // The name alone has 264 characters, 260 and the ending, more than the 255 bytes common file
    // systems allow. It cannot be saved under that name, so the exit has to ask.
    const QString longPath = fixture.files.dir() + u'/' + QString(260, u'x') + QStringLiteral(".vxt");
    // Put straight into the state, because a path read from the settings would be cut to 254
    // characters.
    fixture.run().state.lastListPath = longPath;
    fixture.main->servers()->append(kServer);
    fixture.main->close();
    QCOMPARE(fixture.desktop.fileDialogs.size(), 1);
    // The dialog must be given the path in full, not a shortened one.
    QCOMPARE(fixture.desktop.fileDialogs.first().fileName, longPath);
}

void TestShutdown::damagedListIsNotReplacedWithoutAsking_data()
{
    QTest::addColumn<QString>("answer"); // "same", "other" or "" (cancel)
    QTest::newRow("same name confirmed") << "same";
    QTest::newRow("another file") << "other";
    QTest::newRow("cancelled") << "";
}

// An auto-load that stopped part way showed only the first servers; writing
// them back silently would cut the file down for good.
void TestShutdown::damagedListIsNotReplacedWithoutAsking()
{
    QFETCH(QString, answer);
    MainFixture fixture;
    const QString list = fixture.files.dir() + QStringLiteral("/list.vxt");
    const QString other = fixture.files.dir() + QStringLiteral("/other.vxt");
    // One good server, a line with a NUL in it, then another good server. The length is passed
    // because a plain C string would end at the NUL.
    const QByteArray damaged = kServerLines + QByteArray("bro\0ken\r\n", 10) + kServerLines;
    writeFile(list, damaged);
    fixture.files.writeSettings(QByteArray(MainFixture::kSettled) + "[settings]\r\nlast=" + list.toUtf8()
                                + "\r\n[options]\r\nauto load list=yes\r\n");
    Main &main = fixture.started();
    // Loading stops at the broken line, so only the first of the two good servers is in the list.
    QCOMPARE(main.servers()->rowCount(), 1);
    // The word from the table is turned into a path here, as the fixture's folder is known only at
    // run time; an empty word becomes a cancel.
    fixture.desktop.fileAnswers = {answer == "same" ? list : answer == "other" ? other : QString()};
    main.close();
    QCOMPARE(fixture.desktop.fileDialogs.size(), 1);
    QCOMPARE(fixture.desktop.fileDialogs.first().title, QStringLiteral("save quake server list"));
    // The damaged file's own path is offered, so the user can still replace it, but only by
    // confirming.
    QCOMPARE(fixture.desktop.fileDialogs.first().fileName, list);
    // Only a confirmed "same" brings the file down to the one loaded server. With "other" or a
    // cancel the damaged bytes must stay as they were.
    QCOMPARE(readFile(list), answer == "same" ? kServerLines : damaged);
    QCOMPARE(readFile(other), answer == "other" ? kServerLines : QByteArray());
    QVERIFY(fixture.desktop.shown.isEmpty());
}

// A stored path longer than the read gives names another file: neither "save"
// nor the exit writes to the cut path.
void TestShutdown::cutListPathIsNeverWritten()
{
    MainFixture fixture;
    // The name has 244 characters, 240 and the ending, which file systems usually accept. A write
    // to the cut path could therefore succeed, and the test would notice it.
    const QString longPath = fixture.files.dir() + u'/' + QString(240, u'x') + QStringLiteral(".vxt");
    // Guards the setup: with the slash and the name making 245 characters, the folder's path must
    // have at least 10, or nothing would be cut.
    QVERIFY(longPath.size() > 254);
    const QString cutPath = longPath.left(254);
    fixture.files.writeSettings(QByteArray(MainFixture::kSettled) + "[settings]\r\nlast=" + longPath.toUtf8()
                                + "\r\n");
    Main &main = fixture.started();
    QCOMPARE(fixture.run().state.lastListPath, cutPath);
    main.servers()->append(kServer);
    // Two cancels, the first for the save action and the second for the exit.
    fixture.desktop.fileAnswers = {QString(), QString()};
    main.ui.mnuupdate->trigger();
    main.close();
    // Each of the two attempts must ask. A count of 1 would mean that one of them took the cut
    // path without asking or did not try to save.
    QCOMPARE(fixture.desktop.fileDialogs.size(), 2);
    QVERIFY(!QFile::exists(cutPath));
    QVERIFY(!QFile::exists(longPath));
}

void TestShutdown::sessionEndAsksOnlyWhereItCan_data()
{
    QTest::addColumn<bool>("canAsk");
    QTest::newRow("the session can still show a dialog") << true;
    QTest::newRow("nobody to answer") << false;
}

// A list that never had a file, and a read-only file behind the remembered
// path: the dialog and the error box come only where the session can show them.
void TestShutdown::sessionEndAsksOnlyWhereItCan()
{
    QFETCH(bool, canAsk);
    ListFixture fixture;
    // Forgets the stored path, so the list can be saved only by asking for a file.
    fixture.run().state.lastListPath.clear();
    fixture.main->servers()->append(kServer);
    const QString target = fixture.files.dir() + QStringLiteral("/chosen.vxt");
    // Queued in both rows. Where nobody can answer it must stay unused, which the missing target
    // file confirms.
    fixture.desktop.fileAnswers = {target};
    EndSessionNow(*fixture.shell, canAsk);
    QVERIFY(!fixture.main->isVisible());
    QCOMPARE(fixture.desktop.fileDialogs.size(), canAsk ? 1 : 0);
    QCOMPARE(readFile(target), canAsk ? kServerLines : QByteArray());
    // The settings are written in both rows; only the list depends on whether a question can be
    // asked.
    QCOMPARE(readSetting(fixture.files.paths().settingsFile, "settings", "times"), QStringLiteral("2"));
    QVERIFY(fixture.desktop.shown.isEmpty());
}

QTEST_MAIN(TestShutdown)
#include "tst_shutdown.moc"
