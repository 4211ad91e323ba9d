#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The end-to-end scenarios against the program as the Debian package installs it:
#   e2e-installed.sh PACKAGE.deb [scenario...]      (no scenario: the harness's default set)
# The package is unpacked into pkgroot/ beside it and the program started from there, with its
# libraries, plugins and fonts from the system: that needs neither root nor network. On CI
# (CI=true, as root) the package is installed with apt-get instead, as a school would, and
# removed again afterwards.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
[ $# -ge 1 ] || { echo "usage: e2e-installed.sh PACKAGE.deb [scenario...]" >&2; exit 2; }
deb=$(realpath "$1")
shift
package=$(dpkg-deb -f "$deb" Package)

if [ "${CI:-}" = true ] && [ "$(id -u)" -eq 0 ]; then
  prefix=
  if dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    echo "e2e-installed: $package is installed already; not replacing it" >&2
    exit 1
  fi
  trap 'DEBIAN_FRONTEND=noninteractive apt-get remove -y "$package" >/dev/null || true' EXIT
  DEBIAN_FRONTEND=noninteractive apt-get install -y "$deb"
else
  prefix=$(dirname "$deb")/pkgroot
  rm -rf "$prefix"
  dpkg-deb -x "$deb" "$prefix"
fi

# The menu starts what the desktop entry's Exec line names, looked up in PATH (/usr/bin).
desktop=$(dpkg-deb -c "$deb" | sed -n 's|.* \./\(usr/share/applications/.*\.desktop\)$|\1|p')
[ "$(printf '%s\n' "$desktop" | grep -c .)" -eq 1 ] || { echo "e2e-installed: expected one desktop entry in $package" >&2; exit 1; }
desktop=$prefix/$desktop
command=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
case $command in
  */*) program=$prefix$command ;;
  *) program=$prefix/usr/bin/$command ;;
esac
[ -x "$program" ] || { echo "e2e-installed: the desktop entry's command $command is not in /usr/bin of $package" >&2; exit 1; }
echo "e2e-installed: $(basename "$desktop") starts $program"

python3 -B -E -s "$root/packaging/check_runtime_deps.py" "$deb" "$program"
bash "$root/scripts/e2e/run.sh" "$program" "$@"
