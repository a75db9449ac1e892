#!/usr/bin/env bash
# Prints what a ctest run skipped, read from the tests' own output (a QSKIP
# never reaches ctest's summary): one line per skipped test function, per
# check a test did not run here ("not checked here: ..."), and per script
# that exited 77 ("skipped: ..."), as
#   skipped: SUITE TEST::FUNCTION: REASON
# The reason says which part of the check did not run.
# Usage: tests/report-skips.sh SUITE BUILD-DIRECTORY
set -euo pipefail
suite=$1
log="$2/Testing/Temporary/LastTest.log"
[ -r "$log" ] || exit 0
awk -v suite="$suite" '
  / Test: / { test = $NF; next }
  /^(SKIP|QWARN) +: / {
    line = $0
    sub(/^(SKIP|QWARN) +: [^:]*::/, "", line)  # the test class
    match(line, /^[^(]*\([^)]*\)/)  # the function and its data row, "f(row one)"
    function_name = substr(line, 1, RLENGTH)
    reason = substr(line, RLENGTH + 2)
    sub(/\(\)$/, "", function_name)
    if ($1 == "SKIP")
      print "skipped: " suite " " test "::" function_name ": " reason
    else if (reason ~ /^not checked here: /)
      print "skipped: " suite " " test "::" function_name ": " substr(reason, 19)
    next
  }
  /^skipped: / { print "skipped: " suite " " test ": " substr($0, 10) }
' "$log"
