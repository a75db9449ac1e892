#pragma once

#include "app/settingspaths.h"

#include <memory>

class Desktop;
class Main;

// The composition root: the one place that knows every part of the program.
// It makes the main window with its side windows, wires each menu item,
// button and list event to its command, and runs the start-up and the
// shut-down sequences on the window's start and close. Used by main() and by
// the tests that build a whole window; nothing else includes this header.
std::unique_ptr<Main> composeProgram(Desktop &desktop, SettingsPaths paths);
