#pragma once

class Main;

// Starts the game of the selected server so that it joins the server: for
// Quake 2 through the config file vexto.cfg in the game's baseq2 directory,
// for Q3Test on the command line. Counts the launch, then minimizes or closes
// the main window as the options say.
void ConnectToServer(Main &main);
