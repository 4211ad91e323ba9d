#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End-to-end scenarios of the real program in a private X server (Xvfb, openbox):
#   run.sh PROGRAM [scenario...|all]     run.sh --list
# Needs no display of its own: it starts one and ends everything it started.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
unset DISPLAY
# -E -s: no PYTHON* variables or user site packages; -B: no bytecode files in the source tree.
exec python3 -B -E -s "$here/harness.py" "$@" </dev/null
