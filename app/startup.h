#pragma once

class Main;

// Brings the main window from its design state to the state the user left:
// the game selector, the option marks, the application state, the start
// count, the greeting, the title, the game directories and the colours. The
// first failure ends it silently; what was done stays done.
void RunStartupSequence(Main &main);

// The "change player name" command.
void ChangePlayerName(Main &main);
