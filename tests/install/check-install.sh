#!/usr/bin/env bash
# Installs vexto into a temporary directory with blanks in its name and checks
# that it is one self-contained program directory with a valid launcher.
set -euo pipefail
build=$1
prefix=$(mktemp -d)/"my games"
trap 'rm -rf "$(dirname "$prefix")"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null

for file in vexto vexto-http.so LICENSE share/applications/vexto.desktop share/metainfo/io.github.vexto.metainfo.xml \
            share/icons/hicolor/scalable/apps/vexto.svg share/icons/hicolor/32x32/apps/vexto.png; do
  [ -e "$prefix/$file" ] || { echo "missing: $file"; exit 1; }
done
[ -x "$prefix/vexto" ] || { echo "the program is not executable"; exit 1; }
# Qt Network is the HTTP plugin's alone, loaded at the first fetch of a list.
if readelf -d "$prefix/vexto" | grep -q 'NEEDED.*Qt6Network'; then
  echo "the program links Qt Network"; exit 1
fi
readelf -d "$prefix/vexto-http.so" | grep -q 'NEEDED.*Qt6Network' \
  || { echo "the HTTP plugin does not link Qt Network"; exit 1; }
grep -qxF "Exec=\"$prefix/vexto\"" "$prefix/share/applications/vexto.desktop" \
  || { echo "the launcher does not name the installed program"; exit 1; }
grep -qxF "Icon=$prefix/share/icons/hicolor/scalable/apps/vexto.svg" "$prefix/share/applications/vexto.desktop" \
  || { echo "the launcher does not name the installed icon"; exit 1; }

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/vexto.desktop"
else
  echo "skipped: desktop-file-validate is not installed"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$prefix/share/metainfo/io.github.vexto.metainfo.xml"
else
  echo "skipped: appstreamcli is not installed"
fi
echo "installed and valid"
