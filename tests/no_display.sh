#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Without a display the program says so in one sentence and ends with a failure status,
# instead of Qt's abort.
program=$1
output=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR=/nonexistent "$program" 2>&1 </dev/null)
status=$?
echo "$output"
[ "$status" -ne 0 ] && [ "$status" -lt 128 ] || { echo "exit status $status"; exit 1; }
[ "$output" = "Sternpendel: Es ist keine grafische Anzeige erreichbar, daher kann das Programmfenster nicht geöffnet werden." ] || { echo "unexpected output"; exit 1; }
