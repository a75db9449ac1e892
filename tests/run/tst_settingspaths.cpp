#include "run/settingspaths.h"
#include "support/mainfixture.h"
#include "support/privatenetwork.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <sched.h>
#include <sys/mount.h>

namespace {

QString g_noMounts; // why no mount namespace could be made, "" when one was

// Makes a folder or file read-only for everyone, root included, as a read-only share is.
bool mountReadOnly(const QString &place)
{
    const QByteArray path = QFile::encodeName(place);
    return ::mount(path.constData(), path.constData(), nullptr, MS_BIND, nullptr) == 0
           && ::mount(nullptr, path.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
}

void unmount(const QString &place)
{
    ::umount2(QFile::encodeName(place).constData(), MNT_DETACH);
}

} // namespace

// Where the settings live: beside the program wherever that can be written,
// else in the user's own configuration folder.
class TestSettingsPaths : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void besideAWritableProgram();
    void readOnlyProgramFolderUsesTheUsersFile();
    void theUsersFileOnceItExists();
    void readOnlyFileInAWritableFolder();

private:
    QString program(const char *name = "vexto.ini") const { return m_root->filePath(QStringLiteral("program/") + name); }
    QString user() const { return m_root->filePath("config/vexto/vexto.ini"); }
    void makeProgramReadOnly();
    std::unique_ptr<QTemporaryDir> m_root;
};

void TestSettingsPaths::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir(m_root->path()).mkpath("program"));
}

void TestSettingsPaths::cleanup()
{
    if (g_noMounts.isEmpty()) {
        unmount(program());
        unmount(m_root->filePath("program"));
    }
    m_root.reset();
}

void TestSettingsPaths::makeProgramReadOnly()
{
    if (!g_noMounts.isEmpty())
        QSKIP(qPrintable("the settings of a program in a read-only folder are not checked: no mount namespace could "
                         "be made here (" + g_noMounts + ")"));
    QVERIFY(mountReadOnly(m_root->filePath("program")));
}

void TestSettingsPaths::besideAWritableProgram()
{
    QCOMPARE(SettingsPaths::settingsFileFor(m_root->filePath("program"), user()), program());
    writeFile(program(), "[settings]\r\nname=fragger\r\n");
    QCOMPARE(SettingsPaths::settingsFileFor(m_root->filePath("program"), user()), program());
    QVERIFY(!QFile::exists(user()));
}

// A system-wide install: the installation's values are read, and the run's
// are kept in the user's file, from start to exit, through the real window.
void TestSettingsPaths::readOnlyProgramFolderUsesTheUsersFile()
{
    const QByteArray installed = "[settings]\r\nname=fragger\r\ntimes=4\r\n[dir]\r\nq2=/games/quake2\r\nq3=/games/q3test\r\n";
    writeFile(program(), installed);
    makeProgramReadOnly();
    const QString chosen = SettingsPaths::settingsFileFor(m_root->filePath("program"), user());
    QCOMPARE(chosen, user());
    ScriptedDesktop desktop;
    ScriptedProbe probe;
    {
        const std::unique_ptr<Shell> main = composeProgram(desktop, probe, {chosen, m_root->filePath("config/vexto.ini"),
                                               m_root->filePath("data/history.sqlite"), VEXTO_HISTORY_PLUGIN});
        main->start();
        QVERIFY(desktop.shown.isEmpty()); // no greeting of a new user
        QCOMPARE(main->run.state.playerName, QStringLiteral("fragger"));
        main->window.close();
    }
    QCOMPARE(readFile(program()), installed);
    QVERIFY(readFile(user()).contains("times=5\r\n"));
    QVERIFY(readFile(user()).contains("name=fragger\r\n"));
}

void TestSettingsPaths::theUsersFileOnceItExists()
{
    writeFile(program(), "[settings]\r\nname=installed\r\n");
    QVERIFY(QDir().mkpath(QFileInfo(user()).absolutePath()));
    writeFile(user(), "[settings]\r\nname=mine\r\n");
    makeProgramReadOnly();
    QCOMPARE(SettingsPaths::settingsFileFor(m_root->filePath("program"), user()), user());
    QCOMPARE(readFile(user()), QByteArray("[settings]\r\nname=mine\r\n"));
}

void TestSettingsPaths::readOnlyFileInAWritableFolder()
{
    if (!g_noMounts.isEmpty())
        QSKIP(qPrintable("a read-only settings file in a writable folder is not checked: no mount namespace could be "
                         "made here (" + g_noMounts + ")"));
    writeFile(program(), "[settings]\r\nname=installed\r\n");
    // The file alone is read-only: a bind of it over itself.
    QVERIFY(mountReadOnly(program()));
    QCOMPARE(SettingsPaths::settingsFileFor(m_root->filePath("program"), user()), user());
    QCOMPARE(readFile(user()), QByteArray("[settings]\r\nname=installed\r\n"));
}

int main(int argc, char *argv[])
{
    // Mounts of the test's own, seen by nobody else and gone when it ends.
    g_noMounts = enterNamespaces(CLONE_NEWNS);
    if (g_noMounts.isEmpty() && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        g_noMounts = QStringLiteral("making the mounts private failed");
    QApplication application(argc, argv);
    TestSettingsPaths test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_settingspaths.moc"
