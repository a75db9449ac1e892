/*
 * Checks the four colour commands of the main window, two for the server list and two for the
 * entry controls, from the menu action through the colour dialog to the widgets and the settings
 * file. The fixture's scripted desktop answers the dialogs from colourAnswers and records them in
 * colourDialogs. Answers have to be queued before a command is triggered; with none left, the
 * dialog counts as cancelled.
 */
#include "base/inifile.h"
#include "support/mainfixture.h"
#include "widgets/controlcolours.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

class TestColours : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void listColours_data();
    void listColours();
    void entryColours_data();
    void entryColours();
    void cancelledDialogChangesNothing();
    void theDialogKeepsItsColour();
    void coloursSurviveARestart();

private:
    Main &main() { return *m_fixture->main; }
    std::unique_ptr<MainFixture> m_fixture;
};

void TestColours::init()
{
    m_fixture = std::make_unique<MainFixture>();
    m_fixture->files.writeSettings(MainFixture::kSettled);
    m_fixture->started();
}

void TestColours::listColours_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("foreground");
    QTest::newRow("list foreground") << "mnuforegroundcolor" << true;
    QTest::newRow("list background") << "mnubackgroundcolor" << false;
}

void TestColours::listColours()
{
    QFETCH(QString, command);
    QFETCH(bool, foreground);
    // The expected 255 is this red as one number with red in the lowest byte: 255 + 0 * 256 + 0 *
    // 65536.
    m_fixture->desktop.colourAnswers = {QColor(255, 0, 0)};
    const BarRecorder bar(main());
    main().findChild<QAction *>(command)->trigger();
    QCOMPARE(foreground ? foreColour(main().ui.ListView1) : backColour(main().ui.ListView1), 255);
    const QPalette::ColorRole role = foreground ? QPalette::Text : QPalette::Base;
    // The viewport is what paints the rows, so its palette is checked as well as the number that
    // foreColour() or backColour() reports.
    QCOMPARE(main().ui.ListView1->viewport()->palette().color(role), QColor(255, 0, 0));
    for (QWidget *control : main().entryControls()) {
        QCOMPARE(foreColour(control), kWindowText);
        QCOMPARE(backColour(control), kWindowBackground);
    }
    // The list is coloured without moving the progress bar, unlike the entry controls in
    // entryColours().
    QCOMPARE(bar.values(), QList<int>());
}

void TestColours::entryColours_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("foreground");
    QTest::newRow("textbox foreground") << "mnuforeground2" << true;
    QTest::newRow("textbox background") << "mnuback2" << false;
}

void TestColours::entryColours()
{
    QFETCH(QString, command);
    QFETCH(bool, foreground);
    m_fixture->desktop.colourAnswers = {QColor(0, 0, 255)};
    const BarRecorder bar(main());
    main().findChild<QAction *>(command)->trigger();
    const QList<QWidget *> controls{main().ui.Text1, main().ui.Text2, main().ui.Text3, main().ui.Combo1};
    // Blue is the highest byte of the number: 255 * 65536 = 16711680.
    for (QWidget *control : controls)
        QCOMPARE(foreground ? foreColour(control) : backColour(control), 16711680);
    // Four controls give steps of 25, and the bar ends at 0. The recorder is made before the
    // trigger so that it sees the first step.
    QCOMPARE(bar.values(), (QList<int>{25, 50, 75, 100, 0}));
    QCOMPARE(foreColour(main().ui.ListView1), kWindowText);
    QCOMPARE(backColour(main().ui.ListView1), kWindowBackground);
}

void TestColours::cancelledDialogChangesNothing()
{
    // Starts from a colour other than the default, so that a cancelled dialog which reset the list
    // would be noticed.
    setForeColour(main().ui.ListView1, 255);
    main().ui.mnuforegroundcolor->trigger();
    main().ui.mnuback2->trigger();
    QCOMPARE(foreColour(main().ui.ListView1), 255);
    QCOMPARE(backColour(main().ui.Text1), kWindowBackground);
    QCOMPARE(main().ui.ProgressBar1->value(), 0);
    // Shows that both commands did ask, so the unchanged colours come from the cancelling and not
    // from commands that did nothing.
    QCOMPARE(m_fixture->desktop.colourDialogs.size(), 2);
}

void TestColours::theDialogKeepsItsColour()
{
    m_fixture->desktop.colourAnswers = {QColor(10, 20, 30)};
    main().ui.mnubackgroundcolor->trigger();
    main().ui.mnuforeground2->trigger(); // cancelled
    main().ui.mnuback2->trigger();
    // Each entry is the colour a dialog opened with. The first opens black and is answered with
    // (10, 20, 30); the second opens with that and is cancelled, and the third still opens with
    // it, so cancelling doesn't clear the remembered colour.
    QCOMPARE(m_fixture->desktop.colourDialogs,
             (QList<QColor>{QColor(0, 0, 0), QColor(10, 20, 30), QColor(10, 20, 30)}));
}

void TestColours::coloursSurviveARestart()
{
    // The answers are used up in order, so the three triggers below must keep this order: red to
    // the list's foreground, blue to the entry background, green to the entry foreground (255 *
    // 256 = 65280).
    m_fixture->desktop.colourAnswers = {QColor(255, 0, 0), QColor(0, 0, 255), QColor(0, 255, 0)};
    main().ui.mnuforegroundcolor->trigger();
    main().ui.mnuback2->trigger();
    main().ui.mnuforeground2->trigger();
    main().close();
    const QString file = m_fixture->files.paths().settingsFile;
    QCOMPARE(readSetting(file, "settings", "forelist"), QStringLiteral("255"));
    QCOMPARE(readSetting(file, "settings", "backtext"), QStringLiteral("16711680"));
    QCOMPARE(readSetting(file, "settings", "foretext"), QStringLiteral("65280"));
    // No command touched the list's background, so its default is what gets written; the second
    // program below reads it back as kWindowBackground.
    QCOMPARE(readSetting(file, "settings", "backlist"), QStringLiteral("-2147483643"));

    // Declared before the program that is handed them, so the desktop and the probe are destroyed
    // after it.
    ScriptedDesktop desktop;

    ScriptedProbe probe;
    // A second program over the same paths shares nothing with the first but its files, so the
    // colours it shows after start() must have come from the settings.
    const std::unique_ptr<Shell> program = composeProgram(desktop, probe, m_fixture->files.paths());
    Main &again = program->window;
    program->start();
    QCOMPARE(foreColour(again.ui.ListView1), 255);
    QCOMPARE(backColour(again.ui.Combo1), 16711680);
    QCOMPARE(foreColour(again.ui.Text3), 65280);
    QCOMPARE(backColour(again.ui.ListView1), kWindowBackground);
    QCOMPARE(again.ui.Text2->palette().color(QPalette::Base), QColor(0, 0, 255));
}

QTEST_MAIN(TestColours)
#include "tst_colours.moc"
