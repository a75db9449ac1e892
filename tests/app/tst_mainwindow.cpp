/*
 * Checks the main window against its design and in use: where controls stand, what the menus hold,
 * how far typing is limited, when the window stays above others and which shortcuts reach it.
 * Tests that touch the window build their own MainFixture, so no text, focus or setting passes
 * from one data row to the next. Those about the design look at fixture.main as it was built;
 * those about behaviour mostly call fixture.started() first, after writing any settings the
 * start-up is to read.
 */
#include "base/textfile.h"
#include "base/twips.h"
#include "run/serverlistmodel.h"
#include "support/mainfixture.h"
#include "widgets/stayontop.h"
#include "widgets/typinglimit.h"
#include "widgets/windowsystem.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>

// Qt Test runs the private slots in the order declared. One ending in _data is no test itself: it
// fills the table for the slot it is named after, which then runs once per row. A failed QVERIFY
// or QCOMPARE returns from its slot, so a pointer checked first can be used by the lines after it.
class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void controlsStandWhereDesigned_data();
    void controlsStandWhereDesigned();
    void entryFieldsStartWithTheirTexts_data();
    void entryFieldsStartWithTheirTexts();
    void typingLimitBindsTypingOnly();
    void listHasFiveColumns();
    void listHeaderIsMeasuredInItsOwnFont();
    void progressBarRunsFrom0To100();
    void windowIsFixedWithoutMaximize();
    void menuTree_data();
    void menuTree();
    void menusHoldTheirItemsInOrder_data();
    void menusHoldTheirItemsInOrder();
    void stayOnTopModes_data();
    void stayOnTopModes();
    void modalBoxRuleRestoresTheBand_data();
    void modalBoxRuleRestoresTheBand();
    void loneCarriageReturnBreaksTheLine();
    void menuShortcutsWorkFromEveryControl_data();
    void menuShortcutsWorkFromEveryControl();
    void firstShownAtTheDesignPosition();
    void prefersX11WhereADisplayExists_data();
    void prefersX11WhereADisplayExists();
};

void TestMainWindow::controlsStandWhereDesigned_data()
{
    QTest::addColumn<QString>("name");
    // The QRect only carries x, y, width and height in twips, 1440 to the inch. At 96 dots per
    // inch 15 twips make a pixel, so the 2055 of Command1 would be 137 pixels.
    QTest::addColumn<QRect>("twipsGeometry");
    QTest::addColumn<qreal>("points"); // 0: not given
    // Neighbours in this row overlap by 15 twips: Combo1 ends at 120 + 855 = 975 where Text2
    // starts at 960, and Text2 ends at 2535 where Text1 starts at 2520. Moving one alone opens a
    // gap or widens the overlap.
    QTest::newRow("Combo1") << "Combo1" << QRect(120, 120, 855, 300) << 6.75;
    QTest::newRow("Text2") << "Text2" << QRect(960, 120, 1575, 285) << 8.25;
    QTest::newRow("Text1") << "Text1" << QRect(2520, 120, 1215, 285) << 8.25;
    QTest::newRow("Text3") << "Text3" << QRect(3720, 120, 615, 285) << 8.25;
    QTest::newRow("Command1") << "Command1" << QRect(120, 480, 2055, 255) << 8.25;
    QTest::newRow("Command2") << "Command2" << QRect(2280, 480, 2055, 255) << 8.25;
    // The list ends at 840 + 2295 = 3135, again 15 twips past the top of the bar below it. Its
    // right edge, 4335, is also that of Text3, Command2 and the bar.
    QTest::newRow("ListView1") << "ListView1" << QRect(120, 840, 4215, 2295) << 6.75;
    QTest::newRow("ProgressBar1") << "ProgressBar1" << QRect(120, 3120, 4215, 200) << 0.0;
    // Runs from -1320 to 4575, beyond both sides of a content area 4455 twips wide.
    QTest::newRow("Frame1") << "Frame1" << QRect(-1320, 0, 5895, 15) << 0.0;
}

