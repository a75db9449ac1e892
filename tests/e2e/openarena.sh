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

# shellcheck source=private-network.sh
. "$(dirname "$0")/private-network.sh"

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
