#pragma once

class Main;
class ServerProbe;

// "re-ping": pings the selected server and writes its ping column when the
// answer comes; the window works on meanwhile.
void RePing(Main &main, ServerProbe &probe);
// "ping all": pings every server from the first to the last, many at once,
// and writes their ping column in list order (PingAllRun).
void PingAll(Main &main, ServerProbe &probe);

void ConnectPingCommands(Main &main, ServerProbe &probe);