void TestMainWindow::controlsStandWhereDesigned()
{
    QFETCH(QString, name);
    QFETCH(QRect, twipsGeometry);
    QFETCH(qreal, points);
    MainFixture fixture;
    // The names in the rows are object names, so renaming a control breaks its row here even if
    // nothing on the screen changes.
    const auto *control = fixture.main->findChild<QWidget *>(name);
    QVERIFY(control);
    QCOMPARE(control->geometry(), twipsRect(twipsGeometry.x(), twipsGeometry.y(),
                                            twipsGeometry.width(), twipsGeometry.height()));
    // The bar and the frame give no font; comparing theirs with 0 points would fail.
    if (points > 0) {
        QCOMPARE(control->font().family(), QStringLiteral("Arial"));
        QCOMPARE(control->font().pointSizeF(), points);
    }
}

void TestMainWindow::entryFieldsStartWithTheirTexts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QString>("caption"); // what a screen reader calls it
    QTest::newRow("Text2") << "Text2" << "server name" << 20 << "custom name for server" << "server name";
    QTest::newRow("Text1") << "Text1" << "0.0.0.0" << 30 << "ip address" << "server address";
    // Five characters are enough for the highest port, 65535.
    QTest::newRow("Text3") << "Text3" << "27910" << 5 << "port number" << "port";
}

void TestMainWindow::entryFieldsStartWithTheirTexts()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(int, maxLength);
    QFETCH(QString, toolTip);
    QFETCH(QString, caption);
    MainFixture fixture;
    auto *field = fixture.main->findChild<QLineEdit *>(name);
    QVERIFY(field);
    QCOMPARE(field->text(), text);
    // Asked of typingLimit() and not of QLineEdit::maxLength(), which would also cut texts set by
    // the program; typingLimitBindsTypingOnly() shows the difference.
    QCOMPARE(typingLimit(field), maxLength);
    QCOMPARE(field->toolTip(), toolTip);
    QCOMPARE(field->alignment(), Qt::AlignCenter);
    // Named by its caption, described by its tool tip: the name is not said twice.
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(field);
    QCOMPARE(face->text(QAccessible::Name), caption);
    QCOMPARE(face->text(QAccessible::Description), toolTip);
    // One label belongs to the field, which ties the caption to it for a screen reader; a second
    // would leave the name ambiguous.
    QCOMPARE(face->relations(QAccessible::Label).size(), 1);
}

void TestMainWindow::typingLimitBindsTypingOnly()
{
    MainFixture fixture;
    QLineEdit *port = fixture.main->ui.Text3;
    port->clear();
    // The limit of this field is 5, so the keys 6 and 7 are dropped and the first five digits
    // stay.
    QTest::keyClicks(port, "1234567");
    QCOMPARE(port->text(), QStringLiteral("12345"));
    // Text put there by the program is taken whole; the user can shorten it but not lengthen it.
    setFieldText(port, QStringLiteral("123456789"));
    QCOMPARE(port->text(), QStringLiteral("123456789"));
    // The caret goes to the end without selecting anything: a key typed over a selection would
    // replace text and not lengthen it.
    port->setFocus();
    port->end(false);
    QTest::keyClick(port, Qt::Key_0);
    QCOMPARE(port->text(), QStringLiteral("123456789"));
    // Nine characters are over the limit, yet deleting one works and leaves eight. Eight is still
    // over five, so the next key is refused too: the limit does not rise to the length of the text
    // the program put there.
    QTest::keyClick(port, Qt::Key_Backspace);
    QCOMPARE(port->text(), QStringLiteral("12345678"));
    QTest::keyClick(port, Qt::Key_0);
    QCOMPARE(port->text(), QStringLiteral("12345678"));
    // Once the field is empty the ordinary limit holds again, with nothing left over from the long
    // text.
    port->clear();
    QTest::keyClicks(port, "1234567");
    QCOMPARE(port->text(), QStringLiteral("12345"));
}

