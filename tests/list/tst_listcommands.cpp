/*
 * Runs the list file commands (new, save, open, clear, copy ip and loading at start-up) against
 * files in the fixture's folder and checks the bytes written, the entries left, the remembered
 * path and the boxes shown. Most tests call start(), which writes settings naming "last.vxt" and
 * starts the window, then queue answers for the scripted dialogs and trigger a menu action. The
 * path lives in two places, run().state.lastListPath and the stored "last" setting, and several
 * tests make the two agree or differ on purpose, because that decides whether a save opens a
 * dialog.
 */
#include "base/inifile.h"
#include "run/serverlistmodel.h"
#include "support/mainfixture.h"
#include "support/outsidetext.h"
#include "widgets/stayontop.h"

#include <QAction>
#include <QDir>
#include <QApplication>
#include <QFile>
#include <QHelpEvent>
#include <QTableView>
#include <QTest>
#include <QToolTip>

namespace {

// The initialisers run name, address, port, ping, game. The three differ in ping text ("?", "12",
// "999") and partly in port and game, so swapped fields or rows would show up in a comparison.
const ServerEntry kA{"a", "1.1.1.1", "27910", "?", "q2"};
const ServerEntry kB{"b", "2.2.2.2", "27960", "12", "q3"};
const ServerEntry kC{"c", "3.3.3.3", "27910", "999", "q2"};
const QByteArray kFileOfThree = "a\r\n1.1.1.1\r\n?\r\n27910\r\nq2\r\nb\r\n2.2.2.2\r\n12\r\n27960\r\nq3\r\n"
                                "c\r\n3.3.3.3\r\n999\r\n27910\r\nq2\r\n";
const QString kSaveError = QStringLiteral("an error occurred while saving the list, please try again.");
const QString kReadError =
    QStringLiteral("an error occurred while reading the list file, some servers may be missing.");

} // namespace

class TestListCommands : public QObject
{
    Q_OBJECT
private slots:
    void newOnAnEmptyListForgetsTheFile();
    void newAnswers_data();
    void newAnswers();
    void saveWritesTheRememberedFileWithoutADialog();
    void saveThroughTheDialog();
    void saveOnAnEmptyListSaysSo();
    void failedSaveSaysSoAndKeepsEverything();
    void veryLongListPathAlwaysAsks();
    void openAppendsTheFile();
    void openThatIsCancelledChangesNothing_data();
    void openThatIsCancelledChangesNothing();
    void openOfADamagedFileSaysSo();
    void namesFromAFileAreText();
    void copyIp_data();
    void copyIp();
    void copyIpOnAnEmptyListSaysSo();
    void clear_data();
    void clear();
    void autoLoadAtStartUp_data();
    void autoLoadAtStartUp();

private:
    // A started main window whose settings remember the list file "last.vxt".
    Main &start(const QByteArray &extraSettings = {});
    // Needs a live m_fixture, since the folder belongs to it; calling this before start() or
    // make_unique would dereference a null pointer.
    QString listPath(const char *name) const { return m_fixture->files.dir() + u'/' + QLatin1String(name); }
    std::unique_ptr<MainFixture> m_fixture;
};

Main &TestListCommands::start(const QByteArray &extraSettings)
{
    // Must come first: listPath() below already asks the new fixture for its folder.
    m_fixture = std::make_unique<MainFixture>();
    // extraSettings is appended after the "last" line, so it has to bring its own section header,
    // as in "[options]\r\n...", or its keys would fall under [settings].
    m_fixture->files.writeSettings(QByteArray(MainFixture::kSettled) + "[settings]\r\nlast="
                                   + listPath("last.vxt").toUtf8() + "\r\n" + extraSettings);
    return m_fixture->started();
}

void TestListCommands::newOnAnEmptyListForgetsTheFile()
{
    Main &main = start();
    // With no entries there is nothing to save, so the command asks no question and goes straight
    // to forgetting the path.
    main.ui.mnunew->trigger();
    QCOMPARE(m_fixture->run().state.lastListPath, QString());
    QVERIFY(m_fixture->desktop.shown.isEmpty());
}

