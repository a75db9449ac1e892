#!/usr/bin/env bash
# A player joins a real game server with a double click: Debian's
# openarena-server on 127.0.0.1, the Q3Test directory set to a folder of the
# test's own whose `openarena` starts Debian's client, and a double click on
# the server's entry in the real program under Xvfb. The server's log must
# show the player entering the game under the name vexto knows. Everything
# runs in a network namespace of its own, so that neither game sends a packet
# beyond this machine, and, where one can be made, a mount namespace for a
# socket folder of its own.
# Exits 77 (skipped) where a game, Xvfb, xdotool or the network namespace is missing.
set -euo pipefail
build=$1
output=$2 # the test's output folder, for the screenshot

# shellcheck source=openarena.sh
. "$(dirname "$0")/openarena.sh"

"$games/openarena-server" +set dedicated 1 +set net_ip 127.0.0.1 +set net_port 27960 +map oa_dm1 \
  >"$root/server.log" 2>&1 &
others+=($!)
wait_until 60 grep -q '^AAS initialized' "$root/server.log" || fail "the game server did not start: $(tail -n 5 "$root/server.log")"

printf 'arena\r\n127.0.0.1\r\n?\r\n27960\r\nq3\r\n' >"$root/servers.vxt"
printf '[settings]\r\nname=fragger\r\ntimes=4\r\nquaketime=41\r\nlast=%s\r\n[dir]\r\nq2=%s\r\nq3=%s\r\n[options]\r\nauto load list=yes\r\nauto save list=no\r\n' \
  "$root/servers.vxt" "$root" "$root/q3test" >"$program/vexto.ini"
start_vexto
# A double click on the server's row: the first row of the list, below the
# menu bar and the list's header.
xdotool mousemove --window "$window" 40 98 click --repeat 2 --delay 80 1
wait_until 10 test -s "$root/client.pid" || fail "no game client was started"
client=$(cat "$root/client.pid")
wait_until 60 grep -q 'entered the game' "$root/server.log" || true
import -window root "$output/in-the-game.png" 2>/dev/null || true
grep -q 'entered the game' "$root/server.log" || fail "the player did not enter the game: $(tail -n 5 "$root/server.log")"
grep -q 'print "fragger^7 entered the game' "$root/server.log" \
  || fail "the player did not enter under the name fragger: $(grep 'entered the game' "$root/server.log")"

# The client holds the keyboard; once it has ended, vexto is exited and the launch is counted.
end_client
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window" 2>/dev/null || true
exit_vexto
grep -q $'^quaketime=42\r$' "$program/vexto.ini" || fail "the launch was not counted"
echo "passed"
