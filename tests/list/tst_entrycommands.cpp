/*
 * Drives the main window's add, remove, paste, click and list-menu commands through its widgets
 * and compares the server list, progress bar steps and message boxes with fixed expectations.
 * init() gives each test and each data row its own started MainFixture, so no entry, setting or
 * recorded box carries over. A test first scripts the outside answers (echoes, queries,
 * clipboard), then clicks or types, then reads the model, the BarRecorder and the scripted
 * desktop. Ping answers arrive through the event loop, so checks that depend on them use QTRY
 * macros, while the others compare straight after the click.
 */
#include "base/addresstolong.h"
#include "base/twips.h"
#include "ping/pingerwindow.h"
#include "run/serverlistmodel.h"
#include "support/mainfixture.h"
#include "support/outsidetext.h"
#include "widgets/stayontop.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>


class TestEntryCommands : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void addServer_data();
    void addServer();
    void addWithoutAddressSaysSo();
    void enterAddsFromEveryTextField_data();
    void enterAddsFromEveryTextField();
    void pasteKeepsEveryFieldOnOneLine_data();
    void pasteKeepsEveryFieldOnOneLine();
    void addWithoutIcmpShowsTheGamesTime();
    void gameSelectorGivesTheTag();
    void removeServer();
    void removeOnAnEmptyListSaysSoOutOfTheBand_data();
    void removeOnAnEmptyListSaysSoOutOfTheBand();
    void clickCopiesTheEntryIntoTheFields();
    void rightButtonPopsUpTheListMenu();
    void keyboardPopsUpTheListMenu_data();
    void keyboardPopsUpTheListMenu();

private:
    Main &main() { return *m_fixture->main; }
    // Puts entries straight into the model, so a test can start from a filled list without
    // touching the text fields or the add command.
    void fill(const QList<ServerEntry> &entries) { main().servers()->append(entries); }
    std::unique_ptr<MainFixture> m_fixture;
};

void TestEntryCommands::init()
{
    // Replacing the pointer destroys the previous fixture. The settings have to be on disk before
    // started() runs, or the window would start without them.
    m_fixture = std::make_unique<MainFixture>();
    m_fixture->files.writeSettings(MainFixture::kSettled);
    m_fixture->started();
}

void TestEntryCommands::addServer_data()
{
    using Echo = ScriptedProbe::Echo;
    QTest::addColumn<bool>("pingWhenAdded");
    QTest::addColumn<QString>("address");
    QTest::addColumn<Echo>("echo");
    QTest::addColumn<QString>("ping");
    QTest::addColumn<QList<int>>("bar");
    // The bar values for an add with "ping when added" on. They differ from the unpinged run from
    // the third step on (60 instead of 50), and both runs end by returning the bar to 0.
    const QList<int> withPing{20, 40, 60, 70, 90, 100, 0};
    // An echo of 47 ms is scripted although pinging is off: the "?" shows that the available
    // answer was not asked for.
    QTest::newRow("no ping") << false << "10.0.0.5" << Echo::reply(47) << "?" << QList<int>{20, 40, 50, 70, 80, 0};
    QTest::newRow("reply in 47 ms") << true << "10.0.0.5" << Echo::reply(47) << "47" << withPing;
    QTest::newRow("reply under 1 ms") << true << "10.0.0.5" << Echo::reply(0) << "0" << withPing;
    QTest::newRow("no reply") << true << "10.0.0.5" << Echo() << "?" << withPing;
    QTest::newRow("a router's error after 30 ms is no reply")
        << true << "10.0.0.5" << Echo::error(11003, *AddressToLong("10.0.0.1"), 30) << "?" << withPing;
    QTest::newRow("address the echo rejects") << true << "10.0.x.5" << Echo() << "?"
                                              << QList<int>{20, 40, 60, 70, 90, 100, 0};
    // Blanks count as an address: the entry is added with the three spaces intact, whereas a
    // cleared field is refused in addWithoutAddressSaysSo().
    QTest::newRow("address of blanks") << false << "   " << Echo() << "?" << QList<int>{20, 40, 50, 70, 80, 0};
}