void TestListCommands::newAnswers_data()
{
    QTest::addColumn<BoxAnswer>("answer");
    QTest::addColumn<int>("entriesLeft");
    QTest::addColumn<QString>("lastListPath"); // "last" for the remembered file
    QTest::addColumn<bool>("written");
    QTest::newRow("yes: saved to the remembered file") << BoxAnswer::Yes << 0 << "last" << true;
    QTest::newRow("no: the list is dropped") << BoxAnswer::No << 0 << "" << false;
    QTest::newRow("cancel: nothing changes") << BoxAnswer::Cancel << 2 << "last" << false;
}

void TestListCommands::newAnswers()
{
    QFETCH(BoxAnswer, answer);
    QFETCH(int, entriesLeft);
    QFETCH(QString, lastListPath);
    QFETCH(bool, written);
    // The window starts on top, so that the checks on the box can show it leaving that band and
    // coming back.
    Main &main = start("[options]\r\nstay on top=yes\r\n");
    main.servers()->append({kA, kB});
    // The answer must be queued before the trigger, because the box is answered from the script
    // while the command is still running.
    m_fixture->desktop.messageAnswers = {answer};
    const BarRecorder bar(main);
    main.ui.mnunew->trigger();
    const ScriptedDesktop::Shown &box = m_fixture->desktop.shown.first();
    QCOMPARE(box.text, QStringLiteral("save current list?"));
    QCOMPARE(box.title, QStringLiteral("save current list?"));
    QCOMPARE(box.buttons, BoxButtons::YesNoCancel);
    QCOMPARE(box.icon, BoxIcon::None);
    QVERIFY(!box.ownerTopMost);
    QVERIFY(isStayOnTop(&main));
    QCOMPARE(main.servers()->rowCount(), entriesLeft);
    // "last" is turned into a path only here, because the folder belongs to the fixture of this
    // row and is not known when the data table is built.
    QCOMPARE(m_fixture->run().state.lastListPath, lastListPath == "last" ? listPath("last.vxt") : lastListPath);
    QCOMPARE(QFile::exists(listPath("last.vxt")), written);
    QVERIFY(m_fixture->desktop.fileDialogs.isEmpty());
    if (written) {
        // "c\r\n" first occurs where the third entry begins, so the part to its left is exactly
        // the ten lines of kA and kB.
        QCOMPARE(readFile(listPath("last.vxt")), kFileOfThree.left(kFileOfThree.indexOf("c\r\n")));
        QCOMPARE(bar.values(), (QList<int>{5, 10, 20, 30, 50, 55, 0}));
    }
}

void TestListCommands::saveWritesTheRememberedFileWithoutADialog()
{
    Main &main = start();
    // Existing content, so that the comparison below shows the file being replaced and not
    // appended to.
    writeFile(listPath("last.vxt"), "an older list\r\n");
    main.servers()->append({kA, kB, kC});
    const BarRecorder bar(main);
    main.ui.mnuupdate->trigger();
    QCOMPARE(readFile(listPath("last.vxt")), kFileOfThree);
    // The same steps as for the two entries in newAnswers(): the bar follows the stages of the
    // save, not the number of servers.
    QCOMPARE(bar.values(), (QList<int>{5, 10, 20, 30, 50, 55, 0}));
    QCOMPARE(m_fixture->run().state.lastListPath, listPath("last.vxt"));
    QVERIFY(m_fixture->desktop.fileDialogs.isEmpty());
    QVERIFY(m_fixture->desktop.shown.isEmpty());
    QCOMPARE(main.servers()->rowCount(), 3);
}

