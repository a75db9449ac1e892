#!/usr/bin/env bash
# Takes the README's picture of server info's history graph: the installed
# program under an Xvfb of its own, with a day of a
# server's points written into its history file beforehand. The server is
# 127.0.0.1:27960, where nothing answers: no packet leaves the machine.
# Usage: docs/shoot-history.sh [BUILD-DIRECTORY]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
output=$PWD/docs
# shellcheck source=../tests/e2e/common.sh
. tests/e2e/common.sh

data="$root/data" # start_vexto gives the program this XDG_DATA_HOME
mkdir -p "$data/vexto"
# A day every five minutes: the ping about 20 ms, higher in the evening; up to
# eight players in the evening, none at night; silent for half an hour.
python3 - "$data/vexto/history.sqlite" <<'PYTHON'
import math, random, sqlite3, sys, time
random.seed(4)
c = sqlite3.connect(sys.argv[1], isolation_level=None)
c.execute("CREATE TABLE servers (id INTEGER PRIMARY KEY, address TEXT NOT NULL, port TEXT NOT NULL,"
          " game TEXT NOT NULL, UNIQUE (address, port, game))")
c.execute("CREATE TABLE points (server INTEGER NOT NULL, time INTEGER NOT NULL, ping INTEGER,"
          " humans INTEGER, bots INTEGER, map TEXT, PRIMARY KEY (server, time)) WITHOUT ROWID")
c.execute("INSERT INTO servers VALUES (1, '127.0.0.1', '27960', 'q3')")
now = int(time.time())
for step in range(1, 288):
    at = now - 86400 + step * 300
    hour = time.localtime(at).tm_hour + time.localtime(at).tm_min / 60
    evening = max(0.0, math.cos((hour - 21) / 24 * 2 * math.pi))
    if 150 <= step < 156:
        c.execute("INSERT INTO points VALUES (1, ?, NULL, NULL, NULL, NULL)", (at,))
        continue
    ping = int(18 + 12 * evening + random.gauss(0, 1.5))
    humans = int(round(8 * evening ** 2))
    c.execute("INSERT INTO points VALUES (1, ?, ?, ?, 1, 'oa_dm4')", (at, ping, humans))
PYTHON

printf '[settings]\r\nname=fragger\r\ntimes=4\r\n[dir]\r\nq2=%s\r\nq3=%s\r\n[options]\r\nauto save list=no\r\n' \
  "$root" "$root" >"$program/vexto.ini"
start_vexto
xdotool key Down                     # the game: q3test
xdotool key Tab && xdotool type --delay 20 'arena'
xdotool key Tab && xdotool type --delay 20 '127.0.0.1'
xdotool key Tab && xdotool type --delay 20 '27960'
xdotool key Return                   # adds the server
xdotool key Tab Tab Tab space        # to the list, selecting it
xdotool key ctrl+i                   # server info
wait_for_window '^server info' "server info did not open"
sleep 2.5                            # its question's time-out, and the graph read
import -window "$found" "$output/history-light.png"
echo "wrote $output/history-light.png"
