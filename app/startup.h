#pragma once

class Shell;

// Brings the main window from its design state to the state the user left:
// the game selector, the option marks, the application state, the start
// count, the greeting, the title, the game directories, the colours and the
// last list's path. The first failure ends it silently; what was done stays
// done. True when it ran to its end, where the last list is loaded next.
bool RunStartupSequence(Shell &shell);

// The "change player name" command.
void ChangePlayerName(Shell &shell);