void TestListCommands::saveThroughTheDialog()
{
    Main &main = start();
    // An empty path in the state no longer matches the stored "last", which is what makes this
    // save open the dialog.
    m_fixture->run().state.lastListPath.clear();
    main.servers()->append({kA, kB, kC});
    // One answer for each of the two saves below; both choose the same file.
    m_fixture->desktop.fileAnswers = {listPath("new.vxt"), listPath("new.vxt")};
    const BarRecorder bar(main);
    main.ui.mnuupdate->trigger();
    QCOMPARE(readFile(listPath("new.vxt")), kFileOfThree);
    // Going through the dialog takes other and more steps than a direct save, nine values against
    // seven.
    QCOMPARE(bar.values(), (QList<int>{5, 10, 15, 35, 45, 55, 75, 80, 0}));
    QCOMPARE(m_fixture->run().state.lastListPath, listPath("new.vxt"));
    const FileDialogSpec &dialog = m_fixture->desktop.fileDialogs.first();
    QCOMPARE(dialog.title, QStringLiteral("save quake server list"));
    QCOMPARE(dialog.nameFilters, (QStringList{"vexto files (*.vxt)", "text files (*.txt)",
                                              "documents (*.doc)", "all files (*)"}));
    QCOMPARE(dialog.defaultSuffix, QStringLiteral("vxt"));
    // The stored "last" still names the older file: the next save asks again,
    // starting from the path chosen before.
    main.ui.mnuupdate->trigger();
    QCOMPARE(m_fixture->desktop.fileDialogs.size(), 2);
    QCOMPARE(m_fixture->desktop.fileDialogs.last().fileName, listPath("new.vxt"));
}

void TestListCommands::saveOnAnEmptyListSaysSo()
{
    Main &main = start("[options]\r\nstay on top=yes\r\n");
    main.ui.mnuupdate->trigger();
    QCOMPARE(m_fixture->desktop.shownTexts(), QStringList{"no servers to save!"});
    QCOMPARE(m_fixture->desktop.shown.first().icon, BoxIcon::Error);
    QCOMPARE(m_fixture->desktop.shown.first().title, QStringLiteral("error"));
    QVERIFY(!m_fixture->desktop.shown.first().ownerTopMost);
    QVERIFY(isStayOnTop(&main));
    // The command stops before it touches the disk, so no empty file is left behind.
    QVERIFY(!QFile::exists(listPath("last.vxt")));
}

void TestListCommands::failedSaveSaysSoAndKeepsEverything()
{
    // A folder that does not exist, a cancelled dialog, a read-only file: for save and for new.
    Main &main = start();
    // Differs from the stored "last.vxt", so the next save and the first "new" both go through the
    // dialog.
    m_fixture->run().state.lastListPath = listPath("other.vxt");
    main.servers()->append({kA, kB});
    // Used in order: the save gets the path in a folder that does not exist, and the "new" after
    // it gets the empty string, which counts as cancelled.
    m_fixture->desktop.fileAnswers = {listPath("missing/folder.vxt"), QString()};
    main.ui.mnuupdate->trigger();
    QCOMPARE(m_fixture->desktop.shownTexts(), QStringList{kSaveError});
    QCOMPARE(m_fixture->desktop.shown.first().icon, BoxIcon::Error);
    // The path chosen in the dialog is taken over only when the save succeeds; here the former one
    // stays.
    QCOMPARE(m_fixture->run().state.lastListPath, listPath("other.vxt"));
    QCOMPARE(main.ui.ProgressBar1->value(), 0);

    m_fixture->desktop.messageAnswers = {BoxAnswer::Yes};
    main.ui.mnunew->trigger(); // the dialog is cancelled: not an error
    // Only the question was added. A cancelled dialog brings no error box, yet "new" must still
    // not drop the two entries.
    QCOMPARE(m_fixture->desktop.shownTexts(), (QStringList{kSaveError, "save current list?"}));
    QCOMPARE(main.servers()->rowCount(), 2);

    writeFile(listPath("last.vxt"), "protected\r\n");
    QFile::setPermissions(listPath("last.vxt"), QFile::ReadOwner);
    // State and stored setting agree again, so this "new" writes directly to the read-only file
    // without a dialog; no file answer is queued for it.
    m_fixture->run().state.lastListPath = listPath("last.vxt");
    m_fixture->desktop.messageAnswers = {BoxAnswer::Yes};
    main.ui.mnunew->trigger();
    QCOMPARE(m_fixture->desktop.shownTexts().last(), kSaveError);
    // The failed write must leave the old content whole, not cut short or emptied.
    QCOMPARE(readFile(listPath("last.vxt")), QByteArray("protected\r\n"));
    QCOMPARE(main.servers()->rowCount(), 2);
    QCOMPARE(main.ui.ProgressBar1->value(), 0);
}

