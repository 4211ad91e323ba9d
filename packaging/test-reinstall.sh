#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# e2e-installed.sh on a machine that has the package already, as after a run that was killed:
#   test-reinstall.sh PACKAGE.deb
# Installs an earlier build of the package (another version, another file), marked as
# automatically installed, runs e2e-installed.sh on a copy of the package whose menu entry
# starts a missing command, so that the run fails soon after apt-get put it in, and checks that
# the earlier build is back: version, files, auto mark. Then removes it again. If the package
# is installed already, that one stands in for the earlier build and stays. Changes the
# system, so it runs only on CI (CI=true, as root).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
[ $# -eq 1 ] || { echo "usage: test-reinstall.sh PACKAGE.deb" >&2; exit 2; }
if [ "${CI:-}" != true ] || [ "$(id -u)" -ne 0 ]; then
  echo "test-reinstall: skipped, it installs packages (CI=true, as root only)"
  exit 0
fi
deb=$(realpath "$1")
package=$(dpkg-deb -f "$deb" Package)
export DEBIAN_FRONTEND=noninteractive
work=$(mktemp -d)
own_previous=0
cleanup() {
  local status=$?
  if [ $own_previous = 1 ]; then
    apt-get purge -y "$package" >/dev/null || status=1
  fi
  rm -rf "$work"
  exit $status
}
trap cleanup EXIT

installed() { [ "$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null)" = installed ]; }
# What must come back: version, state and hold, each file with its checksum, the auto mark.
snapshot() {
  dpkg-query -W -f='${Version}\n${Status}\n' "$package"
  dpkg-query --control-show "$package" md5sums | sort
  (cd / && dpkg-query -L "$package" | LC_ALL=C sort | while read -r f; do
     if [ -f "$f" ] && [ ! -L "$f" ]; then md5sum "${f#/}"; fi
   done)
  apt-mark showauto "$package"
}

# The package with its control data and files changed by a command; its checksums follow.
variant() {
  local name=$1
  shift
  dpkg-deb -R "$deb" "$work/$name"
  (cd "$work/$name" && "$@")
  (cd "$work/$name" && find usr -type f -exec md5sum {} + | sort -k 2 >DEBIAN/md5sums)
  dpkg-deb --root-owner-group -b "$work/$name" "$work/$name.deb" >/dev/null
}
earlier() {
  sed -i 's/^Version: .*/Version: 0.0.1~previous/' DEBIAN/control
  echo "an earlier build" >>"usr/share/doc/$package/copyright"
}
broken() { sed -i 's/^Exec=[^ ]*/Exec=no-such-command/' usr/share/applications/*.desktop; }
variant broken broken

if ! installed; then
  variant previous earlier
  own_previous=1
  apt-get install -y "$work/previous.deb" >/dev/null
  apt-mark auto "$package" >/dev/null
fi
snapshot >"$work/before"

if CI=true bash "$root/packaging/e2e-installed.sh" "$work/broken.deb" window >"$work/log" 2>&1; then
  cat "$work/log"
  echo "test-reinstall: e2e-installed.sh passed a package whose menu entry starts nothing" >&2
  exit 1
fi
if ! grep -q "^e2e-installed: the desktop entry's command no-such-command is not in" "$work/log"; then
  cat "$work/log"
  echo "test-reinstall: e2e-installed.sh did not fail where expected, after the installation" >&2
  exit 1
fi
snapshot >"$work/after"
if ! diff -u "$work/before" "$work/after"; then
  cat "$work/log"
  echo "test-reinstall: the package installed before is not back as it was" >&2
  exit 1
fi
echo "test-reinstall: $package $(head -n 1 "$work/before") is back as it was, files and mark"
