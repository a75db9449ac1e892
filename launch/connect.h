#pragma once

class Main;
struct ServerEntry;

// Starts the game of a server so that it joins it: for Quake 2 through the
// config file vexto.cfg in the game's baseq2 directory, for Q3Test on the
// command line. Counts the launch, then minimizes or closes the main window
// as the options say. The server need not be in the list.
void ConnectToEntry(Main &main, const ServerEntry &entry);

// Joins the list's selected server, or shows "no server selected!".
void ConnectToServer(Main &main);