void TestEntryCommands::addServer()
{
    QFETCH(bool, pingWhenAdded);
    QFETCH(QString, address);
    QFETCH(ScriptedProbe::Echo, echo);
    QFETCH(QString, ping);
    QFETCH(QList<int>, bar);
    // The echo is keyed by the exact address text, so it must match what goes into Text1 and be in
    // place before the click.
    m_fixture->probe.echoes[address] = echo;
    main().ui.mnupingadd->setChecked(pingWhenAdded);
    main().ui.Text2->setText("home");
    main().ui.Text1->setText(address);
    main().ui.Text3->setText("27911");
    // Created after the fields are filled and just before the click, so that it holds the steps of
    // this add alone.
    const BarRecorder recorder(main());
    main().ui.Command1->click();
    // The add ends when the echo's answer comes through the event loop.
    QTRY_COMPARE(recorder.values(), bar);
    // The aggregate order is name, address, port, ping, game. The "q2" comes from the selector,
    // which this test leaves as it started.
    QCOMPARE(main().servers()->entries(), (QList<ServerEntry>{{"home", address, "27911", ping, "q2"}}));
    QCOMPARE(m_fixture->probe.pinged, pingWhenAdded ? QStringList{address} : QStringList());
    QVERIFY(m_fixture->desktop.shown.isEmpty());
}

void TestEntryCommands::addWithoutAddressSaysSo()
{
    // Puts the window on top first, so that ownerTopMost below can tell whether the box left that
    // state alone.
    main().ui.mnualwaysontop->trigger();
    main().ui.Text1->clear();
    const BarRecorder recorder(main());
    main().ui.Command1->click();
    QCOMPARE(main().servers()->rowCount(), 0);
    // The refusal comes before the first bar step: not even a reset to 0 is recorded.
    QCOMPARE(recorder.values(), QList<int>());
    QCOMPARE(m_fixture->desktop.shownTexts(), QStringList{"no ip address was given!"});
    const ScriptedDesktop::Shown &box = m_fixture->desktop.shown.first();
    QCOMPARE(box.title, QStringLiteral("error"));
    QCOMPARE(box.icon, BoxIcon::Error);
    QVERIFY(box.ownerTopMost); // not under the modal-box rule
}

void TestEntryCommands::enterAddsFromEveryTextField_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("added");
    QTest::newRow("name") << "Text2" << 1;
    QTest::newRow("address") << "Text1" << 1;
    QTest::newRow("port") << "Text3" << 1;
    // Return in the selector must not add, so the expected count is 0 where the three text fields
    // give 1.
    QTest::newRow("game selector") << "Combo1" << 0;
}

void TestEntryCommands::enterAddsFromEveryTextField()
{
    QFETCH(QString, field);
    QFETCH(int, added);
    // The fields keep their start-up texts, which already include an address, so one Return is
    // enough for a complete entry.
    QTest::keyClick(main().findChild<QWidget *>(field), Qt::Key_Return);
    QCOMPARE(main().servers()->rowCount(), added);
}

void TestEntryCommands::pasteKeepsEveryFieldOnOneLine_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("kept");
    QTest::newRow("name, two lines") << "Main" << "Text2" << "pasted\nname" << "pastedname";
    QTest::newRow("name, CRLF and tab") << "Main" << "Text2" << "a\r\nb\tc\r\n" << "abc";
    // The literal is split after \x01 because a hex escape takes in every hex digit that follows;
    // unsplit, the "0" of "0.5" would become part of the character.
    QTest::newRow("address, control characters") << "Main" << "Text1" << "10.0.\x01""0.5\x7F" << "10.0.0.5";
    QTest::newRow("port, trailing line break") << "Main" << "Text3" << "27960\n" << "27960";
    QTest::newRow("pinger address") << "Form1" << "Text3" << "10.0.0.5\r\n" << "10.0.0.5";
    QTest::newRow("pinger data") << "Form1" << "Text4" << "hel\nlo\x1B" << "hello";
}

// Through the real paste path: the clipboard and Ctrl+V on the focused field.
void TestEntryCommands::pasteKeepsEveryFieldOnOneLine()
{
    QFETCH(QString, window);
    QFETCH(QString, field);
    QFETCH(QString, clipboard);
    QFETCH(QString, kept);
    QWidget *owner = &main();
    if (window == QStringLiteral("Form1")) {
        // The pinger window is fetched only after openPinger(), and the field is then looked up in
        // it: both windows have a field named "Text3".
        m_fixture->windows().openPinger();
        owner = m_fixture->windows().pingerWindow();
    }
    auto *edit = owner->findChild<QLineEdit *>(field);
    QApplication::clipboard()->setText(clipboard);
    // A widget gets keyboard focus only in an active window, so the window is activated before
    // setFocus(). selectAll() then makes the paste replace the start-up text.
    owner->activateWindow();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit->text(), kept);
    // Pasted into the middle of a text, the cursor lands after what was kept.
    edit->setText(QStringLiteral("[]"));
    // Between the brackets. Pasting "pasted\nname" should give "[pastedname]" with the cursor at
    // 11, the index of the closing bracket.
    edit->setCursorPosition(1);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    // mid(1) drops the opening bracket and chopped(1) the closing one. A prefix is accepted
    // because a field may have room for only part of the text next to the brackets.
    QVERIFY(kept.startsWith(edit->text().mid(1).chopped(1)));
    QCOMPARE(edit->cursorPosition(), edit->text().indexOf(u']'));
}