void TestMainWindow::listHasFiveColumns()
{
    MainFixture fixture;
    const QTableView *list = fixture.main->ui.ListView1;
    const QHeaderView *header = list->horizontalHeader();
    const QStringList headers{"server name", "ip address", "port", "ping", "game"};
    // In twips, left to right. They add up to 4121 of the list's 4215, so widening a column by
    // more than the 94 left over makes the columns wider than the list.
    const QList<int> widths{1371, 1000, 600, 550, 600};
    QCOMPARE(list->model()->columnCount(), 5);
    for (int column = 0; column < 5; ++column) {
        QCOMPARE(list->model()->headerData(column, Qt::Horizontal).toString(), headers[column]);
        // Each width is converted by itself, so rounding to whole pixels is compared column by
        // column and not in the sum.
        QCOMPARE(header->sectionSize(column), twips(widths[column]));
    }
    QVERIFY(!list->showGrid());
    QCOMPARE(list->selectionMode(), QAbstractItemView::SingleSelection);
}

// The list's header is as tall as Qt's own would be, and measures its titles
// in the font it paints them in, where Qt measures them in bold.
void TestMainWindow::listHeaderIsMeasuredInItsOwnFont()
{
    MainFixture fixture;
    Main &main = fixture.started();
    const QHeaderView *header = main.ui.ListView1->horizontalHeader();
    // A plain table with the same font and model is the measure for Qt's own header. It is never
    // shown, and it only borrows the model, which setModel() does not take over.
    QTableView qtsOwn;
    qtsOwn.setFont(main.ui.ListView1->font());
    qtsOwn.setModel(main.ui.ListView1->model());
    // The real header has been laid out and has a height; the plain one has not, so its size hint
    // is asked instead.
    QCOMPARE(header->height(), qtsOwn.horizontalHeader()->sizeHint().height());
    const QFontMetrics metrics(header->font());
    for (int column = 0; column < ServerListModel::ColumnCount; ++column) {
        const QString title = header->model()->headerData(column, Qt::Horizontal).toString();
        // Strictly wider than the bare title, which leaves room for a margin. The next check is
        // the upper bound: no wider than Qt's header, which measures in bold. Together they catch
        // titles cut off as well as columns that ask for too much.
        QVERIFY2(header->sectionSizeHint(column) > metrics.horizontalAdvance(title), qPrintable(title));
        QVERIFY(header->sectionSizeHint(column) <= qtsOwn.horizontalHeader()->sectionSizeHint(column));
    }
}

void TestMainWindow::progressBarRunsFrom0To100()
{
    MainFixture fixture;
    const QProgressBar *bar = fixture.main->ui.ProgressBar1;
    QCOMPARE(bar->minimum(), 0);
    QCOMPARE(bar->maximum(), 100);
    // A QProgressBar whose value nobody set holds -1, one below its minimum, so this 0 is not Qt's
    // default.
    QCOMPARE(bar->value(), 0);
}

