#!/usr/bin/env bash
# The installed vexto as a user meets it, on an X server of its own (Xvfb),
# driven by xdotool: type a server into the entry fields, add it with Enter,
# connect with Enter in the list, close the window; then check the game's
# arguments, the config file and the settings file written at exit. A second
# run auto-loads a list and its exit's auto-save writes it back unchanged.
# The first run, under strace where it is there, must open the settings file
# once to read it and write it into place once.
# Then a server is added and the program is ended by SIGTERM, SIGHUP and
# SIGINT in turn: each runs the shut-down, which counts the start and saves
# the list. Started by nohup, it keeps ignoring SIGHUP.
# Exits 77 (skipped) where Xvfb or xdotool is missing.
set -euo pipefail
build=$1
output=$2 # the test's output folder, for the screenshot

for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

# shellcheck source=common.sh
. "$(dirname "$0")/common.sh"
mkdir -p "$root/game/baseq2" "$root/q3test" "$output"
cat >"$root/game/quake2" <<SCRIPT
#!/bin/sh
printf '%s\n' "\$@" > "$root/arguments"
SCRIPT
chmod +x "$root/game/quake2"

# Auto-save off: a list without a file would otherwise ask for one at exit.
printf '[settings]\r\nname=fragger\r\ntimes=4\r\nquaketime=41\r\n[dir]\r\nq2=%s\r\nq3=%s\r\n[options]\r\nauto save list=no\r\n' \
  "$root/game" "$root/q3test" >"$program/vexto.ini"

# Under strace where it is there: the run reads its settings file once and writes it into place once.
tracer=()
# The leak checker cannot run under a tracer; the runs after this one keep it.
! command -v strace >/dev/null \
  || tracer=(env "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
             strace -f -e trace=openat,rename,renameat,renameat2 -o "$root/trace")
start_vexto "${tracer[@]}"
# The focus starts in the game selector; Tab selects each field's text.
xdotool key Tab && xdotool type --delay 20 'lan party'
xdotool key Tab && xdotool type --delay 20 '127.0.0.1'
xdotool key Tab && xdotool type --delay 20 '27911'
xdotool key Return                   # adds the server
xdotool key Tab Tab Tab space         # to the list, selecting the server
sleep 0.3
import -window root "$output/main-window.png" 2>/dev/null || xwd -root -silent -out "$output/main-window.xwd" 2>/dev/null || true
xdotool key Return                   # connects
wait_until 5 test -e "$root/arguments" || fail "the game was not started"
exit_vexto

expected_arguments=$(printf '%s\n' +set basedir "$root/game" +exec vexto.cfg)
[ "$(cat "$root/arguments")" = "$expected_arguments" ] || fail "the game got: $(cat "$root/arguments")"
[ "$(od -An -c "$root/game/baseq2/vexto.cfg" | tr -s ' ')" = "$(printf 'connect 127.0.0.1:27911\r\nset name fragger\r\n' | od -An -c | tr -s ' ')" ] \
  || fail "the config file holds: $(cat -A "$root/game/baseq2/vexto.cfg")"
grep -q $'^quaketime=42\r$' "$program/vexto.ini" || fail "the launch was not counted"
grep -q $'^times=5\r$' "$program/vexto.ini" || fail "the start was not counted"
grep -q $'^name=fragger\r$' "$program/vexto.ini" || fail "the player name was not kept"
if ((${#tracer[@]})); then
  reads=$(grep -cF "\"$program/vexto.ini\", O_RDONLY" "$root/trace" || true)
  writes=$(grep -cF ", \"$program/vexto.ini\")" "$root/trace" || true)
  [ "$reads" = 1 ] && [ "$writes" = 1 ] || fail "the settings file was opened $reads times to read and written into place $writes times"
fi

# Second run: the last list comes back at start-up and goes back unchanged at exit.
# Loopback addresses: nothing pings them, but a stray key would send no packet off the machine.
printf 'home\r\n127.0.0.5\r\n?\r\n27910\r\nq2\r\narena\r\n127.0.0.6\r\n12\r\n27960\r\nq3\r\n' >"$root/servers.vxt"
cp "$root/servers.vxt" "$root/servers.before"
printf '[settings]\r\nname=fragger\r\ntimes=5\r\nlast=%s\r\n[dir]\r\nq2=%s\r\nq3=%s\r\n[options]\r\nauto load list=yes\r\n' \
  "$root/servers.vxt" "$root/game" "$root/q3test" >"$program/vexto.ini"
touch -d '2000-01-01' "$root/servers.vxt"
start_vexto
exit_vexto
cmp -s "$root/servers.vxt" "$root/servers.before" || fail "the auto-saved list differs: $(cat -A "$root/servers.vxt")"
[ "$(stat -c %Y "$root/servers.vxt")" != "$(date -d 2000-01-01 +%s)" ] || fail "the list was not saved at exit"
# A session's end: a real signal to the real process runs the same shut-down.
times=5
for signal in TERM HUP INT; do
  printf 'home\r\n127.0.0.5\r\n?\r\n27910\r\nq2\r\n' >"$root/servers.vxt"
  printf '[settings]\r\nname=fragger\r\ntimes=%s\r\nlast=%s\r\n[dir]\r\nq2=%s\r\nq3=%s\r\n[options]\r\nauto load list=yes\r\n' \
    "$times" "$root/servers.vxt" "$root/game" "$root/q3test" >"$program/vexto.ini"
  # A script's background job starts with SIGINT ignored; from a desktop or a terminal it is not.
  start_vexto env --default-signal=INT
  xdotool key Tab && xdotool type --delay 20 "by sig$signal"
  xdotool key Tab && xdotool type --delay 20 '127.0.0.1'
  xdotool key Return
  sleep 0.3
  kill -s "$signal" "$vexto"
  wait_for_vexto "SIG$signal did not end vexto"
  times=$((times + 1))
  grep -q $'^times='"$times"$'\r$' "$program/vexto.ini" || fail "SIG$signal: the start was not counted"
  grep -q $'^by sig'"$signal"$'\r$' "$root/servers.vxt" || fail "SIG$signal: the added server was lost: $(cat -A "$root/servers.vxt")"
done
# Started by nohup, vexto outlives the terminal's hang-up; SIGTERM still ends it.
start_vexto nohup
kill -s HUP "$vexto"
sleep 0.5
kill -0 "$vexto" 2>/dev/null || fail "SIGHUP ended vexto, which nohup had started to ignore it"
kill -s TERM "$vexto"
wait_for_vexto "SIGTERM did not end vexto started by nohup"
echo "passed"
