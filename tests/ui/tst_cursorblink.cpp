// The text cursor rests after a quiet while and blinks again at the next key
// or click, at the desktop's own rate.

#include "widgets/cursorblink.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;

class TestCursorBlink : public QObject
{
    Q_OBJECT
private slots:
    void restsAfterQuietAndBlinksAtTheNextInput();
};

void TestCursorBlink::restsAfterQuietAndBlinksAtTheNextInput()
{
    QApplication::setCursorFlashTime(800); // the desktop's rate
    QLineEdit field;
    field.show();
    field.setFocus();
    auto timeout = std::make_unique<CursorBlinkTimeout>(nullptr, 100ms);
    QCOMPARE(QApplication::cursorFlashTime(), 800);
    QTRY_COMPARE(QApplication::cursorFlashTime(), 0);
    QTest::keyClick(&field, Qt::Key_A);
    QCOMPARE(QApplication::cursorFlashTime(), 800);
    QCOMPARE(field.text(), QStringLiteral("a")); // the key still reaches the field
    QTRY_COMPARE(QApplication::cursorFlashTime(), 0);
    QTest::mouseClick(&field, Qt::LeftButton);
    QCOMPARE(QApplication::cursorFlashTime(), 800);
    QTRY_COMPARE(QApplication::cursorFlashTime(), 0);
    // Typing keeps it blinking: the rest counts from the last input.
    timeout.reset();
    QCOMPARE(QApplication::cursorFlashTime(), 800); // an ended timeout leaves the desktop's rate
    timeout = std::make_unique<CursorBlinkTimeout>(nullptr, 1000ms);
    QTest::keyClick(&field, Qt::Key_B);
    QTest::qWait(600);
    QTest::keyClick(&field, Qt::Key_C);
    QTest::qWait(600); // 1.2 s after the first key, 0.6 s after the last
    QCOMPARE(QApplication::cursorFlashTime(), 800);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::cursorFlashTime(), 0, 3000);
}

QTEST_MAIN(TestCursorBlink)
#include "tst_cursorblink.moc"
