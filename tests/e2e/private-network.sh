# Sourced first by an end-to-end script that must send nothing beyond a
# network namespace of its own: runs the script again, with its arguments,
# in one (exiting 77, skipped, where none can be made), and in a mount
# namespace too where one can be made; brings its loopback up there.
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
# Each X server also writes its keymap to /var/lib/xkb/server-<display>.xkm:
# ours numbers its display afresh, so a folder of our own keeps it from
# writing over the keymap of an X server outside with the same number.
if [ "$VEXTO_PRIVATE_NETWORK" = with-mounts ] && [ -z "${VEXTO_PRIVATE_TMP:-}" ]; then
  mount -t tmpfs tmpfs /tmp && mkdir -m 1777 /tmp/.X11-unix
  [ ! -d /var/lib/xkb ] || mount -t tmpfs tmpfs /var/lib/xkb
  export VEXTO_PRIVATE_TMP=yes
fi
