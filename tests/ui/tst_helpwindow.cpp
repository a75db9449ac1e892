/*
 * Checks the help window: its layout, its topic list, the text shown for a topic, and how it
 * behaves when opened again, closed or given the focus. Each test opens it through the menu, F1 or
 * openHelp() and then works on List1 and Text1 directly. Choosing a row in List1 puts that topic's
 * text into Text1, and the row number is also the index into helpTopics(). Several tests use fixed
 * row numbers, so a change in the order of the topics has to be followed here.
 */
#include "base/twips.h"
#include "support/mainfixture.h"
#include "ui/helptopics.h"
#include "ui/helpwindow.h"
#include "widgets/stayontop.h"

#include "base/textfile.h"

#include <QAction>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>

class TestHelpWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void windowAsDesigned();
    void f1TwiceGivesOneWindowOfEveryTopic();
    void topicsShowTheirTexts_data();
    void topicsShowTheirTexts();
    void aTopicStaysUntilAnotherIsChosen();
    void startTextStaysUntilATopicIsChosen();
    void optionMeaningsAreTwelveLines();
    void textCanBeSelectedNotChanged();
    void topMostOnlyWhenOpenedSo();

private:
    Main &main() { return *m_fixture->main; }
    std::unique_ptr<MainFixture> m_fixture;
};

// Runs before each test and each data row, so the help window starts out closed and the
// always-on-top option as the settings have it.
void TestHelpWindow::init()
{
    m_fixture = std::make_unique<MainFixture>();
    m_fixture->files.writeSettings(MainFixture::kSettled);
    m_fixture->started();
}

