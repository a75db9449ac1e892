/*
 * Gives a test its own directory tree under a temporary root and the helpers that write and read
 * files in it. TestSettings turns the root into the paths the program takes, and its other methods
 * go through paths(). The tree is deleted with the TestSettings object.
 */
#include "support/testfiles.h"

#include "run/settingsfile.h"

#include <QDir>
#include <QFile>

TestSettings::TestSettings()
{
    // Only these two directories are made; data/vexto, which holds the history path, does not
    // exist yet.
    QDir(m_root.path()).mkpath(QStringLiteral("program"));
    QDir(m_root.path()).mkpath(QStringLiteral("config"));
}

SettingsPaths TestSettings::paths() const
{
    return {m_root.filePath(QStringLiteral("program/vexto.ini")), m_root.filePath(QStringLiteral("config/vexto.ini")),
            m_root.filePath(QStringLiteral("data/vexto/history.sqlite")), QStringLiteral(VEXTO_HISTORY_PLUGIN)};
}

void TestSettings::writeSettings(const QByteArray &contents) const
{
    writeFile(paths().settingsFile, contents);
}

QByteArray TestSettings::settings() const
{
    return readFile(paths().settingsFile);
}

void TestSettings::writeConfigNames(const QByteArray &contents) const
{
    writeFile(paths().configNameFile, contents);
}

QByteArray TestSettings::configNames() const
{
    return readFile(paths().configNameFile);
}

void writeFile(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    // qFatal ends the whole test program, so callers need no check.
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    file.write(contents);
}

void writeProgram(const QString &path, const QByteArray &script)
{
    writeFile(path, script);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, the same as an empty file.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QString readSetting(const QString &path, const QString &section, const QString &key)
{
    return SettingsFile(path).read({section, key});
}

void writeSetting(const QString &path, const QString &section, const QString &key, const QString &value)
{
    SettingsFile file(path);
    file.write({section, key}, value);
    file.save();
}
