#pragma once

class Main;

// The commands of the "list" menu that work on the list as a whole, and the
// list's part of the start-up and the shut-down.

void NewList(Main &main);
void OpenList(Main &main);
void SaveListCommand(Main &main);
void CopyIp(Main &main);
void ClearList(Main &main);

// With "auto-load last list" ticked, reads the last list file into the list.
void AutoLoadLastList(Main &main);
// With "auto-save on exit" ticked, writes the list back to its file.
void SaveListAtExit(Main &main);

void ConnectListCommands(Main &main);