void TestMainWindow::windowIsFixedWithoutMaximize()
{
    MainFixture fixture;
    Main &main = fixture.started();
    // With the smallest size equal to the largest, the window cannot be resized by its edges; the
    // missing maximize button alone would not prevent that.
    QCOMPARE(main.minimumSize(), main.maximumSize());
    QVERIFY(!main.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(main.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    // The design's size is that of the content: the menu bar stands outside the central widget and
    // adds to the window's height.
    QCOMPARE(main.centralWidget()->size(), twipsSize(4455, 3420));
}

void TestMainWindow::menuTree_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QKeySequence>("shortcut");
    QTest::addColumn<QString>("state"); // v visible, e enabled, c checkable, x checked
    const QKeySequence none;
    // The object name is also the row's tag, so a failure names the menu item it belongs to. The
    // states are those of a window built but not started, before any stored setting is applied.
    const auto row = [&](const char *name, const char *caption, QKeySequence shortcut, const char *state) {
        QTest::newRow(name) << name << caption << shortcut << state;
    };
    row("mnunew", "new", none, "ve");
    row("mnuopen", "open", none, "ve");
    row("mnuupdate", "save", none, "ve");
    // No letters is a full statement as well: hidden, disabled, not checkable and not checked.
    row("mnucopyall", "copy file", none, "");
    row("mnnucopy", "copy ip", none, "ve");
    row("mnupinger", "advanced ping", none, "ve");
    row("mnuserverinfo", "server info", QKeySequence(Qt::CTRL | Qt::Key_I), "ve");
    row("mnufindservers", "find servers", QKeySequence(Qt::CTRL | Qt::Key_F), "ve");
    row("mnureping", "re-ping", QKeySequence(Qt::CTRL | Qt::Key_P), "ve");
    row("mnupingall", "ping all", QKeySequence(Qt::CTRL | Qt::Key_A), "ve");
    row("mnudelete", "delete", none, "ve");
    row("mnuclear", "clear", none, "ve");
    row("mnuconnect", "connect!", none, "ve");
    row("mnuwaitslot", "wait for a slot", none, "ve");
    row("mnustopwaiting", "stop waiting", none, "ve");
    row("mnunotifyonly", "notify only", none, "vec");
    row("mnubuddies", "buddies...", none, "ve");
    // Of the four refresh items only this one starts checked.
    row("mnurefresh0", "off", none, "vecx");
    row("mnurefresh1", "1 minute", none, "vec");
    row("mnurefresh5", "5 minutes", none, "vec");
    row("mnurefresh15", "15 minutes", none, "vec");
    row("mnuq2dir", "set q2 directory", none, "ve");
    row("mnuconfigselect", "config select", none, "vec");
    row("mnusetq3", "set q3test directory", none, "ve");
    // Visible but disabled, unlike the item of the same caption for quake 2 above. The captions
    // being equal, only the object name tells the two apart.
    row("mnuconfig3", "config select", none, "vc");
    row("mnuchangename", "change player name", none, "ve");
    row("mnualwaysontop", "always on top", none, "vec");
    row("mnulistlines", "list lines", none, "vec");
    row("mnuhighserve", "only highlight server name", none, "vec");
    row("mnupingadd", "ping when added", none, "vec");
    row("mnuclearconfirm", "clear confirmation", none, "vec");
    row("mnusplash", "show splash screen", none, "vec");
    row("mnuclosecon", "close on connect", none, "vec");
    row("mnuminiconnect", "minimize on connect", none, "vec");
    row("mnuautosave", "auto-save on exit", none, "vecx");
    row("mnuautoload", "auto-load last list", none, "vec");
    row("mnuforegroundcolor", "foreground", none, "ve");
    row("mnubackgroundcolor", "background", none, "ve");
    row("mnuforeground2", "foreground", none, "ve");
    row("mnuback2", "background", none, "ve");
    row("mnubarline", "", none, "");
    row("mnuoptions", "options...", none, "");
    row("mnuminitray", "minimize to system tray", none, "ve");
    row("mnuminimizeme", "minimize", none, "ve");
    row("mnuexit", "exit", none, "ve");
    row("mnuhelpy0", "help!", QKeySequence(Qt::Key_F1), "ve");
    row("mnustats", "statistics", none, "ve");
    row("mnuabout", "about...", none, "ve");
    row("mnurestore", "restore", none, "ve");
}

void TestMainWindow::menuTree()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QKeySequence, shortcut);
    QFETCH(QString, state);
    MainFixture fixture;
    const auto *action = fixture.main->findChild<QAction *>(name);
    QVERIFY(action);
    QCOMPARE(action->text(), caption);
    QCOMPARE(action->shortcut(), shortcut);
    // Each letter is compared in both directions: one missing from the row must be false in the
    // action. A new item that is checkable therefore fails until its row has the "c".
    QCOMPARE(action->isVisible(), state.contains('v'));
    QCOMPARE(action->isEnabled(), state.contains('e'));
    QCOMPARE(action->isCheckable(), state.contains('c'));
    QCOMPARE(action->isChecked(), state.contains('x'));
}

