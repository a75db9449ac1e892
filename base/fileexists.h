#pragma once

#include <QString>

// Whether the path names an existing entry that is not a directory; read-only
// and hidden files count. False for a directory, a missing path, "" and
// anything that cannot be queried.
bool FileExists(const QString &path);