void TestListCommands::veryLongListPathAlwaysAsks()
{
    QTemporaryDir dir;
    // Two folder names of 120 characters keep each name within the usual file system limit. With
    // the separators and "/list.vxt" they make 251 characters, and the temporary folder's own path
    // lifts the total above 254.
    const QString deep = dir.path() + u'/' + QString(120, u'd') + u'/' + QString(120, u'e');
    QVERIFY(QDir().mkpath(deep));
    const QString longPath = deep + QStringLiteral("/list.vxt");
    QVERIFY(longPath.size() > 254);
    Main &main = start();
    m_fixture->run().state.lastListPath = longPath;
    // Stores the same path as the state holds, which for a shorter path would be enough to save
    // without asking.
    writeSetting(m_fixture->files.paths().settingsFile, "settings", "last", longPath);
    main.servers()->append({kA});
    m_fixture->desktop.fileAnswers = {longPath};
    main.ui.mnuupdate->trigger();
    QCOMPARE(m_fixture->desktop.fileDialogs.size(), 1); // the stored value reads back cut
    QVERIFY(QFile::exists(longPath));
}

void TestListCommands::openAppendsTheFile()
{
    Main &main = start();
    writeFile(listPath("three.vxt"), kFileOfThree);
    // The list already holds kC twice and the file brings it again: opening appends, and equal
    // entries are not merged.
    main.servers()->append({kC, kC});
    m_fixture->desktop.fileAnswers = {listPath("three.vxt")};
    const BarRecorder bar(main);
    main.ui.mnuopen->trigger();
    QCOMPARE(main.servers()->entries(), (QList<ServerEntry>{kC, kC, kA, kB, kC}));
    QCOMPARE(m_fixture->run().state.lastListPath, listPath("three.vxt"));
    QCOMPARE(bar.values(), (QList<int>{60, 0}));
    QCOMPARE(m_fixture->desktop.fileDialogs.first().title, QStringLiteral("open quake server list"));
    main.ui.mnuclear->trigger();
    QCOMPARE(m_fixture->run().state.lastListPath, listPath("three.vxt")); // clear leaves the file path
}

// A list file's names are shown as they are: an image tag in a name opens
// nothing, neither in the list nor in its tool tips, and "a & b" reads so.
void TestListCommands::namesFromAFileAreText()
{
    // Set up before the list is loaded, so that an opening of the file named in the image tag is
    // noticed from the first moment the name is shown.
    const FifoWatch fifo;
    Main &main = start();
    const QStringList names{fifo.imageTag(), QStringLiteral("<b>x</b>"), QStringLiteral("a & b")};
    QByteArray file;
    for (const QString &name : names)
        file += name.toUtf8() + "\r\n1.1.1.1\r\n?\r\n27910\r\nq2\r\n";
    writeFile(listPath("hostile.vxt"), file);
    m_fixture->desktop.fileAnswers = {listPath("hostile.vxt")};
    main.ui.mnuopen->trigger();
    QCOMPARE(main.servers()->rowCount(), 3);
    main.show();
    // Grabbing paints the window, so the names have really been drawn by the list before the first
    // check that nothing was opened.
    main.grab();
    QTableView *list = main.ui.ListView1;
    for (int row = 0; row < names.size(); ++row) {
        const QPoint at = list->visualRect(main.servers()->index(row, 0)).center();
        // Sends the tool tip event directly, without moving the mouse or waiting for the hover
        // delay. The viewport is the receiver because the position is in its coordinates.
        QHelpEvent hover(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list->viewport(), &hover);
        QVERIFY(!fifo.wasOpened());
        // The tip may be marked up inside; toolTipAsShown() gives the text a user would read,
        // which has to equal the raw name, so "<b>x</b>" keeps its tags.
        QCOMPARE(toolTipAsShown(QToolTip::text()), names[row]);
        QCOMPARE(main.servers()->index(row, 0).data().toString(), names[row]);
    }
}

