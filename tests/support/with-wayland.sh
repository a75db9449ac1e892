#!/usr/bin/env bash
# Runs a command on a Wayland compositor of its own (weston, headless) on Qt's
# wayland platform, with no X display. Exits 77 (skipped) where weston or Qt's
# Wayland plugin is missing.
set -euo pipefail
command -v weston >/dev/null || { echo "skipped: weston is not installed"; exit 77; }
compgen -G "/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so" >/dev/null \
  || { echo "skipped: Qt's Wayland plugin (qt6-wayland) is not installed"; exit 77; }

runtime=$(mktemp -d)
chmod 700 "$runtime"
trap 'kill ${weston:-} 2>/dev/null || true; rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR="$runtime"
weston --backend=headless-backend.so --socket=wayland-test --idle-time=0 >"$runtime/weston.log" 2>&1 &
weston=$!
for _ in $(seq 100); do [ -S "$runtime/wayland-test" ] && break; sleep 0.1; done
[ -S "$runtime/wayland-test" ] || { cat "$runtime/weston.log"; echo "weston did not start"; exit 1; }

unset DISPLAY
WAYLAND_DISPLAY=wayland-test QT_QPA_PLATFORM=wayland "$@"
