// SPDX-License-Identifier: GPL-3.0-or-later
// The ranges of the five controls that set the simulation's parameters, as the layout table
// gives them, for the suites that sweep every position.
#pragma once

#include "layout.h"

#include <array>

namespace support {

struct TControlRange {
    const char* Name;
    int Minimum;
    int Maximum;
};

// In the order inclination, mass, eccentricity, periastron angle, diagram scale.
inline const std::array<TControlRange, 5>& ControlRanges() {
    static const std::array<TControlRange, 5> ranges = [] {
        const auto range = [](const char* name, const char* control) {
            const core::TLayoutRow& entry = core::LayoutOf(control);
            return TControlRange{name, entry.Minimum, entry.Maximum};
        };
        return std::array<TControlRange, 5>{
            range("inclination", "ScrollBar1"), range("mass", "ScrollBar2"),
            range("eccentricity", "ScrollBar3"), range("periastron", "ScrollBar4"),
            range("scale", "TrackBar1")};
    }();
    return ranges;
}

} // namespace support