void TestListCommands::openThatIsCancelledChangesNothing_data()
{
    QTest::addColumn<QString>("answer");
    QTest::newRow("cancelled") << "";
    // A name filter handed back as the file name is treated like a cancelled dialog: no error box
    // and no change of path.
    QTest::newRow("bare pattern") << "*.vxt";
}

void TestListCommands::openThatIsCancelledChangesNothing()
{
    QFETCH(QString, answer);
    Main &main = start();
    m_fixture->desktop.fileAnswers = {answer};
    main.ui.mnuopen->trigger();
    QCOMPARE(main.servers()->rowCount(), 0);
    QCOMPARE(m_fixture->run().state.lastListPath, listPath("last.vxt"));
    QVERIFY(m_fixture->desktop.shown.isEmpty());
}

void TestListCommands::openOfADamagedFileSaysSo()
{
    Main &main = start();
    // Cuts right before the third address, so the last entry has its name line and nothing more.
    writeFile(listPath("cut.vxt"), kFileOfThree.left(kFileOfThree.indexOf("3.3.3.3")));
    m_fixture->desktop.fileAnswers = {listPath("cut.vxt")};
    // Starts at 20, so that the return to 0 after the failed read can be seen.
    main.ui.ProgressBar1->setValue(20);
    main.ui.mnuopen->trigger();
    // What could be read is kept: two full entries and a third with the name "c" and four empty
    // fields.
    QCOMPARE(main.servers()->entries(), (QList<ServerEntry>{kA, kB, {"c", "", "", "", ""}}));
    // The path of a file that was read only in part is not remembered, so a later save cannot go
    // to it unasked.
    QCOMPARE(m_fixture->run().state.lastListPath, listPath("last.vxt"));
    QCOMPARE(main.ui.ProgressBar1->value(), 0);
    QCOMPARE(m_fixture->desktop.shownTexts(), QStringList{kReadError});
    QCOMPARE(m_fixture->desktop.shown.first().title, QStringLiteral("error"));
}

void TestListCommands::copyIp_data()
{
    QTest::addColumn<ServerEntry>("entry");
    QTest::addColumn<QString>("clipboard");
    QTest::newRow("address and port") << ServerEntry{"x", "0.0.0.0", "27910", "?", "q2"} << "0.0.0.0:27910";
    QTest::newRow("empty port") << ServerEntry{"x", "1.2.3.4", "", "?", "q2"} << "1.2.3.4:";
}

void TestListCommands::copyIp()
{
    QFETCH(ServerEntry, entry);
    QFETCH(QString, clipboard);
    Main &main = start();
    main.servers()->append({kA, entry});
    main.ui.ListView1->selectRow(1);
    const BarRecorder bar(main);
    main.ui.mnnucopy->trigger();
    QCOMPARE(m_fixture->desktop.clipboard, clipboard);
    QCOMPARE(bar.values(), (QList<int>{100, 0}));
}

void TestListCommands::copyIpOnAnEmptyListSaysSo()
{
    Main &main = start();
    // Preset so that an overwrite, even with an empty text, would be noticed.
    m_fixture->desktop.clipboard = QStringLiteral("kept");
    main.ui.mnnucopy->trigger();
    QCOMPARE(m_fixture->desktop.shownTexts(), QStringList{"no ip to copy!"});
    QCOMPARE(m_fixture->desktop.clipboard, QStringLiteral("kept"));
}

