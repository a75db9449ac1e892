#include "base/addresstolong.h"
#include "base/twips.h"
#include "ping/pingerwindow.h"
#include "run/serverlistmodel.h"
#include "support/mainfixture.h"
#include "widgets/stayontop.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// Texts are in index order, Text1(0) to Text1(5), which is not the order on screen: Text1(5) sits
// above Text1(4). An untouched window gives six empty strings, equal to QStringList(6).
QStringList results(const PingerWindow *window)
{
    QStringList texts;
    for (const QLineEdit *box : window->Text1)
        texts.append(box->text());
    return texts;
}

qint32 address(const char *dotted)
{
    return *AddressToLong(QString::fromLatin1(dotted));
}

} // namespace

// Qt Test runs the private slots in the order declared. A slot whose name ends in _data supplies
// rows for the slot of the same name without the suffix, and init() runs again before each row.
class TestPingerWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void windowAsDesigned();
    void resultBoxesAsDesigned_data();
    void resultBoxesAsDesigned();
    void opensWithTheAddressField();
    void reopeningBringsItForward();
    void fillsTheResultBoxes_data();
    void fillsTheResultBoxes();
    void timeOutAfterAReplyKeepsTheData();
    void aSecondPingStartsAgain();
    void noEchoToWhatCanBeNoServer_data();
    void noEchoToWhatCanBeNoServer();
    void rejectedAddressIsSaid();
    void topMostOnlyWhenOpenedSo();
    void selectAllStaysInItsField();
    void namesAreLookedUpFirst();

private:
    // Replaced by init(), so scripted echoes, open windows and menu states do not carry over from
    // one test or row to the next. Pointers taken from it are good only within one test.
    std::unique_ptr<MainFixture> m_fixture;
};

void TestPingerWindow::init()
{
    // The new fixture is built before the assignment destroys the previous one, so for a moment
    // both exist.
    m_fixture = std::make_unique<MainFixture>();
    // Settings go in before started(), so that the start already finds them.
    m_fixture->files.writeSettings(MainFixture::kSettled);
    m_fixture->started();
}

// A name is looked up without waiting, then pinged; a second "ping!" starts
// again, and a name not found says so in the status box.
void TestPingerWindow::namesAreLookedUpFirst()
{
    ScriptedProbe &probe = m_fixture->probe;
    probe.names["arena.test"] = QStringLiteral("192.168.0.1");
    probe.names["other.test"] = QStringLiteral("192.168.0.2");
    probe.echoes["192.168.0.1"] = ScriptedProbe::Echo::reply(5, address("192.168.0.1"));
    probe.echoes["192.168.0.2"] = ScriptedProbe::Echo::reply(7, address("192.168.0.2"));
    // The delay keeps the first look-up out while the second click is made; the waits of 60 ms
    // further down are chosen to outlast it.
    probe.lookUpDelayMs = 40;
    m_fixture->windows().openPinger();
    PingerWindow *window = m_fixture->windows().pingerWindow();
    window->Text3->setText(QStringLiteral("arena.test"));
    window->Command2->click();
    // Checked without waiting: the click returns with the look-up still out and the status already
    // written.
    QCOMPARE(window->Text1[0]->text(), QStringLiteral("looking up arena.test..."));
    window->Text3->setText(QStringLiteral("other.test"));
    window->Command2->click();
    QTRY_COMPARE(window->Text1[2]->text(), QStringLiteral("7 ms"));
    QTest::qWait(60);
    QCOMPARE(probe.pinged, QStringList{"192.168.0.2"}); // the first answer came too late to count
    QCOMPARE(window->Text1[1]->text(), QString::number(address("192.168.0.2")));
    // This name is not in probe.names, so its look-up fails.
    window->Text3->setText(QStringLiteral("gone.test"));
    window->Command2->click();
    QTRY_COMPARE(window->Text1[0]->text(), QStringLiteral("host name not found"));
    // Closing the window drops a look-up that is out.
    window->Text3->setText(QStringLiteral("arena.test"));
    window->Command2->click();
    window->close();
    // Long enough for the 40 ms look-up to have answered, so a ping from it would show in
    // probe.pinged. From here on only the fixture is read, not the closed window.
    QTest::qWait(60);
    QCOMPARE(probe.pinged, QStringList{"192.168.0.2"});
    QVERIFY(m_fixture->desktop.shown.isEmpty());
}

