#pragma once

#include "app/program.h"
#include "app/shell.h"
#include "launch/configchooser.h"
#include "launch/directorywindow.h"
#include "support/scripteddesktop.h"
#include "support/scriptedprobe.h"
#include "support/testfiles.h"

#include <QProgressBar>
#include <QSignalSpy>

#include <memory>

// A main window on temporary settings files, a scripted desktop and a scripted probe.
struct MainFixture {
    TestSettings files;
    ScriptedDesktop desktop;
    ScriptedProbe probe;
    std::unique_ptr<Shell> shell = composeProgram(desktop, probe, files.paths());
    Main *main = &shell->window;

    // Settings that let the start-up run through without a question.
    static constexpr const char *kSettled = "[settings]\r\nname=player\r\ntimes=1\r\n"
                                            "[dir]\r\nq2=/games/quake2\r\nq3=/games/q3test\r\n";

    Main &started()
    {
        shell->start();
        return *main;
    }

    SideWindows &windows() { return *shell->windows; }
    RunState &run() { return shell->run; }
};

// The values the progress bar takes, in order.
class BarRecorder
{
public:
    explicit BarRecorder(Main &main) : m_spy(main.ui.ProgressBar1, &QProgressBar::valueChanged) {}

    QList<int> values() const
    {
        QList<int> values;
        for (const QList<QVariant> &change : m_spy)
            values.append(change.at(0).toInt());
        return values;
    }

private:
    QSignalSpy m_spy;
};