void TestListCommands::clear_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<BoxAnswer>("answer");
    QTest::addColumn<int>("entriesLeft");
    // No box is shown in this row, so its answer is only a filler for the column.
    QTest::newRow("no confirmation") << false << BoxAnswer::Ok << 0;
    QTest::newRow("confirmed") << true << BoxAnswer::Yes << 0;
    QTest::newRow("refused") << true << BoxAnswer::No << 2;
}

void TestListCommands::clear()
{
    QFETCH(bool, confirm);
    QFETCH(BoxAnswer, answer);
    QFETCH(int, entriesLeft);
    Main &main = start("[options]\r\nstay on top=yes\r\n");
    main.ui.mnuclearconfirm->setChecked(confirm);
    // Also holds with the confirmation switched on: the question depends on there being entries.
    main.ui.mnuclear->trigger(); // an empty list asks nothing
    QVERIFY(m_fixture->desktop.shown.isEmpty());
    main.servers()->append({kA, kB});
    m_fixture->desktop.messageAnswers = {answer};
    main.ui.mnuclear->trigger();
    QCOMPARE(main.servers()->rowCount(), entriesLeft);
    if (confirm) {
        const ScriptedDesktop::Shown &box = m_fixture->desktop.shown.first();
        QCOMPARE(box.text, QStringLiteral("do you really want to clear the whole list?"));
        QCOMPARE(box.title, QStringLiteral("list clear confirmation"));
        QCOMPARE(box.buttons, BoxButtons::YesNo);
        QVERIFY(box.ownerTopMost); // not under the modal-box rule
    }
    // Holds for each of the three rows: clearing keeps the file path, where "new" answered with no
    // forgets it.
    QCOMPARE(m_fixture->run().state.lastListPath, listPath("last.vxt"));
}

void TestListCommands::autoLoadAtStartUp_data()
{
    QTest::addColumn<QByteArray>("options");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("loaded");
    QTest::newRow("auto-load") << QByteArray("auto load list=yes") << kFileOfThree << 3;
    QTest::newRow("auto-load off") << QByteArray("auto load list=no") << kFileOfThree << 0;
    QTest::newRow("cut-off file keeps what it read")
        << QByteArray("auto load list=yes") << kFileOfThree.left(kFileOfThree.indexOf("b\r\n") + 12) << 2;
    // An empty byte array tells the test to write no file at all.
    QTest::newRow("missing file") << QByteArray("auto load list=yes") << QByteArray() << 0;
}

void TestListCommands::autoLoadAtStartUp()
{
    QFETCH(QByteArray, options);
    QFETCH(QByteArray, file);
    QFETCH(int, loaded);
    // start() cannot be used here: the list file must exist and the recorder must be attached
    // before started() runs, as the loading happens in there.
    m_fixture = std::make_unique<MainFixture>();
    if (!file.isEmpty())
        writeFile(listPath("last.vxt"), file);
    m_fixture->files.writeSettings(QByteArray(MainFixture::kSettled) + "[settings]\r\nlast="
                                   + listPath("last.vxt").toUtf8() + "\r\n[options]\r\n" + options + "\r\n");
    const BarRecorder bar(*m_fixture->main);
    Main &main = m_fixture->started();
    QCOMPARE(main.servers()->rowCount(), loaded);
    QCOMPARE(m_fixture->run().state.lastListPath, listPath("last.vxt"));
    // Loading at start-up moves no bar, whereas opening the same file from the menu records 60 and
    // 0.
    QCOMPARE(bar.values(), QList<int>());
    // Cut-off and missing files are passed over in silence at start-up; the menu's open shows
    // kReadError for a cut one.
    QVERIFY(m_fixture->desktop.shown.isEmpty());
}

QTEST_MAIN(TestListCommands)
#include "tst_listcommands.moc"