// Ctrl+A in the pinger's fields selects their text; ping all is the main window's.
void TestPingerWindow::selectAllStaysInItsField()
{
    Main &main = *m_fixture->main;
    main.ui.mnupinger->trigger();
    PingerWindow *window = m_fixture->windows().pingerWindow();
    // Key events and focus need an active window, hence the wait before typing.
    QVERIFY(QTest::qWaitForWindowActive(window));
    QSignalSpy pingAll(main.ui.mnupingall, &QAction::triggered);
    for (QLineEdit *field : {window->Text3, window->Text4}) {
        field->setFocus();
        // Clears any selection left from opening or focusing, so that what is selected afterwards
        // comes from Ctrl+A.
        field->deselect();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(field->selectedText(), field->text());
    }
    QCOMPARE(pingAll.size(), 0);
    QVERIFY(m_fixture->desktop.shown.isEmpty());
}

// Positions are given in twips and converted by the same helpers throughout. The frame starts at
// 1200 and is 2655 high, so it ends at 3855 and leaves 120 below it in a window 3975 high.
void TestPingerWindow::windowAsDesigned()
{
    Main &main = *m_fixture->main;
    main.ui.mnupinger->trigger();
    PingerWindow *window = m_fixture->windows().pingerWindow();
    QVERIFY(window);
    QCOMPARE(window->objectName(), QStringLiteral("Form1"));
    QCOMPARE(window->windowTitle(), QStringLiteral("pinger"));
    QCOMPARE(window->size(), twipsSize(2910, 3975));
    QCOMPARE(window->windowType(), Qt::Tool);
    QCOMPARE(window->Text3->geometry(), twipsRect(120, 120, 2655, 285));
    QCOMPARE(window->Text4->geometry(), twipsRect(120, 480, 2655, 285));
    QCOMPARE(window->Text4->text(), QStringLiteral("hello?"));
    QCOMPARE(window->Command2->geometry(), twipsRect(120, 840, 2655, 255));
    QCOMPARE(window->Command2->text(), QStringLiteral("ping!"));
    QCOMPARE(window->Frame1->geometry(), twipsRect(120, 1200, 2655, 2655));
    QCOMPARE(window->Frame1->title(), QStringLiteral("information"));
    QCOMPARE(window->Text3->font().pointSizeF(), 8.25);
    QCOMPARE(results(window), QStringList(6));
    QVERIFY(main.isVisible()); // the pinger does not hide the main window
}

// Rows run from top to bottom, 360 twips apart. Index 5 comes before index 4 on purpose: "data
// pointer" is shown above "data returned".
void TestPingerWindow::resultBoxesAsDesigned_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("top");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("labelWidth");
    QTest::newRow("Text1(0)") << 0 << 360 << "returned" << 735;
    QTest::newRow("Text1(1)") << 1 << 720 << "dec address" << 975;
    QTest::newRow("Text1(2)") << 2 << 1080 << "time" << 855;
    QTest::newRow("Text1(3)") << 3 << 1440 << "packet size" << 975;
    QTest::newRow("Text1(5)") << 5 << 1800 << "data pointer" << 975;
    QTest::newRow("Text1(4)") << 4 << 2160 << "data returned" << 975;
}

void TestPingerWindow::resultBoxesAsDesigned()
{
    QFETCH(int, index);
    QFETCH(int, top);
    QFETCH(QString, label);
    QFETCH(int, labelWidth);
    m_fixture->windows().openPinger();
    const PingerWindow *window = m_fixture->windows().pingerWindow();
    QCOMPARE(window->Text1[index]->objectName(), QStringLiteral("Text1(%1)").arg(index));
    QCOMPARE(window->Text1[index]->parentWidget(), window->Frame1);
    // The geometry is relative to Frame1, the parent checked just above, not to the window.
    QCOMPARE(window->Text1[index]->geometry(), twipsRect(120, top, 1335, 285));
    QCOMPARE(window->labels[index]->text(), label);
    QCOMPARE(window->labels[index]->geometry(), twipsRect(1560, top, labelWidth, 255));
    QCOMPARE(window->labels[index]->buddy(), window->Text1[index]);
}

void TestPingerWindow::opensWithTheAddressField()
{
    Main &main = *m_fixture->main;
    // This Text1 is the main window's address field; the pinger's own Text1 is its array of result
    // boxes.
    main.ui.Text1->setText(QStringLiteral("10.0.0.5"));
    main.ui.mnupinger->trigger();
    QCOMPARE(m_fixture->windows().pingerWindow()->Text3->text(), QStringLiteral("10.0.0.5"));
}

