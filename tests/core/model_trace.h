// SPDX-License-Identifier: GPL-3.0-or-later
// Everything the window would show of one run of the model through both diagram sweeps,
// as plain integers and texts, so that the model built with the hardware's extended type
// and the model built with the software one can be compared side by side.
#pragma once

#include "pixels.h"

#include <array>
#include <string>
#include <vector>

namespace trace {

enum Control { Inclination, Mass, Eccentricity, Periastron, Scale, ControlCount };
using TPositions = std::array<int, ControlCount>;

struct TModelTrace {
    // Screen points of both bodies in the front and the side view, the diagram's pen,
    // the projected frame and the area it covers, the ticks on which an angle wrapped, the
    // disc radius.
    std::vector<int> Values;
    std::vector<std::string> Texts;
    // RadialVelocity of every tick: the double the diagram point is rounded from.
    std::vector<double> Velocities;
};

} // namespace trace

// The same source built twice, once with each type; OrbitPath is the dotted orbit as the
// scene shows it, in the front or the side view.
namespace trace::hardware_extended {
void Run(const TPositions& at, TModelTrace& trace);
core::TSurface OrbitPath(const TPositions& at, bool ellipse, bool sideView);
} // namespace trace::hardware_extended

namespace trace::soft_extended {
void Run(const TPositions& at, TModelTrace& trace);
core::TSurface OrbitPath(const TPositions& at, bool ellipse, bool sideView);
} // namespace trace::soft_extended
