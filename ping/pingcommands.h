#pragma once

class Main;

// "re-ping": pings the selected server and writes its ping column.
void RePing(Main &main);
// "ping all": pings every server from the first to the last, letting the
// window work between two servers.
void PingAll(Main &main);

void ConnectPingCommands(Main &main);
