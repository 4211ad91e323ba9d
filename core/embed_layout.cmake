# SPDX-License-Identifier: GPL-3.0-or-later
# Writes layout_text.cpp, the layout table compiled in as text, to LAYOUT_OUTPUT; included by
# core/CMakeLists.txt. configure_file leaves an unchanged file alone, so nothing recompiles.
file(READ ${CMAKE_CURRENT_LIST_DIR}/layout.table STERNPENDEL_LAYOUT_TABLE)
configure_file(${CMAKE_CURRENT_LIST_DIR}/layout_text.cpp.in ${LAYOUT_OUTPUT} @ONLY)
