#pragma once

#include "run/settingspaths.h"

#include <memory>

class Desktop;
class ServerProbe;
class Shell;

// The composition root: the one place that knows every part of the program.
// It makes the main window and the run beneath it with the side windows,
// hands each command and window the few parts it works on, wires each menu
// item, button and list event to its command, and runs the start-up and the
// shut-down sequences on the window's start and close. Used by main() and by
// the tests that build a whole window; nothing else includes this header.
std::unique_ptr<Shell> composeProgram(Desktop &desktop, ServerProbe &probe, SettingsPaths paths);
