/*
 * Starts the program with the splash option on or off and checks which window the user meets. Each
 * test makes its own fixture and writes the settings before started(), since they decide whether a
 * splash comes. While the splash is up the main window stays hidden; the picture or the window
 * manager's close swaps the two, after which splashWindow() gives null.
 */
#include "base/twips.h"
#include "support/mainfixture.h"
#include "ui/splashwindow.h"
#include "widgets/stayontop.h"

#include <QCloseEvent>
#include <QLabel>
#include <QWindow>
#include <QTest>

class TestSplashWindow : public QObject
{
    Q_OBJECT
private slots:
    void opensTopMostWithItsVersionLine();
    void clickOnThePictureShowsTheMainWindow_data();
    void clickOnThePictureShowsTheMainWindow();
    void clickOnTheLabelDoesNothing();
    void windowManagersCloseShowsTheMainWindow();
    void noSplashWhenTheOptionIsOff();

private:
    // Settings text with CRLF line ends; its splash=yes is what the tests that need a splash rely
    // on.
    static constexpr const char *kWithSplash = "[settings]\r\nname=p\r\ntimes=1\r\n"
                                               "[dir]\r\nq2=/q2\r\nq3=/q3\r\n[options]\r\nsplash=yes\r\n";
};

void TestSplashWindow::opensTopMostWithItsVersionLine()
{
    MainFixture fixture;
    fixture.files.writeSettings(kWithSplash);
    Main &main = fixture.started();
    SplashWindow *splash = fixture.windows().splashWindow();
    QVERIFY(splash);
    QVERIFY(splash->isVisible());
    QVERIFY(!main.isVisible());
    QVERIFY(isStayOnTop(splash)); // whatever "always on top" says
    QVERIFY(splash->windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(splash->objectName(), QStringLiteral("Form2"));
    // Measures are in twips, 1/1440 inch. At 96 dots an inch 15 twips make a pixel, so 3795 by
    // 1950 comes to 253 by 130.
    QCOMPARE(splash->size(), twipsSize(3795, 1950));
    QCOMPARE(splash->Picture1->geometry(), twipsRect(120, 120, 3570, 1335));
    QVERIFY(!splash->Picture1->pixmap().isNull());
    QCOMPARE(splash->Label1->geometry(), twipsRect(120, 1560, 3495, 255));
    QCOMPARE(splash->Label1->text(), QStringLiteral("vexto version 0.99 - build date: august 1st, 1999"));
    QVERIFY(splash->Label1->font().bold());
    // Read as a fraction because pointSize() would give a whole number.
    QCOMPARE(splash->Label1->font().pointSizeF(), 6.75);
    QCOMPARE(splash->Label1->alignment(), Qt::AlignCenter);
}

void TestSplashWindow::clickOnThePictureShowsTheMainWindow_data()
{
    QTest::addColumn<bool>("byKeyboard");
    QTest::newRow("mouse") << false;
    QTest::newRow("keyboard") << true;
}

void TestSplashWindow::clickOnThePictureShowsTheMainWindow()
{
    QFETCH(bool, byKeyboard);
    MainFixture fixture;
    fixture.files.writeSettings(kWithSplash);
    Main &main = fixture.started();
    // Taken before the click and not used after it, as the splash is gone by then.
    QLabel *picture = fixture.windows().splashWindow()->Picture1;
    if (byKeyboard)
        QTest::keyClick(picture, Qt::Key_Return);
    else
        QTest::mouseClick(picture, Qt::LeftButton);
    QVERIFY(main.isVisible());
    QVERIFY(!fixture.windows().splashWindow());
}

void TestSplashWindow::clickOnTheLabelDoesNothing()
{
    MainFixture fixture;
    fixture.files.writeSettings(kWithSplash);
    Main &main = fixture.started();
    // A mouse event that a widget leaves unhandled goes on to its parent, so this also shows that
    // a click reaching the splash itself does not dismiss it.
    QTest::mouseClick(fixture.windows().splashWindow()->Label1, Qt::LeftButton);
    QVERIFY(fixture.windows().splashWindow());
    QVERIFY(!main.isVisible());
}

// The window manager's close (WM_DELETE_WINDOW, Alt+F4) reaches the window
// as a close event on its window handle.
void TestSplashWindow::windowManagersCloseShowsTheMainWindow()
{
    MainFixture fixture;
    fixture.files.writeSettings(kWithSplash);
    Main &main = fixture.started();
    QCloseEvent close;
    // sendEvent() delivers before it returns, so the event may live on the stack and the result
    // can be checked at once. The window handle exists because the splash is already shown.
    QCoreApplication::sendEvent(fixture.windows().splashWindow()->windowHandle(), &close);
    QVERIFY(!fixture.windows().splashWindow());
    QVERIFY(main.isVisible());
}

void TestSplashWindow::noSplashWhenTheOptionIsOff()
{
    MainFixture fixture;
    fixture.files.writeSettings(MainFixture::kSettled);
    Main &main = fixture.started();
    QVERIFY(!fixture.windows().splashWindow());
    QVERIFY(main.isVisible());
}

QTEST_MAIN(TestSplashWindow)
#include "tst_splashwindow.moc"