void TestMainWindow::menusHoldTheirItemsInOrder_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("items"); // "-" a separator
    // "copy file" is listed although menuTree_data() has it hidden: QMenu::actions() returns
    // invisible items too. The same goes for "options..." in the next row.
    QTest::newRow("list") << "mnufile" << "&list"
                          << QStringList{"new", "open", "save", "-", "copy file", "copy ip", "-",
                                         "advanced ping", "server info", "find servers", "re-ping", "ping all", "-", "delete",
                                         "clear", "-", "connect!", "-", "wait for a slot", "stop waiting",
                                         "notify only"};
    // Submenus count as items here, under their titles: "quake 2" and "q3test" have rows of their
    // own below for what they hold.
    QTest::newRow("options") << "mnuoptions1" << "&options"
                             << QStringList{"quake 2", "q3test", "-", "change player name",
                                            "always on top", "list lines",
                                            "only highlight server name", "ping when added",
                                            "clear confirmation", "show splash screen", "-",
                                            "close on connect", "minimize on connect", "-",
                                            "auto-save on exit", "auto-load last list", "-",
                                            "change list colors", "change textbox colors", "-",
                                            "buddies...", "refresh every", "-", "options..."};
    QTest::newRow("quake 2") << "mnuquake2opt" << "quake 2"
                             << QStringList{"set q2 directory", "config select"};
    QTest::newRow("q3test") << "mnuq3opt" << "q3test"
                            << QStringList{"set q3test directory", "config select"};
    QTest::newRow("list colors") << "mnulistcolors" << "change list colors"
                                 << QStringList{"foreground", "background"};
    QTest::newRow("textbox colors") << "mnutextboxcolors" << "change textbox colors"
                                    << QStringList{"foreground", "background"};
    QTest::newRow("controls") << "mnuthings" << "&controls"
                              << QStringList{"minimize to system tray", "minimize", "exit"};
    QTest::newRow("help") << "mnuhelp" << "&help" << QStringList{"help!", "statistics", "about..."};
    QTest::newRow("tray") << "mnudravik" << "jargon" << QStringList{"restore"};
    QTest::newRow("refresh every") << "mnurefreshevery" << "refresh every"
                                   << QStringList{"off", "1 minute", "5 minutes", "15 minutes"};
}

void TestMainWindow::menusHoldTheirItemsInOrder()
{
    QFETCH(QString, menu);
    QFETCH(QString, title);
    QFETCH(QStringList, items);
    MainFixture fixture;
    // findChild() searches all levels below the window, so a submenu is found by its name like a
    // menu of the bar.
    const auto *found = fixture.main->findChild<QMenu *>(menu);
    QVERIFY(found);
    QCOMPARE(found->title(), title);
    QStringList captions;
    for (const QAction *action : found->actions())
        captions.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    // The lists are compared whole, so a missing, added or moved item fails, and so does a
    // separator in another place.
    QCOMPARE(captions, items);
}

void TestMainWindow::stayOnTopModes_data()
{
    QTest::addColumn<bool>("before");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("after");
    QTest::newRow("1 puts it in the band") << false << 1 << true;
    QTest::newRow("1 keeps it there") << true << 1 << true;
    QTest::newRow("0 takes it out") << true << 0 << false;
    QTest::newRow("0 on a normal window") << false << 0 << false;
    // Modes other than 0 and 1 leave the window where it is. Mode 2 is tried from both sides,
    // since one side alone could not tell "does nothing" from "takes it out" or "puts it in".
    QTest::newRow("2 does nothing to a normal window") << false << 2 << false;
    QTest::newRow("2 does nothing to a top-most window") << true << 2 << true;
    QTest::newRow("-1 does nothing") << true << -1 << true;
}

