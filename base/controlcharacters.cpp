#include "base/controlcharacters.h"

#include <algorithm>

bool isControlCharacter(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7F;
}

bool hasControlCharacter(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), isControlCharacter);
}

QString withoutControlCharacters(QString text)
{
    // Removing detaches the text even when nothing goes: most texts have nothing to lose.
    if (hasControlCharacter(text))
        text.removeIf(isControlCharacter);
    return text;
}
