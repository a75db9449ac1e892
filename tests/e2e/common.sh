# Shared by the end-to-end scripts, sourced after `set -euo pipefail` with
# $build set: a temporary $root holding the installed program in $program, an
# X server of its own on $DISPLAY, and vexto started and ended there. The
# script runs on a D-Bus session of its own, so that nothing the program
# starts (Qt would launch a session bus through dbus-launch) outlives it.
if [ -z "${VEXTO_SESSION_BUS:-}" ] && command -v dbus-run-session >/dev/null; then
  VEXTO_SESSION_BUS=yes exec dbus-run-session -- "$0" "$@"
fi
others=()

# Runs the command every tenth of a second until it succeeds, for at most the
# given seconds; fails when it never did.
wait_until() {
  local seconds=$1
  shift
  for _ in $(seq $((seconds * 10))); do "$@" && return 0; sleep 0.1; done
  return 1
}

# Whether the process has ended.
ended() { ! kill -0 "$1" 2>/dev/null; }

root=$(mktemp -d)
# What the script started ends with it: vexto, the processes in `others`,
# and a game client's whole process group ($client), where one was started.
end_everything() {
  [ -z "${client:-}" ] || kill -s KILL -- "-$client" 2>/dev/null || true
  kill -- ${launcher:-} ${vexto:-} "${others[@]}" 2>/dev/null || true
  rm -rf "$root"
}
trap end_everything EXIT
program="$root/program"
cmake --install "$build" --prefix "$program" >/dev/null
mkdir -p "$root/config"

# An X server on a free display, which Xvfb picks itself.
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$root/display" >"$root/xvfb.log" 2>&1 &
others+=($!)
if ! wait_until 10 test -s "$root/display"; then
  echo "FAIL: the X server did not start"
  tail -n 20 "$root/xvfb.log"
  exit 1
fi
export DISPLAY=":$(cat "$root/display")"
wait_until 10 xdotool getdisplaygeometry >/dev/null 2>&1 || true

fail() {
  echo "FAIL: $*"
  tail -n 30 "$root/vexto.log" 2>/dev/null || true
  echo "the X server on $DISPLAY said:"
  tail -n 10 "$root/xvfb.log" 2>/dev/null || true
  exit 1
}

# Waits up to twenty seconds (a loaded machine running the suite's tests side
# by side has taken over ten) for a visible window whose title matches the
# pattern and gives it the focus; its id goes to $found. Fails with the text
# given when none appears.
wait_for_window() {
  found=
  for _ in $(seq 200); do
    found=$(timeout 5 xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) && [ -n "$found" ] && break
    sleep 0.1
  done
  [ -n "$found" ] || fail "$2"
  xdotool windowfocus --sync "$found" 2>/dev/null || true
}

# Starts vexto, through the command given (nohup, say), and waits for its
# main window; the window id goes to $window. $launcher is the process
# started, $vexto the program's own: a tracer's child where one runs it.
start_vexto() {
  QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$root/config" XDG_DATA_HOME="$root/data" "$@" "$program/vexto" >"$root/vexto.log" 2>&1 &
  launcher=$!
  vexto=$launcher
  wait_for_window '^\| vexto 0\.99' "the main window did not appear"
  window=$found
  vexto=$(xdotool getwindowpid "$window" 2>/dev/null || echo "$launcher")
  sleep 0.3
}

# Waits for the program's own process to end, then for what started it,
# which ends with the program's status; a tracer still held by anything else
# the program started is ended.
wait_for_vexto() {
  wait_until 10 ended "$vexto" || fail "$1"
  if [ "$launcher" != "$vexto" ] && ! wait_until 5 ended "$launcher"; then
    kill "$launcher" 2>/dev/null || true
    fail "something vexto started outlived it"
  fi
  wait "$launcher" || fail "vexto ended with an error"
}

# Closes the main window through "exit" in the "controls" menu and waits for the program to end.
exit_vexto() {
  xdotool key alt+c
  sleep 0.3
  xdotool key Up Return
  wait_for_vexto "vexto did not end"
}