void TestHelpWindow::windowAsDesigned()
{
    main().ui.mnuhelpy0->trigger();
    HelpWindow *help = m_fixture->windows().helpWindow();
    QVERIFY(help);
    QCOMPARE(help->objectName(), QStringLiteral("Form3"));
    QCOMPARE(help->windowTitle(), QStringLiteral("vexto help"));
    // The expected sizes are in twips, 1440 to the inch: at 96 dots an inch, 3390 twips are 226
    // pixels.
    QCOMPARE(help->size(), twipsSize(3390, 3390));
    QCOMPARE(help->List1->geometry(), twipsRect(120, 120, 3135, 1530));
    // The text box starts 30 twips below the list, which ends at 120 + 1530 = 1650. Both boxes
    // have the same left edge and width.
    QCOMPARE(help->Text1->geometry(), twipsRect(120, 1680, 3135, 1575));
    QCOMPARE(help->List1->font().pointSizeF(), 8.25);
    QCOMPARE(help->Text1->toPlainText(), QStringLiteral("vexto v0.9.9 is for quake 2 and 3.  it \n"
                                                        "can ping, list, organize and \n"
                                                        "launch servers of \n"
                                                        "both\n"));
    QCOMPARE(help->Text1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // No topic is chosen at first; the text checked above is the start text, not the text of row
    // 0.
    QCOMPARE(help->List1->currentRow(), -1);
}

void TestHelpWindow::f1TwiceGivesOneWindowOfEveryTopic()
{
    main().activateWindow();
    // A shortcut only fires in the active window, so F1 must wait until the main window is active.
    QVERIFY(QTest::qWaitForWindowActive(&main()));
    QTest::keyClick(&main(), Qt::Key_F1);
    HelpWindow *help = m_fixture->windows().helpWindow();
    QVERIFY(help);
    main().ui.mnuhelpy0->trigger();
    // The same pointer shows that the second request, here through the menu, reused the open
    // window.
    QCOMPARE(m_fixture->windows().helpWindow(), help);
    QStringList titles;
    for (int i = 0; i < help->List1->count(); ++i)
        titles.append(help->List1->item(i)->text());
    // The order matters as much as the titles, because the other tests pick topics by row: 3 is
    // "interface", 5 "option meanings" and 8 "saving and opening a list".
    QCOMPARE(titles, (QStringList{"adding a server to a list", "advanced ping", "connecting to an ip",
                                  "interface", "minimizing to system tray", "option meanings",
                                  "pinging a server", "removing an item from a list",
                                  "saving and opening a list", "finding servers", "server info",
                                  "host names"}));
    // The list is taller than its box: the last topic is reached by scrolling.
    QVERIFY(help->List1->verticalScrollBar()->maximum() > 0);
    help->List1->scrollToItem(help->List1->item(help->List1->count() - 1));
    // visualItemRect() is in viewport coordinates, so this holds only if the last row is fully
    // visible after the scrolling, not cut off at the edge.
    QVERIFY(help->List1->viewport()->rect().contains(
        help->List1->visualItemRect(help->List1->item(help->List1->count() - 1))));
}

void TestHelpWindow::topicsShowTheirTexts_data()
{
    QTest::addColumn<int>("topic");
    QTest::addColumn<QString>("start"); // the text shown begins so
    QTest::addColumn<QString>("whole"); // and is this, where given
    // The number is the row in List1. A row of data fills either "start", for a text checked by
    // its opening words, or "whole", for one compared in full.
    QTest::newRow("interface") << 3 << QString()
        << "the interface is very complex...the list items are organized in this order: server name, ip address, "
           "port number, ping and which game as displayed above the list.  the buttons below the textboxes (where "
           "you insert text) are for what we like to call \"clicking\".  have fun.";
    QTest::newRow("saving names the command the menu has") << 8 << QString()
        << "to save a list, just go to \"list\" on the menu bar and then click \"save\". if no list is loaded yet, "
           "\"save\" asks where to put it.  to open a server list, go to \"list\" then click \"open\" and look for "
           "the file, then double click it or select it and click the open button.";
    QTest::newRow("finding servers") << 9 << "finding servers is for when your list is short." << QString();
    QTest::newRow("server info") << 10 << "server info asks a server who is playing." << QString();
    QTest::newRow("host names") << 11 << "you don't have to know a server's ip address." << QString();
}

void TestHelpWindow::topicsShowTheirTexts()
{
    QFETCH(int, topic);
    QFETCH(QString, start);
    QFETCH(QString, whole);
    m_fixture->windows().openHelp();
    HelpWindow *help = m_fixture->windows().helpWindow();
    // Setting the row from code is enough to show the topic; no click or key is needed.
    help->List1->setCurrentRow(topic);
    QVERIFY(help->Text1->toPlainText().startsWith(start));
    if (!whole.isEmpty())
        QCOMPARE(help->Text1->toPlainText(), whole);
}

void TestHelpWindow::aTopicStaysUntilAnotherIsChosen()
{
    m_fixture->windows().openHelp();
    HelpWindow *help = m_fixture->windows().helpWindow();
    help->List1->setCurrentRow(0);
    QVERIFY(help->Text1->toPlainText().contains("*excluding* the :27910 or :27920."));
    // Row -1 is what a list reports when it has no current item. It must not be used as an index
    // into the topics, nor clear the text.
    help->List1->setCurrentRow(-1); // no topic: the text stays
    QVERIFY(help->Text1->toPlainText().startsWith("adding a server to a list is easy.  in the first box"));
    help->close();
    m_fixture->windows().openHelp(); // a new window starts again with the start text
    // The window is asked for again, because the pointer taken before close() belongs to the
    // closed one.
    QVERIFY(m_fixture->windows().helpWindow()->Text1->toPlainText().startsWith("vexto v0.9.9"));
}

// The window takes the focus when it opens, and its topic list with it; on a
// desktop the window manager activates it too. Neither may choose a topic.
void TestHelpWindow::startTextStaysUntilATopicIsChosen()
{
    m_fixture->windows().openHelp();
    HelpWindow *help = m_fixture->windows().helpWindow();
    QVERIFY(QTest::qWaitForWindowActive(help));
    // The topic list gets the focus, so arrow keys work at once. That focus is also the risk: an
    // item view may make a row current when it is focused, and the start text would be lost.
    QTRY_COMPARE(QApplication::focusWidget(), help->List1);
    QTest::qWait(100); // what the window manager does after the activation
    QVERIFY(help->Text1->toPlainText().startsWith("vexto v0.9.9"));
    // The text alone wouldn't show a row that is highlighted without its topic being loaded, so
    // the selection is checked too.
    QVERIFY(help->List1->selectedItems().isEmpty());
    QTest::keyClick(help->List1, Qt::Key_Down);
    const int chosen = help->List1->currentRow();
    QVERIFY(chosen >= 0);
    // The row that Down reaches is read from the list instead of being assumed. The stored texts
    // can hold "\r\n" while toPlainText() gives "\n", so the expected text is converted first.
    QCOMPARE(help->Text1->toPlainText(), withLineFeeds(helpTopics().at(chosen).text));
}

void TestHelpWindow::optionMeaningsAreTwelveLines()
{
    m_fixture->windows().openHelp();
    HelpWindow *help = m_fixture->windows().helpWindow();
    help->List1->setCurrentRow(5);
    const QStringList lines = help->Text1->toPlainText().split(u'\n');
    // Twelve lines need eleven line breaks, the number counted in the stored text below. A break
    // at the very end would show up here as a thirteenth, empty line.
    QCOMPARE(lines.size(), 12);
    QCOMPARE(lines.first(), QStringLiteral("here are the option meanings:"));
    QCOMPARE(lines[2], QStringLiteral("config select - allows you to select another configuartion to load "
                                      "when you connect"));
    QCOMPARE(lines.last(), QStringLiteral("changing the colors is self-explanatory.  foreground is the words, "
                                          "background is the background"));
    QCOMPARE(helpTopics().at(5).text.count("\r\n"), 11);
}

void TestHelpWindow::textCanBeSelectedNotChanged()
{
    m_fixture->windows().openHelp();
    QPlainTextEdit *text = m_fixture->windows().helpWindow()->Text1;
    const QString before = text->toPlainText();
    text->setFocus();
    // Typing, deleting and pasting are three separate ways to change the text, and all have to be
    // without effect.
    QTest::keyClicks(text, "typed");
    QTest::keyClick(text, Qt::Key_Backspace);
    QTest::keyClick(text, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(text->toPlainText(), before);
    text->selectAll();
    // Shows that the box is read-only and not disabled: its text can still be selected, also from
    // the keyboard, so it can be copied.
    QVERIFY(text->textCursor().hasSelection());
    QVERIFY(text->textInteractionFlags().testFlag(Qt::TextSelectableByKeyboard));
}

void TestHelpWindow::topMostOnlyWhenOpenedSo()
{
    main().ui.mnualwaysontop->trigger();
    m_fixture->windows().openHelp();
    main().ui.mnualwaysontop->trigger();
    // The option was on when the window opened and is off by now, so the window keeps the state it
    // was opened with and doesn't follow later changes.
    QVERIFY(isStayOnTop(m_fixture->windows().helpWindow()));
    m_fixture->windows().helpWindow()->close();
    m_fixture->windows().openHelp();
    // The new window is opened with the option off and must not take over the state of the one
    // just closed.
    QVERIFY(!isStayOnTop(m_fixture->windows().helpWindow()));
}

QTEST_MAIN(TestHelpWindow)
#include "tst_helpwindow.moc"
