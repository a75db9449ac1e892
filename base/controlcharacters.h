#pragma once

#include <QString>

// Control characters (below 0x20, and 0x7F) have no place in a one-line
// text: a line break in a field would split a line of the list file.
bool isControlCharacter(QChar c);
bool hasControlCharacter(const QString &text);
QString withoutControlCharacters(QString text);
