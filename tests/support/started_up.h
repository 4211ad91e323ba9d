// SPDX-License-Identifier: GPL-3.0-or-later
// The model as the window's creation and activation steps leave it, for tests and benchmarks
// that need the simulation state without a window. The positions are those of the controls.
#pragma once

#include "orbit_motion.h"
#include "orbit_parameters.h"

namespace support {

struct TPositions {
    int Inclination = 90;
    int Mass = 10;
    int Eccentricity = 40;
    int Periastron = -314;
    int Scale = 3;
};

} // namespace support

// The state's type depends on the extended type the model is built with; the name says which,
// so that a program holding both builds keeps them apart.
namespace support::inline STERNPENDEL_EXTENDED_ABI {

inline orbit::TOrbitState StartedUp(const TPositions& at = {}) {
    using namespace orbit;
    TOrbitState s;
    // Creation: in the order FormCreate takes its steps.
    ApplyDiagramScale(s, at.Scale);
    ApplyEllipseParameters(s, at.Eccentricity, at.Periastron);
    s.AngularRate = 0.004;
    s.TrueAnomaly = 0;
    s.SceneRotated = false;
    ApplyPlanetMass(s, at.Mass);
    UpdatePlanetRadius(s);
    ComputeCircularPositions(s);
    SetFrameCorners(s);
    // Activation.
    ApplyInclination(s, at.Inclination);
    ApplyPlanetMass(s, at.Mass);
    return s;
}

} // namespace support::inline STERNPENDEL_EXTENDED_ABI
