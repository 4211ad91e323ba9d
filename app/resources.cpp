// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources.h"

#include <QtCore/qglobal.h>

// A static library's resources are only linked in when something refers to them; this
// function is that reference. Q_INIT_RESOURCE must stand outside any namespace.
void InitPictures() {
    static const bool registered = [] {
        Q_INIT_RESOURCE(assets);
        return true;
    }();
    (void)registered;
}
