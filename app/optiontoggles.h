#pragma once

class Main;

// The on/off options of the main window's options menu: each click flips its
// check mark; "always on top", "list lines" and "only highlight server name"
// also act at once, and "close on connect" and "minimize on connect" exclude
// each other when switched on.
void ConnectOptionToggles(Main &main);
