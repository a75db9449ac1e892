/*
 * Asks stat, which follows symbolic links, so a link counts as what it leads to.
 */
#include "base/fileexists.h"

#include <QFile>

#include <sys/stat.h>

bool FileExists(const QString &path)
{
    if (path.isEmpty())
        return false;
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return false;
    return !S_ISDIR(status.st_mode);
}
