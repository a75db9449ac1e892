# Sourced first by a script that must send nothing beyond a network namespace
# of its own: runs the script again, with its arguments, in one (exiting 77,
# skipped, where none can be made), and brings its loopback up there.
if [ -z "${VEXTO_PRIVATE_NETWORK:-}" ]; then
  userns=()
  [ "$(id -u)" -eq 0 ] || userns=(--map-root-user)
  why=$(unshare --net "${userns[@]}" true 2>&1) || { echo "skipped: no network namespace can be made here ($why)"; exit 77; }
  VEXTO_PRIVATE_NETWORK=yes exec unshare --net "${userns[@]}" "$0" "$@"
fi
ip link set lo up
