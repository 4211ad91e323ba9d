#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End-to-end scenarios of the real program in a private X server (Xvfb, openbox), run by pytest:
#   run.sh PROGRAM [scenario...|all]     run.sh --list
# Needs no display of its own: it starts one and ends everything it started.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
unset DISPLAY
# Debian's interpreter, which imports Debian's pytest and python-xlib; -E -s: no PYTHON* variables
# or user site packages; -B: no bytecode files in the source tree.
pytest=(/usr/bin/python3 -B -E -s -m pytest -c "$here/pytest.ini" --rootdir "$here")
if [ "${1:-}" = --list ]; then
  exec "${pytest[@]}" -q --list-scenarios "$here" </dev/null
fi
if [ $# -lt 1 ] || [ "${1#-}" != "$1" ]; then
  echo "usage: run.sh PROGRAM [scenario...|all]   or   run.sh --list" >&2
  exit 2
fi
program=$1
shift
selection=()
for name in "$@"; do selection+=("--scenario=$name"); done
# -s shows the scenarios' own lines (random-use's seed and progress) as they come; -v one line each.
exec "${pytest[@]}" -v -s "$here" "--program=$program" "${selection[@]}" </dev/null
