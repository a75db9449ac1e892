#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The two settings-file operations. A file holds sections ("[name]") with
// key=value lines; section and key names are matched without regard to case,
// values exactly as stored. Lines the program does not know are kept. A file
// over 1 MiB, or a path that names no regular file (a FIFO, a device), is no
// settings file: it reads as missing, and no write replaces it.

constexpr qsizetype kLongestIniValue = 254;

// The value of key in section, cut to its first kLongestIniValue characters;
// "" when the file, the section or the key is missing.
QString ReadIniValue(const QString &fileName, const QString &section, const QString &key);
// The value as stored, for a caller that must know whether the read cut it.
QString ReadWholeIniValue(const QString &fileName, const QString &section, const QString &key);

// Stores key=value in section, creating the file, the section (at the end of
// the file) or the key (at the end of its section) as needed. The change is on
// disk when the call returns; a failed write is silent and leaves the old file
// whole. Line breaks cannot be stored in a value and are dropped.
void WriteIniValue(const QString &fileName, const QString &section, const QString &key,
                   const QString &value);

// The same on a file's lines, for callers that hold them in memory.
QString readIniLines(const QStringList &lines, const QString &section, const QString &key);
QString readWholeIniLines(const QStringList &lines, const QString &section, const QString &key);
void writeIniLines(QStringList &lines, const QString &section, const QString &key, const QString &value);
// A settings file's lines; nothing when it is no settings file (see above). A missing file has none.
std::optional<QStringList> readSettingsLines(const QString &fileName);
