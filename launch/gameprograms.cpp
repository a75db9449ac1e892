#include "launch/gameprograms.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A directory or a data file of the same name is passed over.
bool isExecutableFile(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status {};
    return ::stat(name.constData(), &status) == 0 && S_ISREG(status.st_mode) && ::access(name.constData(), X_OK) == 0;
}

} // namespace

QStringList gameProgramNames(GameDirectory game)
{
    if (game == GameDirectory::Quake2)
        return {QStringLiteral("quake2"), QStringLiteral("yquake2"), QStringLiteral("q2pro"), QStringLiteral("quake2.exe")};
    return {QStringLiteral("quake3"),    QStringLiteral("ioquake3"),         QStringLiteral("ioquake3.x86_64"),
            QStringLiteral("openarena"), QStringLiteral("openarena.x86_64"), QStringLiteral("quake3.exe")};
}

QString gameProgramNameList(GameDirectory game)
{
    QStringList names = gameProgramNames(game);
    const QString last = names.takeLast();
    return names.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last;
}

QString findGameProgram(const QString &directory, GameDirectory game)
{
    for (const QString &name : gameProgramNames(game)) {
        const QString path = directory + u'/' + name;
        if (isExecutableFile(path))
            return path;
    }
    return {};
}
