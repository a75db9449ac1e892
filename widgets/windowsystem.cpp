/*
 * Picks platforms for Qt to try; the yes-or-no answers follow the one loaded.
 */
#include "widgets/windowsystem.h"

#include <QGuiApplication>

namespace {

bool onWayland()
{
    // The prefix also matches names such as wayland-egl.
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace

QByteArray preferredPlatform(const QByteArray &chosenPlatform, const QByteArray &x11Display)
{
    if (!chosenPlatform.isEmpty() || x11Display.isEmpty())
        return {};
    return QByteArrayLiteral("xcb;wayland");
}

bool windowSystemHasTopMostBand()
{
    return !onWayland();
}

bool minimizedWindowsComeBack()
{
    // Also true before QGuiApplication exists, as the name is then empty.
    return !onWayland();
}
