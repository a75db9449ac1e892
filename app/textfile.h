#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Text files of the program (settings and list files): read as UTF-8, where a
// byte that is not part of valid UTF-8 stands for its Latin-1 character (files
// brought over from old Windows installations); written as UTF-8 with CRLF.

QString decodeText(const QByteArray &bytes);

// Splits at CRLF, CR or LF. A line break after the last line does not start
// another line, so "a\r\nb\r\n" is two lines.
QStringList splitLines(const QString &text);

// Writes every line followed by CRLF. The old file stays whole until the new
// one is complete and on disk; returns false when the file could not be written.
bool writeLinesAtomically(const QString &path, const QStringList &lines);
