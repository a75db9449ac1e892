#pragma once

#include <QString>

// Texts from outside (a game server's reply, a list file, a settings file)
// are never markup. A tool tip guesses rich text from what it is given, so an
// outside text reaches it as rich text on purpose, with every character
// escaped: "<b>x</b>" and "a & b" read exactly so.
QString plainToolTip(const QString &text);
