#!/usr/bin/env bash
# What a real screen reader says of the installed vexto: Debian's Orca, with
# speech off and its debug log kept, on an X server, a D-Bus session and an
# accessibility bus of the run's own, in a network namespace of its own,
# keys typed with xdotool. Each step checks the lines Orca would have spoken
# ("SPEECH OUTPUT" in its log) since the step before; the log is kept as
# orca.log beside the run's other output.
# Exits 77 (skipped) where Xvfb, xdotool, D-Bus, AT-SPI, Orca or the network
# namespace is missing, or where another Orca of the user's runs (Orca runs
# once per user).
set -euo pipefail
build=$1
output=$2
here=$(cd "$(dirname "$0")" && pwd)
launcher=/usr/libexec/at-spi-bus-launcher

for tool in Xvfb xdotool dbus-run-session "$launcher" orca /usr/bin/python3; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
# shellcheck source=private-network.sh
. "$here/private-network.sh"

# shellcheck source=common.sh
. "$here/common.sh"
mkdir -p "$output"
export XDG_RUNTIME_DIR="$root/runtime" HOME="$root/home"
mkdir -m 700 "$XDG_RUNTIME_DIR"
mkdir -p "$HOME"
"$launcher" --launch-immediately >/dev/null 2>&1 &
others+=($!)
log="$output/orca.log"
rm -f "$log"
# Orca needs the accessibility bus's registry, which the launcher starts a moment later.
start_orca() {
  rm -f "$log"
  /usr/bin/python3 "$here/orca-line-log.py" --user-prefs "$root/orca" --disable speech --debug-file "$log" \
    >"$root/orca.out" 2>&1 &
  orca=$!
  others+=($orca)
  started() { grep -q "Screen reader on" "$log" 2>/dev/null || ended "$orca"; }
  wait_until 20 started || true
}
for _ in 1 2 3 4 5; do
  start_orca
  grep -q "cannot connect to the Desktop" "$root/orca.out" || break
  sleep 1
done
if ! grep -q "Screen reader on" "$log" 2>/dev/null; then
  # Orca runs once per user: one of the user's own (or another run's) keeps ours from starting.
  if grep -q "already running" "$root/orca.out"; then
    echo "skipped: $(head -n 1 "$root/orca.out")"
    exit 77
  fi
  fail "Orca did not start: $(tail -n 5 "$root/orca.out")"
fi

# The echo on loopback is permitted here, for every group.
echo "0 2147483647" >/proc/sys/net/ipv4/ping_group_range
# Two bookmarks: a game server that is not there (nothing listens on port 9
# in this namespace), and one of our own that answers with a real one's reply.
reply="$here/../protocol/fixtures/openarena-getstatus-reply.bin"
/usr/bin/python3 "$here/recorded-server.py" "$reply" "$root/port" &
others+=($!)
wait_until 10 test -s "$root/port" || fail "the game server did not start"
# Its host name and map, as qstat read them.
host_name=$(head -n 1 "$here/../protocol/fixtures/openarena-quakestat.txt" | cut -d, -f3)
map=$(head -n 1 "$here/../protocol/fixtures/openarena-quakestat.txt" | cut -d, -f4)
printf 'nobody home\r\n127.0.0.1\r\n?\r\n9\r\nq3\r\narena\r\n127.0.0.1\r\n?\r\n%s\r\nq3\r\n' \
  "$(cat "$root/port")" >"$root/servers.vxt"
printf '[settings]\r\nname=fragger\r\ntimes=4\r\nlast=%s\r\n[dir]\r\nq2=%s\r\nq3=%s\r\n[options]\r\nauto load list=yes\r\nauto save list=no\r\n' \
  "$root/servers.vxt" "$root" "$root" >"$program/vexto.ini"

# What Orca has said since the last call, a line each, in order, into $heard,
# after the seconds given for it to speak.
said=0
listen() {
  sleep "${1:-1.5}"
  local lines
  lines=$(wc -l <"$log")
  # Orca writes "SPEECH OUTPUT: 'text'{'established': False}", its voice's state after the text.
  heard=$(sed -n "$((said + 1)),${lines}p" "$log" | sed -n "s/^.*SPEECH OUTPUT: '\(.*\)'{.*$/\1/p")
  said=$lines
}
# Fails unless Orca said each of the lines given, in that order, in what it said last.
expect() {
  local step=$1 rest=$heard
  shift
  for line in "$@"; do
    if ! grep -qxF -- "$line" <<<"$rest"; then
      fail "$step: Orca did not say \"$line\"; it said: $(tr '\n' '|' <<<"$heard")"
    fi
    rest=$(sed -n "$(grep -nxF -- "$line" <<<"$rest" | head -n 1 | cut -d: -f1),\$p" <<<"$rest" | tail -n +2)
  done
}
# Orca's "present status bar": Insert (its key) with KP_Enter twice.
present_status_bar() {
  xdotool keydown Insert
  sleep 0.2
  xdotool key KP_Enter
  sleep 0.1
  xdotool key KP_Enter
  sleep 0.2
  xdotool keyup Insert
}
# Presses the keys one at a time, as a person does: Orca speaks the last of a quick run alone.
press() {
  for key in "$@"; do
    xdotool key "$key"
    sleep 0.6
  done
}

