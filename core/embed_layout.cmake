# SPDX-License-Identifier: GPL-3.0-or-later
# Writes layout_text.cpp, the layout table compiled in as text, to LAYOUT_OUTPUT. Included by
# core/CMakeLists.txt, and run as a script (cmake -DLAYOUT_OUTPUT=... -P) by builds without CMake.
if(NOT DEFINED LAYOUT_SOURCE_DIR)
    set(LAYOUT_SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR})
endif()
file(READ ${LAYOUT_SOURCE_DIR}/layout.table STERNPENDEL_LAYOUT_TABLE)
configure_file(${LAYOUT_SOURCE_DIR}/layout_text.cpp.in ${LAYOUT_OUTPUT} @ONLY)
