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

QString gameProgramNameList(Game game)
{
    QStringList names = gameProfile(game).programNames;
    const QString last = names.takeLast();
    return names.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last;
}

QString findGameProgram(const QString &directory, Game game)
{
    for (const QString &name : gameProfile(game).programNames) {
        const QString path = directory + u'/' + name;
        if (isExecutableFile(path))
            return path;
    }
    return {};
}