// No ICMP socket could be opened: "ping when added" shows the game's own
// round trip from the status query, and "?" when the game does not answer.
void TestEntryCommands::addWithoutIcmpShowsTheGamesTime()
{
    main().ui.mnupingadd->setChecked(true);
    for (const char *address : {"10.0.0.5", "10.0.0.6"})
        m_fixture->probe.echoes[address] = ScriptedProbe::Echo::error(11050, 0);
    ScriptedProbe::Query answer;
    answer.result.answered = true;
    answer.result.roundTripTime = 28;
    answer.result.status.rules = {{"mapname", "q2dm1"}, {"maxclients", "8"}};
    m_fixture->probe.queries["10.0.0.5"] = answer;
    // The second add is clicked without waiting for the first, so two pings are under way together
    // and each result must reach its own row.
    for (const char *address : {"10.0.0.5", "10.0.0.6"}) {
        main().ui.Text1->setText(address);
        main().ui.Command1->click();
    }
    // value(1) gives a default entry while the list is still shorter, so the check can be repeated
    // without an index out of range.
    QTRY_COMPARE(main().servers()->entries().value(1).ping, QStringLiteral("?"));
    QTRY_COMPARE(main().servers()->entries().first().ping, QStringLiteral("28"));
    // The 8 comes from the scripted "maxclients" rule, and the 0 from a status in which no players
    // were set.
    QCOMPARE(toolTipAsShown(main().servers()->index(0, 0).data(Qt::ToolTipRole).toString()),
             QStringLiteral("q2dm1 · 0/8 players · the game answered in 28 ms"));
    QTRY_COMPARE(main().ui.ProgressBar1->value(), 0);
}

void TestEntryCommands::gameSelectorGivesTheTag()
{
    main().ui.Combo1->setCurrentIndex(1);
    main().ui.Command1->click();
    main().ui.Command1->click(); // the same fields twice: two equal entries
    // Index -1 means no selection: the entry is still added, with an empty game tag.
    main().ui.Combo1->setCurrentIndex(-1);
    main().ui.Command1->click();
    const QList<ServerEntry> &entries = main().servers()->entries();
    QCOMPARE(entries.size(), 3);
    QCOMPARE(entries[0], entries[1]);
    QCOMPARE(entries[0], (ServerEntry{"server name", "0.0.0.0", "27910", "?", "q3"}));
    QCOMPARE(entries[2].game, QString());
}

void TestEntryCommands::removeServer()
{
    fill({{"a", "1.1.1.1", "1", "?", "q2"}, {"b", "2.2.2.2", "2", "?", "q2"}, {"c", "3.3.3.3", "3", "?", "q2"}});
    // Reads the model anew on each call, so the same lambda serves after each removal.
    const auto names = [this] {
        QStringList names;
        for (const ServerEntry &entry : main().servers()->entries())
            names.append(entry.name);
        return names;
    };
    main().ui.ListView1->selectRow(1);
    // A value other than 0, so that the reset by the remove command can be seen.
    main().ui.ProgressBar1->setValue(30);
    main().ui.Command2->click();
    QCOMPARE(names(), (QStringList{"a", "c"}));
    QCOMPARE(main().ui.ProgressBar1->value(), 0);
    // After "b" is gone row 0 is "a" and row 1 is "c", so this removal leaves "c".
    main().ui.ListView1->selectRow(0);
    main().ui.mnudelete->trigger(); // the list menu's "delete" does the same
    QCOMPARE(names(), QStringList{"c"});
    main().ui.ListView1->clearSelection();
    main().ui.Command2->click(); // nothing selected: nothing removed
    QCOMPARE(names(), QStringList{"c"});
    QVERIFY(m_fixture->desktop.shown.isEmpty());
}

void TestEntryCommands::removeOnAnEmptyListSaysSoOutOfTheBand_data()
{
    QTest::addColumn<bool>("alwaysOnTop");
    QTest::newRow("always on top") << true;
    QTest::newRow("normal band") << false;
}