void TestMainWindow::stayOnTopModes()
{
    QFETCH(bool, before);
    QFETCH(int, mode);
    QFETCH(bool, after);
    MainFixture fixture;
    // Written before started(), because the start-up reads the settings.
    fixture.files.writeSettings(MainFixture::kSettled);
    Main &main = fixture.started();
    SetStayOnTop(&main, before ? 1 : 0);
    // The window is moved before its geometry is noted, so that a change of band which puts it
    // back at its first position is noticed.
    main.move(40, 30);
    const QRect geometry = main.geometry();
    SetStayOnTop(&main, qint16(mode));
    QCOMPARE(isStayOnTop(&main), after);
    // Changing a window's flags in Qt hides it, and showing it again may place it anew. Whatever
    // way the band is changed, the player must see neither.
    QVERIFY(main.isVisible());
    QCOMPARE(main.geometry(), geometry);
}

void TestMainWindow::modalBoxRuleRestoresTheBand_data()
{
    QTest::addColumn<bool>("alwaysOnTop");
    QTest::newRow("always on top") << true;
    QTest::newRow("normal band") << false;
}

void TestMainWindow::modalBoxRuleRestoresTheBand()
{
    QFETCH(bool, alwaysOnTop);
    MainFixture fixture;
    fixture.files.writeSettings(MainFixture::kSettled);
    Main &main = fixture.started();
    // Tick and band are made to agree by hand: setChecked() emits toggled but not triggered, which
    // a click on the item would.
    main.ui.mnualwaysontop->setChecked(alwaysOnTop);
    SetStayOnTop(&main, alwaysOnTop ? 1 : 0);

    // Two things are checked of this box: the window is back in its band afterwards, here, and it
    // was out of it while the box was up, by ownerTopMost below.
    fixture.shell->boxes.messageUnderRule({QStringLiteral("one box")});
    QCOMPARE(isStayOnTop(&main), alwaysOnTop);

    // A command that ends early inside the bracket returns the window all the same.
    const auto endsEarly = [&] {
        // Held in a named variable: the bracket lasts as long as this object, and a temporary
        // would be gone before the first box is shown.
        const ModalBoxRule rule = fixture.shell->boxes.leaveTopMostBand();
        // An Ok leaves the lambda here, so the second box must not appear; the list of shown texts
        // below would have a fourth entry if it did.
        if (fixture.shell->boxes.message({QStringLiteral("first of two")}) == BoxAnswer::Ok)
            return;
        fixture.shell->boxes.message({QStringLiteral("never shown")});
    };
    endsEarly();
    QCOMPARE(isStayOnTop(&main), alwaysOnTop);

    // A box without the rule leaves the window in its band, so its ownerTopMost equals alwaysOnTop
    // where the two before it have false.
    fixture.shell->boxes.message({QStringLiteral("plain box")});
    QCOMPARE(fixture.desktop.shownTexts(), (QStringList{"one box", "first of two", "plain box"}));
    // The "always on top" row gives these two checks their force; a window in the normal band is
    // never top-most anyway.
    QCOMPARE(fixture.desktop.shown[0].ownerTopMost, false);
    QCOMPARE(fixture.desktop.shown[1].ownerTopMost, false);
    QCOMPARE(fixture.desktop.shown[2].ownerTopMost, alwaysOnTop);
    QCOMPARE(fixture.desktop.shown[0].title, QStringLiteral("vexto"));
}

void TestMainWindow::loneCarriageReturnBreaksTheLine()
{
    // Two carriage returns in a row are two line ends, so the empty line between b and c stays. In
    // the next line "\r\n" is one line end and must not become two line feeds.
    QCOMPARE(withLineFeeds(QStringLiteral("a\rb\r\rc")), QStringLiteral("a\nb\n\nc"));
    QCOMPARE(withLineFeeds(QStringLiteral("a\r\nb")), QStringLiteral("a\nb"));
}

