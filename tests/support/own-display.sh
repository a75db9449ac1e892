# Sourced: starts an X server of the script's own (Xvfb) and exports its
# DISPLAY; its PID is $xvfb. Needs $runtime, a folder of the script's own.
# Xvfb picks a free display itself, so that tests running side by side never share one.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$runtime/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$runtime/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$runtime/display")"
