#!/usr/bin/env bash
# Runs a command on an X server of its own (Xvfb) under a real window manager
# (openbox), with a system tray (trayer) when --tray comes first, on Qt's xcb
# platform. Exits 77 (skipped) where one of the tools is missing.
set -euo pipefail
tray=no
if [ "${1:-}" = --tray ]; then tray=yes; shift; fi

tools=(Xvfb openbox xdotool wmctrl)
[ "$tray" = yes ] && tools+=(trayer)
for tool in "${tools[@]}"; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

runtime=$(mktemp -d)
trap 'kill ${trayer:-} ${openbox:-} ${xvfb:-} 2>/dev/null || true; rm -rf "$runtime"' EXIT
# shellcheck source=own-display.sh
. "$(dirname "$0")/own-display.sh"

openbox >/dev/null 2>&1 &
openbox=$!
for _ in $(seq 100); do wmctrl -m >/dev/null 2>&1 && break; sleep 0.1; done

if [ "$tray" = yes ]; then
  trayer --edge top --align right --widthtype pixel --width 100 --height 24 >/dev/null 2>&1 &
  trayer=$!
  for _ in $(seq 100); do xdotool search --class trayer >/dev/null 2>&1 && break; sleep 0.1; done
  sleep 0.3
fi

export XDG_RUNTIME_DIR="$runtime"
QT_QPA_PLATFORM=xcb "$@"
