// SPDX-License-Identifier: GPL-3.0-or-later
// The core's rectangles and colours as Qt's.
#pragma once

#include "pixels.h"

#include <QColor>
#include <QRect>

inline QRect ToQRect(const core::TRect& r) {
    return {r.Left, r.Top, r.Width, r.Height};
}

inline QColor ToQColor(core::TColour colour) {
    return {core::Red(colour), core::Green(colour), core::Blue(colour)};
}
