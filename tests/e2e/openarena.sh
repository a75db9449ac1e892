# Shared by the end-to-end scripts that play Debian's OpenArena, sourced
# after `set -euo pipefail` with $build and $output set: it skips (77) where a
# game, Xvfb, xdotool or a network namespace is missing, runs the calling
# script again inside a network namespace of its own (and a mount namespace
# where one can be made), then sources common.sh and readies a home and a
# Q3Test directory whose `openarena` starts Debian's client and writes its
# process id to $root/client.pid.
games=/usr/games
for tool in Xvfb xdotool ip "$games/openarena" "$games/openarena-server"; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

if [ -z "${VEXTO_PRIVATE_NETWORK:-}" ]; then
  userns=()
  [ "$(id -u)" -eq 0 ] || userns=(--map-root-user)
  if unshare --net --mount "${userns[@]}" true 2>/dev/null; then
    VEXTO_PRIVATE_NETWORK=with-mounts exec unshare --net --mount "${userns[@]}" "$0" "$@"
  fi
  why=$(unshare --net "${userns[@]}" true 2>&1) || { echo "skipped: no network namespace can be made here ($why)"; exit 77; }
  VEXTO_PRIVATE_NETWORK=without-mounts exec unshare --net "${userns[@]}" "$0" "$@"
fi
ip link set lo up
# X servers pick their display by the lock files in /tmp and the sockets they
# can make: abstract ones are the namespace's own, and a /tmp of our own keeps
# the X servers of other tests from taking or removing our display's lock and
# socket, and ours theirs. Without a mount namespace the display is one that
# Xvfb finds free.
if [ "$VEXTO_PRIVATE_NETWORK" = with-mounts ] && [ -z "${VEXTO_PRIVATE_TMP:-}" ]; then
  mount -t tmpfs tmpfs /tmp && mkdir -m 1777 /tmp/.X11-unix
  export VEXTO_PRIVATE_TMP=yes
fi

# shellcheck source=common.sh
. "$(dirname "$0")/common.sh"
mkdir -p "$root/home" "$root/q3test" "$output"
# The game is started detached, so it is nobody's child: the Q3Test
# directory's own `openarena` becomes Debian's client in a session and
# process group of its own, whose id it writes down.
printf '#!/bin/sh\nexec setsid sh -c '"'"'echo $$ >"%s"; exec %s "$@"'"'"' openarena "$@"\n' \
  "$root/client.pid" "$games/openarena" >"$root/q3test/openarena"
chmod +x "$root/q3test/openarena"

# Whether nothing of the process group is left.
group_ended() { ! kill -0 -- "-$1" 2>/dev/null; }

# Ends the game client's whole process group: SIGTERM, and SIGKILL after a
# grace period (ioquake3 may keep running after SIGTERM). Fails when anything
# of it is still alive after that.
end_client() {
  kill -s TERM -- "-$client" 2>/dev/null || true
  wait_until 10 group_ended "$client" || kill -s KILL -- "-$client" 2>/dev/null || true
  wait_until 5 group_ended "$client" || fail "the game client's processes outlived SIGKILL"
}
# Both games keep their files in a home of the test's own; the client draws with Mesa's software renderer.
export HOME="$root/home" LIBGL_ALWAYS_SOFTWARE=1
