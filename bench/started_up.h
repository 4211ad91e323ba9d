// SPDX-License-Identifier: GPL-3.0-or-later
// The model as the window's creation and activation steps leave it, for the tick benchmarks.
#pragma once

#include "orbit_motion.h"
#include "orbit_parameters.h"

inline orbit::TOrbitState StartedUp() {
    using namespace orbit;
    TOrbitState s;
    ApplyDiagramScale(s, 3);
    ApplyEllipseParameters(s, 40, -314);
    s.AngularRate = 0.004;
    ApplyPlanetMass(s, 10);
    UpdatePlanetRadius(s);
    ComputeCircularPositions(s);
    ApplyInclination(s, 90);
    return s;
}
