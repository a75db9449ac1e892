/*
 * Joins one file name to two directories, so the two settings paths differ only in where they lie;
 * a QCoreApplication must exist first.
 */
#include "app/settingspaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace {
const QString kFileName = QStringLiteral("vexto.ini");
}

SettingsPaths SettingsPaths::forThisProgram()
{
    const QDir programDir(QCoreApplication::applicationDirPath());
    const QDir configDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    return {programDir.filePath(kFileName), configDir.filePath(kFileName)};
}
