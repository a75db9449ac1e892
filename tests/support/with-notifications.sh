#!/usr/bin/env bash
# Runs a command with a D-Bus session of its own and an X server of its own
# (Xvfb) on which a notification daemon can show. The session starts no
# service by itself: the command starts the daemon (dunst) where it wants
# one. Exits 77 (skipped) where one of the tools is missing.
set -euo pipefail
for tool in Xvfb dbus-daemon dunst dunstctl; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

runtime=$(mktemp -d)
trap 'kill ${bus:-} ${xvfb:-} 2>/dev/null || true; rm -rf "$runtime"' EXIT
# shellcheck source=own-display.sh
. "$(dirname "$0")/own-display.sh"

# A session bus without the system's service files, which would start a
# notification daemon on the first call.
cat >"$runtime/session.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$runtime</listen>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
dbus-daemon --config-file="$runtime/session.conf" --nofork --print-address=4 4>"$runtime/bus" >/dev/null 2>&1 &
bus=$!
for _ in $(seq 100); do [ -s "$runtime/bus" ] && break; sleep 0.1; done
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$runtime/bus")
export DBUS_SESSION_BUS_ADDRESS
# The daemon's settings are its defaults, not the user's.
export XDG_RUNTIME_DIR="$runtime" XDG_CONFIG_HOME="$runtime/config" HOME="$runtime"
"$@"
