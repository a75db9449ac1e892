#include "launch/configchooser.h"
#include "launch/directorywindow.h"
#include "ping/pingerwindow.h"
#include "support/mainfixture.h"
#include "ui/helpwindow.h"
#include "ui/splashwindow.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

// What a screen reader is told: every window's role and every control's name,
// asked through the accessibility interfaces, not the widgets' own properties.
class TestAccessibility : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void windowsHaveAWindowsRole_data();
    void windowsHaveAWindowsRole();
    void gameSelectorIsNamed();
    void sideWindowsTakeTheFocus_data();
    void sideWindowsTakeTheFocus();

private:
    QWidget *open(const QString &window);
    Main &main() { return *m_fixture->main; }
    std::unique_ptr<MainFixture> m_fixture;
};

void TestAccessibility::init()
{
    m_fixture = std::make_unique<MainFixture>();
    m_fixture->files.writeSettings(MainFixture::kSettled);
    m_fixture->started();
}

QWidget *TestAccessibility::open(const QString &window)
{
    if (window == "Main")
        return &main();
    if (window == "Form1") {
        main().openPinger();
        return main().pingerWindow();
    }
    if (window == "Form2") {
        main().openSplash();
        return main().splashWindow();
    }
    if (window == "Form3") {
        main().openHelp();
        return main().helpWindow();
    }
    if (window == "Form4")
        return main().openConfigChooser(GameConfig::Quake2);
    return main().openDirectoryWindow(GameDirectory::Quake2);
}

void TestAccessibility::windowsHaveAWindowsRole_data()
{
    QTest::addColumn<QString>("window");
    for (const char *window : {"Main", "Form1", "Form2", "Form3", "Form4", "Form7"})
        QTest::newRow(window) << window;
}

void TestAccessibility::windowsHaveAWindowsRole()
{
    QFETCH(QString, window);
    QWidget *shown = open(window);
    QVERIFY(shown);
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(shown);
    QVERIFY(face);
    const QList<QAccessible::Role> windowRoles{QAccessible::Window, QAccessible::Dialog};
    QVERIFY2(windowRoles.contains(face->role()), qPrintable(QStringLiteral("role %1").arg(int(face->role()))));
    QVERIFY(!face->text(QAccessible::Name).isEmpty());
    // Every control the keyboard reaches has a name.
    for (QWidget *control : shown->findChildren<QWidget *>()) {
        const bool input = qobject_cast<QLineEdit *>(control) || qobject_cast<QComboBox *>(control)
                           || qobject_cast<QAbstractItemView *>(control)
                           || qobject_cast<QAbstractButton *>(control);
        if (!input || control->focusPolicy() == Qt::NoFocus || control->window() != shown)
            continue;
        QAccessibleInterface *controlFace = QAccessible::queryAccessibleInterface(control);
        QVERIFY2(!controlFace->text(QAccessible::Name).isEmpty(), qPrintable(control->objectName()));
    }
}

void TestAccessibility::gameSelectorIsNamed()
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(main().ui.Combo1);
    QCOMPARE(face->text(QAccessible::Name), QStringLiteral("game"));
}

void TestAccessibility::sideWindowsTakeTheFocus_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("advanced ping") << "Form1";
    QTest::newRow("help") << "Form3";
}

void TestAccessibility::sideWindowsTakeTheFocus()
{
    QFETCH(QString, window);
    QWidget *shown = open(window);
    QVERIFY(QTest::qWaitForWindowActive(shown));
    QTRY_VERIFY(QApplication::focusWidget() && QApplication::focusWidget()->window() == shown);
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
