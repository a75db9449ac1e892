#pragma once

#include "app/mainwindow.h"
#include "run/commondialog.h"
#include "run/runstate.h"
#include "run/serverlistmodel.h"
#include "run/sidewindows.h"
#include "widgets/progress.h"
#include "widgets/windowboxes.h"

#include <QObject>

#include <memory>

class Desktop;
class Buddies;
class BuddySightings;
class History;
class SlotWaits;

// The main window and what the run holds beneath it, as the composition root
// (app/program.h) makes them: the run's state and settings, the server list,
// the window's file and colour dialog, its boxes, and its side windows. The
// start-up, the shut-down and the session's end work on it.
class Shell : public QObject
{
    Q_OBJECT
public:
    Shell(Desktop &desktop, const SettingsPaths &paths);
    ~Shell() override;

    // Runs the start-up sequence, then shows the window unless the splash or a
    // directory window keeps it hidden until it closes.
    void start();

    Progress progress() const { return Progress(window.ui.ProgressBar1); }

    Desktop &desktop;
    RunState run;
    ServerListModel servers;
    Main window{&servers};
    CommonDialog dialog{desktop, &window};
    WindowBoxes boxes{desktop, &window, window.ui.mnualwaysontop, run};
    // Supplied by the composition root.
    std::unique_ptr<SideWindows> windows;
    std::unique_ptr<SlotWaits> waits;
    std::unique_ptr<Buddies> buddies;
    std::unique_ptr<BuddySightings> sightings; // where they play
    // Last, so that it goes first: the probe's hearing ends with it (app/program.cpp).
    std::unique_ptr<History> history;

signals:
    // The start-up sequence runs on this, before the window is first shown.
    void startingUp();
};