void TestPingerWindow::reopeningBringsItForward()
{
    Main &main = *m_fixture->main;
    m_fixture->probe.echoes["192.168.0.1"] = ScriptedProbe::Echo::reply(12, address("192.168.0.1"));
    main.ui.Text1->setText(QStringLiteral("192.168.0.1"));
    main.ui.mnupinger->trigger();
    PingerWindow *window = m_fixture->windows().pingerWindow();
    window->Command2->click();
    QTRY_COMPARE(window->Text1[2]->text(), QStringLiteral("12 ms"));
    // Taken only once the reply is shown; an earlier copy would hold empty boxes and prove nothing
    // about keeping them.
    const QStringList before = results(window);
    // Opening copies the field as it stands, with no check that it is an address, and replaces
    // what the open pinger held.
    main.ui.Text1->setText(QStringLiteral("anything at all"));
    main.ui.mnupinger->trigger();
    QCOMPARE(m_fixture->windows().pingerWindow(), window);
    QCOMPARE(window->Text3->text(), QStringLiteral("anything at all"));
    QCOMPARE(results(window), before);

    window->close();
    main.ui.mnupinger->trigger();
    QVERIFY(m_fixture->windows().pingerWindow() != window); // afresh, with empty results
    QCOMPARE(results(m_fixture->windows().pingerWindow()), QStringList(6));
    QCOMPARE(m_fixture->windows().pingerWindow()->Text4->text(), QStringLiteral("hello?"));
}

// Each row pairs a scripted echo with the six texts it must give. Addresses and data pointers are
// shown as signed 32-bit decimals: 0x0012F5A8 gives 1242536, but 0x80000000 gives -2147483648.
void TestPingerWindow::fillsTheResultBoxes_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<ScriptedProbe::Echo>("echo");
    QTest::addColumn<QStringList>("shown"); // Text1(0) to Text1(5)
    using Echo = ScriptedProbe::Echo;
    Echo reply = Echo::reply(47, address("192.168.0.1"));
    reply.dataPointer = 0x0012F5A8;
    QTest::newRow("reply") << "192.168.0.1" << reply
                           << QStringList{"0   [ ip success ]", "16820416", "47 ms", "9 bytes",
                                          "Echo This", "1242536"};
    // 200 * 16777216 + 10 is 3355443210, past the signed range, so it is shown less 4294967296:
    // -939524086.
    Echo negative = Echo::reply(3, address("10.0.0.200"));
    negative.dataPointer = 0x80000000u;
    QTest::newRow("negative address and pointer")
        << "10.0.0.200" << negative
        << QStringList{"0   [ ip success ]", "-939524086", "3 ms", "9 bytes", "Echo This", "-2147483648"};
    // A default Echo stands for no answer; the test leaves such an address out of the script and
    // lets the probe time out.
    QTest::newRow("time-out") << "192.168.0.9" << Echo()
                              << QStringList{"11010   [ ip req timed out ]", "0", "0 ms", "0 bytes", "", "0"};
    QTest::newRow("router says unreachable")
        << "192.168.0.7" << Echo::error(11003, address("192.168.0.254"), 30)
        << QStringList{"11003   [ ip dest host unreachable ]", "-33511232", "30 ms", "0 bytes", "", "0"};
}

void TestPingerWindow::fillsTheResultBoxes()
{
    QFETCH(QString, address);
    QFETCH(ScriptedProbe::Echo, echo);
    QFETCH(QStringList, shown);
    // Only real answers are scripted. The time-out row must find no entry for its address.
    if (echo.status != 11010)
        m_fixture->probe.echoes[address] = echo;
    Main &main = *m_fixture->main;
    m_fixture->windows().openPinger();
    PingerWindow *window = m_fixture->windows().pingerWindow();
    window->Text3->setText(address);
    // The data returned stays "Echo This" in the reply rows whatever is typed here.
    window->Text4->setText(QStringLiteral("typed, never read"));
    QTest::mouseClick(window->Command2, Qt::LeftButton);
    QCOMPARE(results(window), QStringList(6)); // the reply comes through the event loop
    QTRY_COMPARE(results(window), shown);
    QCOMPARE(m_fixture->probe.pinged, QStringList{address});
    QCOMPARE(window->Text3->text(), address);
    // Pinging from this window must not add a server to the main window's list.
    QCOMPARE(main.servers()->rowCount(), 0);
}

// A time-out resets address, time, size and pointer but leaves the data box alone, so "0 bytes"
// can stand beside "Echo This". In a fresh window the same time-out shows an empty data box.
void TestPingerWindow::timeOutAfterAReplyKeepsTheData()
{
    m_fixture->probe.echoes["192.168.0.1"] = ScriptedProbe::Echo::reply(5, address("192.168.0.1"));
    m_fixture->windows().openPinger();
    PingerWindow *window = m_fixture->windows().pingerWindow();
    window->Text3->setText(QStringLiteral("192.168.0.1"));
    window->Command2->click();
    QTRY_COMPARE(window->Text1[2]->text(), QStringLiteral("5 ms"));
    // No echo is scripted for this address, so the ping times out.
    window->Text3->setText(QStringLiteral("192.168.0.2"));
    window->Command2->click();
    QTRY_COMPARE(results(window),
                 (QStringList{"11010   [ ip req timed out ]", "0", "0 ms", "0 bytes", "Echo This", "0"}));
}

