#pragma once

#include <functional>

class Main;
class ServerProbe;

// The commands of the entry fields and the server list view.

// Appends a server built from the entry fields, pinging it first when "ping
// when added" is ticked.
void AddServer(Main &main, ServerProbe &probe);
// Removes the selected server.
void RemoveServer(Main &main);
// Copies the selected server into the entry fields.
void ShowEntryInFields(Main &main);
// Pops up the "list" menu at its fixed place over the list, "re-ping" as its default item.
void PopUpListMenu(Main &main);

// Wires the entry fields, the two buttons and the list view's mouse and keys;
// Enter and a double click in the list run connectToServer; "ping when added"
// asks the probe.
void ConnectEntryCommands(Main &main, ServerProbe &probe, const std::function<void()> &connectToServer);