void TestMainWindow::menuShortcutsWorkFromEveryControl_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("runs"); // false: the control keeps the keys for itself
    // Six controls with four shortcuts each make 24 rows. Only ctrl+a depends on the control: it
    // runs the menu item from Combo1, ListView1 and Command1 but not from the three text fields.
    for (const char *control : {"Text1", "Text2", "Text3", "Combo1", "ListView1", "Command1"}) {
        // A text field's Ctrl+A selects its text, as in every desktop text field.
        const bool field = QByteArray(control).startsWith("Text");
        QTest::addRow("ctrl+a in %s", control) << control << QKeySequence(Qt::CTRL | Qt::Key_A) << "mnupingall" << !field;
        QTest::addRow("ctrl+p in %s", control) << control << QKeySequence(Qt::CTRL | Qt::Key_P) << "mnureping" << true;
        QTest::addRow("f1 in %s", control) << control << QKeySequence(Qt::Key_F1) << "mnuhelpy0" << true;
        QTest::addRow("ctrl+f in %s", control) << control << QKeySequence(Qt::CTRL | Qt::Key_F) << "mnufindservers" << true;
    }
}

void TestMainWindow::menuShortcutsWorkFromEveryControl()
{
    QFETCH(QString, control);
    QFETCH(QKeySequence, keys);
    QFETCH(QString, item);
    QFETCH(bool, runs);
    MainFixture fixture;
    fixture.files.writeSettings(MainFixture::kSettled);
    Main &main = fixture.started();
    // Qt matches shortcuts only in the active window, so keys sent before this one is active could
    // trigger nothing and fail the rows that expect a run.
    QVERIFY(QTest::qWaitForWindowActive(&main));
    auto *focused = main.findChild<QWidget *>(control);
    focused->setFocus();
    // Starts the field without a selection; otherwise the check for selected text below could hold
    // without ctrl+a having done anything.
    if (auto *field = qobject_cast<QLineEdit *>(focused))
        field->deselect();
    QSignalSpy triggered(main.findChild<QAction *>(item), &QAction::triggered);
    QTest::keySequence(focused, keys);
    // Exactly once where it runs: a shortcut handled both by the control and by the menu would
    // count two.
    QCOMPARE(triggered.size(), runs ? 1 : 0);
    if (auto *field = qobject_cast<QLineEdit *>(focused); field && !runs) {
        // That the menu item stayed quiet is not enough: the keys must have done the field's own
        // work, which is to select its whole text.
        QCOMPARE(field->selectedText(), field->text());
        QVERIFY(fixture.desktop.shown.isEmpty()); // no error box takes the keys typed next
    }
}

void TestMainWindow::firstShownAtTheDesignPosition()
{
    MainFixture fixture;
    fixture.files.writeSettings(MainFixture::kSettled);
    Main &main = fixture.started();
    // pos() is the corner of the window with its frame, where geometry() would give that of the
    // area inside it.
    QCOMPARE(main.pos(), QPoint(237, 163));
}

void TestMainWindow::prefersX11WhereADisplayExists_data()
{
    QTest::addColumn<QByteArray>("chosen");
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QByteArray>("preferred");
    // Qt tries the platforms of such a list in order: xcb first, then wayland if that cannot
    // start. An empty result states no preference and leaves the choice to Qt, as in the row
    // below.
    QTest::newRow("x11 display (also under a wayland session)") << QByteArray() << QByteArray(":0") << QByteArray("xcb;wayland");
    QTest::newRow("wayland alone") << QByteArray() << QByteArray() << QByteArray();
    // The same display as in the first row, but a platform the user has named wins over it, so
    // nothing is preferred.
    QTest::newRow("the user's own choice") << QByteArray("wayland") << QByteArray(":0") << QByteArray();
}

void TestMainWindow::prefersX11WhereADisplayExists()
{
    QFETCH(QByteArray, chosen);
    QFETCH(QByteArray, display);
    QFETCH(QByteArray, preferred);
    // Both values are passed in as arguments, so each case can be checked whatever display the
    // tests themselves run on.
    QCOMPARE(preferredPlatform(chosen, display), preferred);
}

// Makes the main() that creates the application and runs the slots. The include after it is needed
// because a class with Q_OBJECT stands in this source file: without it the class has no
// meta-object, and the program does not link.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
