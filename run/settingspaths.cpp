/*
 * Chooses the paths of the settings, config names, history and history library, from the program's
 * folder and the user's standard directories. Choosing the settings file may also create it, as a
 * copy of the installed one.
 */
#include "run/settingspaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

namespace {

const QString kFileName = QStringLiteral("vexto.ini");

// access() knows what the mode bits do not: a read-only mount, root's rights.
bool canWrite(const QString &path)
{
    return ::access(QFile::encodeName(path).constData(), W_OK) == 0;
}

} // namespace

QString SettingsPaths::settingsFileFor(const QString &programDir, const QString &userFile)
{
    const QString besideProgram = QDir(programDir).filePath(kFileName);
    if (canWrite(programDir) && (!QFileInfo::exists(besideProgram) || canWrite(besideProgram)))
        return besideProgram;
    // With neither file there is nothing to copy, and the user's path is returned before its file
    // exists.
    if (QFileInfo::exists(userFile) || !QFileInfo::exists(besideProgram))
        return userFile;
    // QFile::copy() never overwrites and carries the source's permissions over, so a copy of a
    // read-only file needs the owner's write right set afterwards.
    const bool seeded = QDir().mkpath(QFileInfo(userFile).absolutePath()) && QFile::copy(besideProgram, userFile)
                        && QFile::setPermissions(userFile, QFile::ReadOwner | QFile::WriteOwner);
    // Where even that fails, the installation's values are still read.
    return seeded ? userFile : besideProgram;
}

SettingsPaths SettingsPaths::forThisProgram()
{
    const QDir configDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    const QString programDir = QCoreApplication::applicationDirPath();
    return {settingsFileFor(programDir, configDir.filePath(QStringLiteral("vexto/") + kFileName)),
            configDir.filePath(kFileName),
            QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                + QStringLiteral("/vexto/history.sqlite"),
            programDir + QStringLiteral("/vexto-history.so")};
}
