#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// A colour as the settings file stores it: 0x00BBGGRR for an RGB colour, or
// 0x80000000 plus a system colour's number, which is negative as signed text.
using OleColor = qint32;

constexpr OleColor systemColour(int index)
{
    return OleColor(quint32(0x80000000u) | quint32(index));
}

// The system colours that controls carry before anyone recolours them.
constexpr int kSystemColourWindow = 5;
constexpr int kSystemColourWindowText = 8;
constexpr OleColor kWindowText = systemColour(kSystemColourWindowText); // -2147483640
constexpr OleColor kWindowBackground = systemColour(kSystemColourWindow); // -2147483643

constexpr bool isSystemColour(OleColor colour)
{
    return (quint32(colour) & 0xFF000000u) == 0x80000000u;
}

constexpr int systemColourIndex(OleColor colour)
{
    return int(quint32(colour) & 0x00FFFFFFu);
}

constexpr OleColor rgbColour(int red, int green, int blue)
{
    return OleColor((quint32(blue & 0xFF) << 16) | (quint32(green & 0xFF) << 8) | quint32(red & 0xFF));
}

constexpr int redOf(OleColor colour) { return int(quint32(colour) & 0xFF); }
constexpr int greenOf(OleColor colour) { return int((quint32(colour) >> 8) & 0xFF); }
constexpr int blueOf(OleColor colour) { return int((quint32(colour) >> 16) & 0xFF); }

// The stored decimal text of a colour; nothing when the text is not a signed
// 32-bit whole number.
std::optional<OleColor> oleColorFromText(const QString &text);
QString oleColorToText(OleColor colour);
