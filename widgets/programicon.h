#pragma once

#include <QIcon>

// The program's icon, in every size the window, the tray and the launcher use.
QIcon programIcon();
