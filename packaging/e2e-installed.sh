#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The end-to-end scenarios against the program as the Debian package installs it:
#   e2e-installed.sh PACKAGE.deb [scenario...]      (no scenario: the harness's default set)
# The package is unpacked into pkgroot/ beside it and the program started from there, with its
# libraries, plugins and fonts from the system: that needs neither root nor network. On CI
# (CI=true, as root) the package is installed with apt-get instead, as a school would, and the
# machine is left as it was found, also when a scenario fails: a package of that name installed
# before (say, by a run that was killed) is saved with dpkg-repack and put back with its
# auto/manual mark and hold, otherwise ours is purged; packages apt pulled in for it go again.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
[ $# -ge 1 ] || { echo "usage: e2e-installed.sh PACKAGE.deb [scenario...]" >&2; exit 2; }
deb=$(realpath "$1")
shift
package=$(dpkg-deb -f "$deb" Package)

# Every package dpkg knows, with its state: "name<TAB>status".
package_states() {
  dpkg-query -W -f='${Package}\t${db:Status-Abbrev}\n' | sed 's/ *$//' | LC_ALL=C sort
}

# take_away purge|remove PACKAGE...: through apt-get, which keeps its records (the auto marks)
# in step, but only if that takes nothing else with it.
take_away() {
  local how=$1 planned
  shift
  [ $# -gt 0 ] || return 0
  planned=$(apt-get -s "$how" "$@" | awk '/^(Purg|Remv) / { print $2 }' | LC_ALL=C sort)
  if [ "$planned" != "$(printf '%s\n' "$@" | LC_ALL=C sort)" ]; then
    echo "e2e-installed: apt-get $how $* would take away $(tr '\n' ' ' <<<"$planned")" >&2
    return 1
  fi
  apt-get "$how" -y "$@" >/dev/null
}

# Puts back what install_package changed; run on every exit.
restore_machine() {
  local status=$? failed=0 p
  trap - EXIT INT TERM
  set +e
  if [ -n "$saved" ]; then
    dpkg -i "$saved"/*.deb >/dev/null || failed=1
    if [ "$was_auto" = 1 ]; then apt-mark auto "$package" >/dev/null; else apt-mark manual "$package" >/dev/null; fi || failed=1
    [ "$was_held" = 0 ] || apt-mark hold "$package" >/dev/null || failed=1
    rm -rf "$saved"
  elif dpkg-query -W "$package" >/dev/null 2>&1; then
    # Purged when dpkg did not know it before; only removed when its configuration was kept.
    if grep -q "^$package	" "$states"; then
      take_away remove "$package" || failed=1
    else
      take_away purge "$package" || failed=1
    fi
  fi
  # What apt installed beside ours and nobody asked for since, purged or (where dpkg kept a
  # configuration before) removed.
  local purge=() remove=() automatic
  automatic=$(apt-mark showauto)
  while read -r p; do
    grep -qxF "$p" <<<"$automatic" || continue
    if grep -q "^$p	" "$states"; then remove+=("$p"); else purge+=("$p"); fi
  done <"$added"
  if [ $((${#purge[@]} + ${#remove[@]})) -gt 0 ]; then
    echo "e2e-installed: taking away what apt installed for $package:" "${purge[@]}" "${remove[@]}"
    take_away purge "${purge[@]}" || failed=1
    take_away remove "${remove[@]}" || failed=1
  fi
  rm -f "$states" "$added"
  if [ $failed -ne 0 ]; then
    echo "e2e-installed: could not put the packages back as they were" >&2
    [ "$status" -ne 0 ] || status=1
  fi
  exit "$status"
}

# The installed package as a .deb in folder: dpkg-repack gathers its files and control data;
# the archive is packed here so that it holds exactly the paths dpkg lists for the package
# (dpkg-deb would add "/.", and dpkg -L would show it after the package is put back).
save_package() {
  local folder=$1 tree
  (cd "$folder" && dpkg-repack --generate "$package" >/dev/null 2>&1)
  tree=$(echo "$folder"/dpkg-repack.*)
  [ -f "$tree/DEBIAN/control" ] || { echo "e2e-installed: dpkg-repack could not save $package" >&2; exit 1; }
  dpkg-query -L "$package" | sed 's|^/\.$|./|; s|^/|./|' >"$folder/paths"
  (cd "$tree/DEBIAN" && tar -czf "$folder/control.tar.gz" ./*)
  tar -C "$tree" --no-recursion -czf "$folder/data.tar.gz" -T "$folder/paths"
  echo 2.0 >"$folder/debian-binary"
  (cd "$folder" && ar rc saved.deb debian-binary control.tar.gz data.tar.gz)
  rm -rf "$tree" "$folder"/{paths,control.tar.gz,data.tar.gz,debian-binary}
  dpkg-deb -I "$folder/saved.deb" >/dev/null
}

install_package() {
  states=$(mktemp) added=$(mktemp) saved='' was_auto=0 was_held=0
  package_states >"$states"
  local options=(-y --reinstall --allow-downgrades)
  if [ "$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null)" = installed ]; then
    saved=$(mktemp -d)
    echo "e2e-installed: $package $(dpkg-query -W -f='${Version}' "$package") is installed already; saving it to put it back afterwards"
    save_package "$saved"
    if apt-mark showauto "$package" | grep -qxF "$package"; then was_auto=1; fi
    if apt-mark showhold "$package" | grep -qxF "$package"; then
      was_held=1
      options+=(--allow-change-held-packages)
    fi
  fi
  trap restore_machine EXIT
  trap 'exit 130' INT
  trap 'exit 143' TERM
  apt-get install "${options[@]}" "$deb"
  # Newly installed, not ours: only these may go again.
  LC_ALL=C comm -13 "$states" <(package_states) | awk -F '\t' -v own="$package" \
    '$2 ~ /^ii/ && $1 != own { print $1 }' >"$added"
  # Ours, not what was there before, is the program under test.
  if ! diff <(dpkg-deb -I "$deb" md5sums | sort) \
            <(dpkg-query --control-show "$package" md5sums | sort) >/dev/null; then
    echo "e2e-installed: apt-get did not install the files of $deb" >&2
    exit 1
  fi
}

if [ "${CI:-}" = true ] && [ "$(id -u)" -eq 0 ]; then
  prefix=
  export DEBIAN_FRONTEND=noninteractive
  install_package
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

# Debian's interpreter: the harness it borrows imports Debian's python-xlib.
/usr/bin/python3 -B -E -s "$root/packaging/check_runtime_deps.py" "$deb" "$program"
bash "$root/tests/e2e/run.sh" "$program" "$@"
