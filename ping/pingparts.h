#pragma once

#include "widgets/progress.h"

class QTableView;
class ServerListModel;
class ServerProbe;
class WindowBoxes;
struct RunState;

// What "re-ping" and "ping all" work on: the list and its view, the probe,
// the window's boxes and progress bar, and the run, whose end stops them.
struct PingParts {
    ServerListModel &servers;
    QTableView *list;
    ServerProbe &probe;
    WindowBoxes &boxes;
    Progress progress;
    const RunState &run;
    bool quiet = false; // no progress bar (give it none) and no box: a refresh of its own
};
