#!/usr/bin/env bash
# What ./dev test says it skipped, from a ctest log of QtTest and script output:
# a function's QSKIP, a check a test did not run here, a script's exit 77; a
# passing function and another warning say nothing.
set -euo pipefail
source_dir=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/Testing/Temporary"
cat >"$root/Testing/Temporary/LastTest.log" <<'LOG'
1/3 Testing: tst_namelookup
1/3 Test: tst_namelookup
Output:
----------------------------------------------------------
PASS   : TestNameLookup::initTestCase()
SKIP   : TestNameLookup::answersFailuresAndTheirKeeping() dnsmasq is not installed (Debian's dnsmasq-base)
   Loc: [/src/tests/net/tst_namelookup.cpp(60)]
QWARN  : TestNameLookup::other() This plugin does not support raise()
<end of output>
Test Passed.
2/3 Testing: tst_directorywindow
2/3 Test: tst_directorywindow
Output:
----------------------------------------------------------
QWARN  : TestDirectoryWindow::realDriveListStartsAtTheRoot() not checked here: the drives of a folder and a file the test mounts (making the mounts private failed)
SKIP   : TestDirectoryWindow::rows(second row) by design
<end of output>
Test Passed.
3/3 Testing: e2e_atspi
3/3 Test: e2e_atspi
Output:
----------------------------------------------------------
skipped: python3-pyatspi is not installed
<end of output>
LOG
expected="skipped: sanitizer tst_namelookup::answersFailuresAndTheirKeeping: dnsmasq is not installed (Debian's dnsmasq-base)
skipped: sanitizer tst_directorywindow::realDriveListStartsAtTheRoot: the drives of a folder and a file the test mounts (making the mounts private failed)
skipped: sanitizer tst_directorywindow::rows(second row): by design
skipped: sanitizer e2e_atspi: python3-pyatspi is not installed"
said=$("$source_dir/tests/report-skips.sh" sanitizer "$root")
[ "$said" = "$expected" ] || { echo "FAIL: the report said:"; echo "$said"; exit 1; }
echo passed