start_vexto env QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
# The main window opens on its game selector.
listen 2
expect "the main window's game on focus" "game combo box." "quake2."
press Down
listen
expect "the main window's game, Down" "q3test."
press Up
listen
expect "the main window's game, Up" "quake2."

# The options menu's toggles: their names, and whether they are ticked, each
# at its place in the menu (quake 2, q3test, change player name, always on top).
open_options() {
  xdotool keydown alt
  sleep 0.4
  xdotool key o
  sleep 0.3
  xdotool keyup alt
}
open_options
listen
expect "the options menu" "quake 2."
press Down Down Down
listen
expect "a toggle that is off" "change player name." "always on top check box not checked."
press Down
listen
expect "the next toggle" "list lines check box not checked."
press Up Return
listen
expect "the toggle, pressed" "checked"
open_options
press Down Down Down
listen
expect "the toggle, ticked" "always on top check box checked."
press Return
listen
expect "the toggle, pressed again" "not checked"

# Server info's line, once the refresh has ended: the server did not answer.
# ("always on top" made the main window anew: it is found again.)
wait_for_window '^\| vexto 0\.99' "the main window is gone"
xdotool mousemove --window "$found" 40 98 click 1
listen
press ctrl+i
wait_for_window '^server info' "ctrl+i opened no server info window"
listen 3
expect "server info's line" "no answer from the game server statusbar."
present_status_bar
listen
expect "server info's line, by Orca's status bar command" "no answer from the game server statusbar."
press Escape
# No window manager gives the main window the focus back: it is given.
wait_for_window '^\| vexto 0\.99' "the main window is gone"
listen

# The next row's server answers: the line clears, and a screen reader hears
# so; Tab then reads the values, each with its caption.
press Down ctrl+i
wait_for_window '^server info - arena' "ctrl+i opened no server info window for the next row"
listen 3
# Its first answer is read whole: the players and game type as qstat counts and names them.
players=$(head -n 1 "$here/../protocol/fixtures/openarena-quakestat.txt" | awk -F, '{print $6 "/" $5}')
if ! grep -qxE "answered in [0-9]+ ms; host name: $host_name; map: $map; players: $players; game type: free for all statusbar\." <<<"$heard"; then
  fail "server info's line, answered: Orca said: $(tr '\n' '|' <<<"$heard")"
fi
press Tab
listen
expect "server info's host name" "host name $host_name label."
press Tab
listen
expect "server info's map" "map $map label."
# After the values, the history graph: a chart, read as its day in words.
press Tab Tab Tab Tab
listen
expect "server info's history graph" "history chart."
# Its one point: the answer just kept.
grep -qE "^last 24 hours: ping [0-9]+ ms; players [0-9]+\.$" <<<"$heard" \
  || fail "server info's history graph: Orca said: $(tr '\n' '|' <<<"$heard")"
press Escape
wait_for_window '^\| vexto 0\.99' "the main window is gone"
listen

# The pinger's result, after "ping!" (pressed through AT-SPI, as
# atspi-press.py does), while the keyboard's focus stays where it was.
timeout 30 /usr/bin/python3 "$here/atspi-press.py" "advanced ping" 127.0.0.1 "ping!" \
  || fail "the advanced ping window could not be used"
listen 2
# Orca speaks the box's caption, then its text as its punctuation setting reads it.
expect "the pinger's result" "returned text." "0   [ ip success "
press Escape
wait_for_window '^\| vexto 0\.99' "the main window is gone"
listen

# Find servers opens on its master field; its game selector is before it.
xdotool key ctrl+f
wait_for_window '^find servers$' "ctrl+f opened no find servers window"
listen
press shift+Tab
listen
# The row chosen for server info, a q3 server's, made the game q3test.
expect "find servers' game on focus" "game combo box." "q3test."
press Up
listen
expect "find servers' game, Up" "quake2."
# A search ends: a master on loopback that is not there.
press Tab
xdotool key ctrl+a
xdotool type --delay 50 127.0.0.1:27950
listen
press Return
listen 4
expect "find servers' final line" "the master server did not answer statusbar."
present_status_bar
listen
expect "find servers' line, by Orca's status bar command" "the master server did not answer statusbar."

kill -s TERM "$vexto"
wait_for_vexto "vexto did not end"
echo "Orca said what the window shows"
