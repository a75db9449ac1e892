#pragma once

#include <QRect>
#include <QSize>

// Window layouts are designed in twips: 1440 to the inch, 15 to a pixel at 96 dpi.
constexpr int twips(int value)
{
    return value >= 0 ? (value + 7) / 15 : -((-value + 7) / 15);
}

constexpr QRect twipsRect(int left, int top, int width, int height)
{
    return {twips(left), twips(top), twips(width), twips(height)};
}

constexpr QSize twipsSize(int width, int height)
{
    return {twips(width), twips(height)};
}