// A second "ping!" while an echo is out starts again: the first echo's reply is not shown.
void TestPingerWindow::aSecondPingStartsAgain()
{
    ScriptedProbe &probe = m_fixture->probe;
    probe.echoes["192.168.0.1"] = ScriptedProbe::Echo::reply(5, address("192.168.0.1"));
    // The first reply is due well after the second, 80 ms against 20 ms, so it arrives when the
    // newer result is already on show and could overwrite it.
    probe.echoes["192.168.0.1"].delayMs = 80;
    probe.echoes["192.168.0.2"] = ScriptedProbe::Echo::reply(7, address("192.168.0.2"));
    probe.echoes["192.168.0.2"].delayMs = 20;
    m_fixture->windows().openPinger();
    PingerWindow *window = m_fixture->windows().pingerWindow();
    window->Text3->setText(QStringLiteral("192.168.0.1"));
    window->Command2->click();
    window->Text3->setText(QStringLiteral("192.168.0.2"));
    window->Command2->click();
    QTRY_COMPARE(window->Text1[2]->text(), QStringLiteral("7 ms"));
    // Waits until the slow first echo is over as well; without this the repeated check below would
    // run before the late reply had its chance.
    QTRY_COMPARE(probe.inFlight, 0);
    QCOMPARE(window->Text1[2]->text(), QStringLiteral("7 ms"));
    QCOMPARE(window->Text1[1]->text(), QString::number(address("192.168.0.2")));
}

// No echo goes to an address that no server can have, typed or looked up.
void TestPingerWindow::noEchoToWhatCanBeNoServer_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("said");
    QTest::newRow("the limited broadcast") << "255.255.255.255" << "not a server address: 255.255.255.255";
    QTest::newRow("multicast") << "224.0.0.1" << "not a server address: 224.0.0.1";
    QTest::newRow("reserved") << "240.1.2.3" << "not a server address: 240.1.2.3";
    QTest::newRow("this network") << "0.0.0.0" << "not a server address: 0.0.0.0";
    QTest::newRow("three parts are address 0") << "1.2.3" << "not a server address: 1.2.3 is 0.0.0.0";
    QTest::newRow("a name of the broadcast") << "all.test" << "not a server address: all.test is 255.255.255.255";
    QTest::newRow("a name of a group") << "group.test" << "not a server address: group.test is 224.0.0.1";
}

void TestPingerWindow::noEchoToWhatCanBeNoServer()
{
    QFETCH(QString, typed);
    QFETCH(QString, said);
    ScriptedProbe &probe = m_fixture->probe;
    probe.names["all.test"] = QStringLiteral("255.255.255.255");
    probe.names["group.test"] = QStringLiteral("224.0.0.1");
    m_fixture->windows().openPinger();
    PingerWindow *window = m_fixture->windows().pingerWindow();
    window->Text3->setText(typed);
    window->Command2->click();
    // Waits because the rows with names are refused only after their look-up has answered.
    QTRY_COMPARE(window->Text1[0]->text(), said);
    QVERIFY(probe.pinged.isEmpty());
}

void TestPingerWindow::rejectedAddressIsSaid()
{
    m_fixture->windows().openPinger();
    PingerWindow *window = m_fixture->windows().pingerWindow();
    // A marker text: a rejected address must change the status box only and leave earlier results
    // standing.
    window->Text1[2]->setText(QStringLiteral("earlier"));
    window->Text3->setText(QStringLiteral("1..3.4")); // neither a name nor an address
    window->Command2->click();
    // No waiting here, since the text is turned down within the click, before any look-up or echo.
    QCOMPARE(window->Text1[0]->text(), QStringLiteral("invalid ip address"));
    QCOMPARE(window->Text1[2]->text(), QStringLiteral("earlier"));
    QVERIFY(m_fixture->desktop.shown.isEmpty());
}

// The pinger takes the always-on-top setting when it is created. Switching the menu item on or off
// later changes nothing for a window already open, in either direction; it has to be closed and
// opened again.
void TestPingerWindow::topMostOnlyWhenOpenedSo()
{
    Main &main = *m_fixture->main;
    m_fixture->windows().openPinger();
    QVERIFY(!isStayOnTop(m_fixture->windows().pingerWindow()));
    main.ui.mnualwaysontop->trigger();
    m_fixture->windows().openPinger(); // already open: only brought forward
    QVERIFY(!isStayOnTop(m_fixture->windows().pingerWindow()));
    m_fixture->windows().pingerWindow()->close();
    m_fixture->windows().openPinger();
    QVERIFY(isStayOnTop(m_fixture->windows().pingerWindow()));
    main.ui.mnualwaysontop->trigger();
    QVERIFY(isStayOnTop(m_fixture->windows().pingerWindow()));
}

// Supplies main() with the application object that widgets need. The .moc include after it is
// required because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestPingerWindow)
#include "tst_pingerwindow.moc"
