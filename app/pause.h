#pragma once

// Waits at least the given number of seconds, handling every pending window
// event meanwhile, so that the window stays alive and other commands can run.
// Returns at once for 0 or less.
void Pause(double seconds);
