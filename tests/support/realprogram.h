#pragma once

#include "app/qtdesktop.h"
#include "app/shell.h"
#include "net/networkprobe.h"
#include "support/testfiles.h"

#include <memory>

// The real program, started on temporary settings files, with Qt's desktop
// and the real network probe: for tests and benchmarks that run where no
// packet can leave (loopback, or a private network namespace).
struct RealProgram {
    TestSettings files;
    QtDesktop desktop;
    NetworkProbe probe{QStringLiteral(VEXTO_HTTP_PLUGIN)};
    std::unique_ptr<Shell> shell;
    Main *main = nullptr;

    // The game directories are folders that need not exist unless given.
    explicit RealProgram(const QString &quake2Dir = QStringLiteral("/q2"), const QString &q3testDir = QStringLiteral("/q3"));
};
