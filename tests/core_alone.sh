#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The core and the model compile with the standard library alone: no toolkit on the include
# path, and no source of theirs that names one.
#   core_alone.sh COMPILER SOURCE_DIR GENERATED_LAYOUT_TEXT
set -eu
compiler=$1
source_dir=$2
layout_text=$3
status=0
if grep -n -E '#include *<Q|#include *"Q|Q_OBJECT|QT_' "$source_dir"/core/*.h "$source_dir"/core/*.cpp \
    "$source_dir"/model/*.h "$source_dir"/model/*.cpp; then
    echo "core_alone: the lines above name the toolkit" >&2
    status=1
fi
for source in "$source_dir"/core/*.cpp "$source_dir"/model/*.cpp "$layout_text"; do
    # Qt's headers lie outside the compiler's default paths: only the two folders are added.
    if ! "$compiler" -std=c++20 -fsyntax-only -I"$source_dir/core" -I"$source_dir/model" \
        "$source"; then
        echo "core_alone: $source does not compile on its own" >&2
        status=1
    fi
done
exit $status
