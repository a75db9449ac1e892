#!/usr/bin/env bash
# A player fills an empty book from a master server and joins what it found:
# Debian's openarena-server announces itself by its own heartbeat to the
# tests' master server, both on 127.0.0.1; in the real program under Xvfb,
# Ctrl+F opens "find servers", Enter asks the master, the server's row is
# added to the list and joined with Enter, through the Q3Test directory's
# `openarena`, which starts Debian's client. The list saved at the exit must
# hold the server, and the server's log the player. Everything runs in a
# network namespace of its own: no packet leaves this machine, and the game
# server asks no real master (sv_master2 to sv_master5 are empty).
# Exits 77 (skipped) where a game, Xvfb, xdotool or the network namespace is missing.
set -euo pipefail
build=$1
output=$2 # the test's output folder, for the screenshots

# shellcheck source=openarena.sh
. "$(dirname "$0")/openarena.sh"

"$build/tests/vexto-test-master" 127.0.0.1 27950 >"$root/master.log" 2>&1 &
others+=($!)
wait_until 10 grep -q '^listening' "$root/master.log" || fail "the master server did not start: $(cat "$root/master.log")"
"$games/openarena-server" +set dedicated 2 +set net_ip 127.0.0.1 +set net_port 27960 \
  +set sv_master1 127.0.0.1:27950 +set sv_master2 "" +set sv_master3 "" +set sv_master4 "" +set sv_master5 "" \
  +set sv_hostname "^1red ^7vexto find" +set bot_minplayers 2 +map oa_dm1 >"$root/server.log" 2>&1 &
others+=($!)
wait_until 60 grep -q '^registered 127.0.0.1:27960' "$root/master.log" \
  || fail "the game server did not register: $(tail -n 5 "$root/server.log")"

# An empty book that is saved at the exit, and the master chosen last.
printf '[settings]\r\nname=fragger\r\ntimes=4\r\nquaketime=41\r\nlast=%s\r\n[dir]\r\nq2=%s\r\nq3=%s\r\n[options]\r\nauto save list=yes\r\n[find servers]\r\nq3test master=127.0.0.1:27950\r\nquake2 master=master.quake2.test:27900\r\n' \
  "$root/servers.vxt" "$root" "$root/q3test" >"$program/vexto.ini"
start_vexto
xdotool key ctrl+f
wait_for_window '^find servers$' "ctrl+f opened no find servers window"
# The focus is on the master server. The game starts at the main window's,
# quake2: back to it, down to q3test, whose master chosen last comes up, and Enter finds.
xdotool key shift+Tab Down Tab Return
sleep 3
import -window root "$output/found.png" 2>/dev/null || true
# Tab to the servers (find, refresh, filter, hide empty, hide full, hide
# passworded, buddies, the column header, servers), select the row, add it,
# back, and join.
xdotool key Tab Tab Tab Tab Tab Tab Tab Tab Tab Down Tab space
sleep 0.5
import -window root "$output/added.png" 2>/dev/null || true
xdotool key shift+Tab Return
wait_until 10 test -s "$root/client.pid" || fail "no game client was started"
client=$(cat "$root/client.pid")
wait_until 60 grep -q 'print "fragger^7 entered the game' "$root/server.log" \
  || fail "the player did not enter the game: $(tail -n 5 "$root/server.log")"
end_client
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window" 2>/dev/null || true
exit_vexto
# The list holds the server found, as its row named it: name, address, ping, port, game.
list=$(tr -d '\r' <"$root/servers.vxt")
[ "$(sed -n 1p <<<"$list")" = "red vexto find" ] || fail "the list holds no server named as found: $list"
[ "$(sed -n 2p <<<"$list")" = "127.0.0.1" ] && [ "$(sed -n 4p <<<"$list")" = "27960" ] \
  && [ "$(sed -n 5p <<<"$list")" = "q3" ] || fail "the list holds another server: $list"
grep -q $'^quaketime=42\r$' "$program/vexto.ini" || fail "the join was not counted"
echo "passed"
