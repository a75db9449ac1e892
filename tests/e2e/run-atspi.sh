#!/usr/bin/env bash
# What a screen reader gets from the installed vexto: the real program on an
# X server of its own, on an accessibility bus of its own (AT-SPI, in a D-Bus
# session of its own), read with pyatspi as Orca reads it, all in a network
# namespace of its own. A game server of our own on 127.0.0.1 answers with a
# real openarena-server's status reply, listed once by number and once by the
# name localhost; the script pings all, opens server info and pings the name
# in the advanced ping window, then atspi-check.py reads the controls, the
# rows' notes, server info's values and the pinger's box.
# Exits 77 (skipped) where Xvfb, xdotool, D-Bus, AT-SPI, pyatspi or the
# network namespace is missing.
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
launcher=/usr/libexec/at-spi-bus-launcher

for tool in Xvfb xdotool dbus-run-session "$launcher" /usr/bin/python3; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "skipped: python3-pyatspi is not installed"; exit 77; }
# shellcheck source=private-network.sh
. "$here/private-network.sh"
# The echo on loopback is permitted here, for every group.
echo "0 2147483647" >/proc/sys/net/ipv4/ping_group_range

# shellcheck source=common.sh
. "$here/common.sh"
# The accessibility bus's socket is named by the display, which every
# namespace's X server numbers alike: a runtime folder of our own keeps a run
# beside ours, or one before it, from taking or removing ours.
export XDG_RUNTIME_DIR="$root/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
"$launcher" --launch-immediately >/dev/null 2>&1 &
others+=($!)

# A game server of our own: every question gets the recorded status reply.
reply="$here/../protocol/fixtures/openarena-getstatus-reply.bin"
/usr/bin/python3 "$here/recorded-server.py" "$reply" "$root/port" &
others+=($!)
wait_until 10 test -s "$root/port" || fail "the game server did not start"
host_name=$(head -n 1 "$here/../protocol/fixtures/openarena-quakestat.txt" | cut -d, -f3)

printf 'arena\r\n127.0.0.1\r\n?\r\n%s\r\nq3\r\nby name\r\nlocalhost\r\n?\r\n%s\r\nq3\r\n' \
  "$(cat "$root/port")" "$(cat "$root/port")" >"$root/servers.vxt"
printf '[settings]\r\nname=fragger\r\ntimes=4\r\nlast=%s\r\n[dir]\r\nq2=%s\r\nq3=%s\r\n[options]\r\nauto load list=yes\r\nauto save list=no\r\n[find servers]\r\nq3test master=master.arena.test:27950\r\n' \
  "$root/servers.vxt" "$root" "$root" >"$program/vexto.ini"
start_vexto env QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
# Ping all, select the first row, ask it for server info, ping the second
# row's name in the advanced ping window, and open find servers.
xdotool key ctrl+a
sleep 1.5
xdotool mousemove --window "$window" 40 98 click 1
xdotool key ctrl+i
sleep 1.5
# Each step is bounded: a call to a program that stopped answering would otherwise wait without end.
timeout 30 /usr/bin/python3 "$here/atspi-press.py" "advanced ping" localhost "ping!" \
  || fail "the advanced ping window could not be used"
sleep 1
import -window root "$root/pinger.png" 2>/dev/null || true
# Find servers opens from the main window; nothing presses "find" (its masters are real hosts).
timeout 5 xdotool windowactivate --sync "$window" 2>/dev/null || timeout 5 xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key ctrl+f
sleep 1
timeout 30 /usr/bin/python3 "$here/atspi-check.py" "$host_name" || fail "a screen reader is not told what the window shows"
kill -s TERM "$vexto"
wait_for_vexto "vexto did not end"
echo "passed"
