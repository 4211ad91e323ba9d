// SPDX-License-Identifier: GPL-3.0-or-later
// How the core's points and rectangles read in a failure message of the toolkit-free runner.
#pragma once

#include "pixels.h"

#include <ostream>

namespace core {

inline std::ostream& operator<<(std::ostream& out, TPoint p) {
    return out << '(' << p.X << ',' << p.Y << ')';
}

inline std::ostream& operator<<(std::ostream& out, const TRect& r) {
    return out << '(' << r.Left << ',' << r.Top << ' ' << r.Width << 'x' << r.Height << ')';
}

} // namespace core
