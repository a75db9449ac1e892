#!/usr/bin/env bash
# ./dev as a newcomer meets it: no verb, a wrong verb or --help prints the
# usage and touches nothing; "run" builds only the program it starts. The
# script runs from a copy, with stand-ins for the tools it would call.
set -euo pipefail
source_dir=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/bin" "$root/project/build"
cp "$source_dir/dev" "$root/project/dev"
for tool in cmake apt-get sudo; do
  printf '#!/bin/sh\necho "%s $*" >>"%s/calls"\n' "$tool" "$root" >"$root/bin/$tool"
done
printf '#!/bin/sh\necho "install ok installed"\n' >"$root/bin/dpkg-query"
printf '#!/bin/sh\necho started >>"%s/calls"\n' "$root" >"$root/project/build/vexto"
chmod +x "$root/bin/"* "$root/project/build/vexto"
export PATH="$root/bin:$PATH"

fail() { echo "FAIL: $*"; exit 1; }

for arguments in "" "--help" "-h" "bogus"; do
  rm -f "$root/calls"
  set +e
  # shellcheck disable=SC2086
  output=$("$root/project/dev" $arguments 2>&1)
  status=$?
  set -e
  case "$arguments" in
    --help | -h) [ "$status" -eq 0 ] || fail "./dev $arguments exited $status" ;;
    *) [ "$status" -eq 2 ] || fail "./dev $arguments exited $status" ;;
  esac
  grep -q '^usage: ./dev run | ./dev test | ./dev bench' <<<"$output" || fail "./dev $arguments printed: $output"
  [ ! -e "$root/calls" ] || fail "./dev $arguments ran: $(cat "$root/calls")"
done

rm -f "$root/calls"
"$root/project/dev" run >/dev/null
grep -q -- '--build build --parallel [0-9]* --target vexto$' "$root/calls" || fail "run built: $(cat "$root/calls")"
[ "$(grep -c -- '--build' "$root/calls")" -eq 1 ] || fail "run built more than vexto: $(cat "$root/calls")"
grep -q '^started$' "$root/calls" || fail "run did not start vexto"

# A plain user without sudo, with packages missing: the line to run as root,
# and nothing run. The PATH holds only what the script needs, so no sudo.
mkdir -p "$root/plain"
for tool in bash dirname grep nproc env; do ln -s "$(command -v "$tool")" "$root/plain/$tool"; done
for tool in cmake apt-get; do cp "$root/bin/$tool" "$root/plain/$tool"; done
printf '#!/bin/sh
echo "unknown ok not-installed"
' >"$root/plain/dpkg-query"
printf '#!/bin/sh
echo 1000
' >"$root/plain/id"
chmod +x "$root/plain/"*
rm -f "$root/calls"
set +e
output=$(PATH="$root/plain" "$root/project/dev" run 2>&1)
status=$?
set -e
[ "$status" -ne 0 ] || fail "run without sudo and with packages missing succeeded"
grep -q '^  apt-get update && apt-get install -y g++ cmake make qt6-base-dev libqt6sql6-sqlite fonts-liberation fonts-dejavu-core$' <<<"$output" \
  || fail "run without sudo printed: $output"
[ ! -e "$root/calls" ] || fail "run without sudo ran: $(cat "$root/calls")"
# Nothing missing: neither root nor sudo is needed.
cp "$root/bin/dpkg-query" "$root/plain/dpkg-query"
PATH="$root/plain" "$root/project/dev" run >/dev/null || fail "run with nothing missing needed more"
grep -q '^started$' "$root/calls" || fail "run with nothing missing did not start vexto"
! grep -q 'apt-get' "$root/calls" || fail "run with nothing missing installed: $(cat "$root/calls")"

# The README opens with its title, one sentence, then the two commands.
readme=$(head -n 8 "$source_dir/README.md")
[ "$(sed -n 1p <<<"$readme")" = "# vexto" ] || fail "the README does not start with its title"
sed -n 3p <<<"$readme" | grep -q '^vexto is .*\.$' || fail "no sentence after the title"
[ "$(sed -n 5,8p <<<"$readme")" = "$(printf '%s\n' '```sh' \
  './dev run    # installs what is missing, builds and starts vexto' \
  './dev test   # installs what is missing, builds and runs every test' '```')" ] \
  || fail "the two commands do not follow the sentence"
echo passed
