#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The desktop entry, the AppStream metadata and the icons as the Debian package installs them:
#   validate.sh PACKAGE.deb
# Fails on any error or warning of desktop-file-validate or appstreamcli (hints are shown),
# and when the entry, the metadata and the icons do not carry one and the same name.
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: validate.sh PACKAGE.deb" >&2; exit 2; }
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
dpkg-deb -x "$1" "$tree"
status=0
fail() { echo "validate: $*" >&2; status=1; }

shopt -s nullglob
desktops=("$tree"/usr/share/applications/*.desktop)
metainfos=("$tree"/usr/share/metainfo/*.metainfo.xml)
[ ${#desktops[@]} -eq 1 ] || fail "expected one desktop entry, found ${#desktops[@]}"
[ ${#metainfos[@]} -eq 1 ] || fail "expected one metainfo file, found ${#metainfos[@]}"
[ $status -eq 0 ] || exit 1
desktop=${desktops[0]}
metainfo=${metainfos[0]}

# desktop-file-validate ends with status 0 on warnings; its report tells them apart.
report=$(desktop-file-validate "$desktop" 2>&1) || status=1
[ -z "$report" ] || echo "$report"
if grep -qE ': (error|warning): ' <<<"$report"; then status=1; fi
appstreamcli validate --no-net --pedantic --explain --strict "$metainfo" || status=1
# The installed tree as a software centre reads it: metadata with its desktop entry.
appstreamcli validate-tree --no-net --pedantic --explain --strict "$tree" || status=1

id=$(sed -n 's|^ *<id>\(.*\)</id> *$|\1|p' "$metainfo")
[ "$(basename "$desktop" .desktop)" = "$id" ] || fail "desktop entry $(basename "$desktop") is not named after the id $id"
[ "$(basename "$metainfo" .metainfo.xml)" = "$id" ] || fail "metainfo file $(basename "$metainfo") is not named after the id $id"
icon=$(sed -n 's/^Icon=//p' "$desktop")
[ "$icon" = "$id" ] || fail "the desktop entry's icon $icon is not the id $id"
for size in 32 48 64 128 256; do
  png=$tree/usr/share/icons/hicolor/${size}x${size}/apps/$icon.png
  if [ ! -f "$png" ]; then
    fail "no ${size}x${size} icon $icon.png"
  elif ! file -b "$png" | grep -q "^PNG image data, $size x $size,"; then
    fail "the ${size}x${size} icon is $(file -b "$png")"
  fi
done
exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
[ -x "$tree/usr/bin/$exec_name" ] || fail "the desktop entry starts $exec_name, which is not in /usr/bin"

[ $status -eq 0 ] && echo "validate: desktop entry, metadata and icons of $id are clean"
exit $status
