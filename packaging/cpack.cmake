# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package: one binary package (CPack installs a DEB under /usr), its library dependencies
# computed from the program by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sternpendel)
set(CPACK_PACKAGE_VENDOR "The Sternpendel developers")
set(CPACK_PACKAGE_CONTACT "The Sternpendel developers <sternpendel@example.org>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "radial-velocity method of finding exoplanets, as a simulation")
# Debian's long description, wrapped below 80 columns as package tools show it.
set(CPACK_PACKAGE_DESCRIPTION
    "Sternpendel shows how astronomers find planets around other stars by the
radial-velocity method. A star and its planet circle their common barycentre
in a perspective scene, watched by a telescope; next to it the star's velocity
towards that telescope is drawn over time. Pupils and teachers change the
inclination of the orbit, the planet's mass and the shape of the orbit, and
see at once how the velocity curve responds. All texts are German.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
# Directories the package creates get the usual modes whatever the umask of the build.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# dpkg-shlibdeps sees only the libraries the program is linked with; what Qt and fontconfig
# open at run time is named here, and the computed list is added to it.
# - The window's typeface, Liberation Sans, is found through fontconfig: a font is no library,
#   so no tool can compute it.
# - The Qt platform plugin for X11 (plugins/platforms/libqxcb.so) ships in libqt6gui6 in
#   Debian 12, which the computed list already holds; qt6-qpa-plugins holds only the VNC and
#   touch plugins, so it is not named.
# - Qt's X11 plugin opens libXcursor for the desktop's pointer theme and falls back to plain
#   X cursors without it: recommended, which apt installs by default.
# - Qt's German texts (its context menus and message-box buttons) come from
#   qt6-translations-l10n; without them those few texts are English: recommended too.
# check_runtime_deps.py (make e2e-installed) compares the files the running program maps
# with what these relations bring.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libxcursor1, qt6-translations-l10n")

# `make package_source`: the sources as committed, without build folders or editor files.
set(CPACK_SOURCE_GENERATOR TXZ)
# Written once more into CPackConfig.cmake, so each backslash of the regular expressions is doubled twice.
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/" "/\\\\.cache/" "__pycache__" "~$" "\\\\.swp$")

include(CPack)