void TestEntryCommands::removeOnAnEmptyListSaysSoOutOfTheBand()
{
    QFETCH(bool, alwaysOnTop);
    if (alwaysOnTop)
        main().ui.mnualwaysontop->trigger();
    main().ui.Command2->click();
    main().ui.mnudelete->trigger();
    QCOMPARE(m_fixture->desktop.shownTexts(), (QStringList{"no server to remove!", "no server to remove!"}));
    QCOMPARE(m_fixture->desktop.shown.first().title, QStringLiteral("error"));
    QCOMPARE(m_fixture->desktop.shown.first().icon, BoxIcon::Error);
    // The window leaves the always-on-top band while this box is up, unlike for the
    // missing-address box, and the next check shows that it is back in its former state
    // afterwards.
    QVERIFY(!m_fixture->desktop.shown.first().ownerTopMost);
    QCOMPARE(isStayOnTop(&main()), alwaysOnTop);
}

void TestEntryCommands::clickCopiesTheEntryIntoTheFields()
{
    const QString longName = QStringLiteral("a name far longer than twenty characters");
    fill({{longName, "10.0.0.5", "27960", "12", "q3"}, {"other", "1.2.3.4", "", "?", "q4"}});
    QTableView *list = main().ui.ListView1;
    const auto click = [&](int row) {
        // Clicks column 1, not the name, to show that a click on another cell also copies the
        // whole entry. visualRect() is in viewport coordinates, which is why the click goes to the
        // viewport.
        const QRect cell = list->visualRect(main().servers()->index(row, 1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    };
    click(0);
    QCOMPARE(main().ui.Text2->text(), longName);
    QCOMPARE(main().ui.Text1->text(), QStringLiteral("10.0.0.5"));
    QCOMPARE(main().ui.Text3->text(), QStringLiteral("27960"));
    QCOMPARE(main().ui.Combo1->currentIndex(), 1);
    click(1); // an unknown game leaves the selector
    QCOMPARE(main().ui.Text2->text(), QStringLiteral("other"));
    QCOMPARE(main().ui.Text3->text(), QString());
    QCOMPARE(main().ui.Combo1->currentIndex(), 1);
    QCOMPARE(main().servers()->rowCount(), 2);
}

void TestEntryCommands::rightButtonPopsUpTheListMenu()
{
    QTableView *list = main().ui.ListView1;
    QMenu *menu = main().ui.mnufile;
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, QPoint(20, 20));
    QVERIFY(!menu->isVisible()); // an empty list pops up nothing

    fill({{"a", "1.1.1.1", "1", "?", "q2"}});
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    QVERIFY(!menu->isVisible());
    // Two different pointer positions must give the same menu position: it is worked out from the
    // list's size, not from the mouse.
    for (const QPoint pointer : {QPoint(10, 10), QPoint(200, 120)}) {
        QTest::mouseClick(list->viewport(), Qt::RightButton, {}, pointer);
        QVERIFY(menu->isVisible());
        QCOMPARE(menu->defaultAction(), main().ui.mnureping);
        // The offset from the list's lower right corner is applied in the central widget's
        // coordinates before it is mapped to the screen.
        const QPoint fixed(list->width() - twips(555), list->height() - twips(555));
        QCOMPARE(menu->pos(), main().centralWidget()->mapToGlobal(fixed));
        menu->hide();
        QCOMPARE(menu->defaultAction(), nullptr); // the menu bar's list menu has no default
    }
}

void TestEntryCommands::keyboardPopsUpTheListMenu_data()
{
    QTest::addColumn<bool>("menuKey"); // else Shift+F10
    QTest::newRow("menu key") << true;
    QTest::newRow("shift+f10") << false;
}

void TestEntryCommands::keyboardPopsUpTheListMenu()
{
    QFETCH(bool, menuKey);
    QTableView *list = main().ui.ListView1;
    QMenu *menu = main().ui.mnufile;
    // The Shift+F10 press goes to the window and from there to the focused widget, so the window
    // must be active and the list must hold the focus first.
    QVERIFY(QTest::qWaitForWindowActive(&main()));
    list->setFocus();
    const auto press = [&] {
        if (menuKey) {
            // The X11 platform turns the menu key into this event itself.
            QContextMenuEvent request(QContextMenuEvent::Keyboard, list->rect().center(),
                                      list->mapToGlobal(list->rect().center()));
            QApplication::sendEvent(list, &request);
        } else {
            QTest::keyClick(main().windowHandle(), Qt::Key_F10, Qt::ShiftModifier);
        }
    };
    press();
    QVERIFY(!menu->isVisible()); // an empty list pops up nothing
    fill({{"a", "1.1.1.1", "1", "?", "q2"}});
    press();
    QTRY_VERIFY(menu->isVisible());
    QCOMPARE(menu->defaultAction(), main().ui.mnureping);
    menu->hide();
}

QTEST_MAIN(TestEntryCommands)
#include "tst_entrycommands.moc"
