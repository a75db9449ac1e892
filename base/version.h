#pragma once

#include <QLatin1String>

// The program's version as the window titles and the splash give it, and as
// the about box and the help give it. Constants of the compiler's, so that
// other constants may be built from them.
inline constexpr QLatin1String kVersion("0.99");
inline constexpr QLatin1String kAboutVersion("0.9.9");
