#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The settings files' format. A file holds sections ("[name]") with
// key=value lines; section and key names are matched without regard to case,
// values exactly as stored. Lines the program does not know are kept, and
// every line the program does not change is written back byte for byte. A
// file over 1 MiB, or a path that names no regular file (a FIFO, a device), is
// no settings file: it reads as missing, and no write replaces it.

constexpr qsizetype kLongestIniValue = 254;

// A settings file's lines, as their bytes.
using IniLines = QList<QByteArray>;

// How a value's bytes read. The old program's keys are in its 8-bit code page
// where they are no UTF-8 (a file brought over from Windows); vexto's own keys
// are UTF-8 alone. A value that reads otherwise, or holds a NUL, is not
// offered: it reads as "", and its line stays until a write changes it.
enum class IniText { Utf8OrCodePage, Utf8Only };

// A key of a settings file, with its section and how its value is read.
struct IniKey {
    QString section;
    QString key;
    IniText text = IniText::Utf8OrCodePage;
};

// The value of key in section, cut to its first kLongestIniValue characters;
// "" when the section or the key is missing.
QString readIniLines(const IniLines &lines, const QString &section, const QString &key,
                     IniText text = IniText::Utf8OrCodePage);
// The value as stored, for a caller that must know whether the read cut it.
QString readWholeIniLines(const IniLines &lines, const QString &section, const QString &key,
                          IniText text = IniText::Utf8OrCodePage);
// Whether key is in section, whatever its value.
bool hasIniKey(const IniLines &lines, const QString &section, const QString &key);
// Stores key=value in section, creating the section (at the end of the file)
// or the key (at the end of its section) as needed. Line breaks cannot be
// stored in a value and are dropped. Storing the value a key reads as
// changes nothing.
void writeIniLines(IniLines &lines, const QString &section, const QString &key, const QString &value,
                   IniText text = IniText::Utf8OrCodePage);
// Removes key's line from section; nothing when it is not there.
void removeIniKey(IniLines &lines, const QString &section, const QString &key);
// A settings file's lines; nothing when it is no settings file (see above). A missing file has none.
std::optional<IniLines> readSettingsLines(const QString &fileName);
// Writes them into place atomically; false when that failed, with the system's words for why in error.
bool writeSettingsLines(const QString &fileName, const IniLines &lines, QString *error = nullptr);
