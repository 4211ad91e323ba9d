// SPDX-License-Identifier: GPL-3.0-or-later
// The window's pictures, one Qt Test row each, by the names the layout table gives them: for
// the Qt suites that check every picture.
#pragma once

#include "layout.h"

#include <QString>
#include <QtTest>

namespace support {

inline void AddPictureRows() {
    QTest::addColumn<QString>("name");
    for (const core::TLayoutRow& entry : core::Layout()) {
        if (!entry.Picture.empty()) {
            QTest::newRow(entry.Picture.c_str()) << QString::fromStdString(entry.Picture);
        }
    }
}

} // namespace support
