// SPDX-License-Identifier: GPL-3.0-or-later
// Motion of star and planet on the circle and the ellipse, and the star's radial velocity.
// Everything is evaluated in extended precision; double fields round once, on assignment.
#pragma once

#include "orbit_state.h"

namespace orbit::inline STERNPENDEL_EXTENDED_ABI {

void ComputeCircularPositions(TOrbitState& state);
void CircularVelocity(TOrbitState& state);
void AdvanceTrueAnomaly(TOrbitState& state);
void UpdateRadiusFactor(TOrbitState& state);
void ComputeEllipticPositions(TOrbitState& state);
void EllipticVelocity(TOrbitState& state);

// The model half of one animation tick.
void StepCircularOrbit(TOrbitState& state);
void StepEllipticOrbit(TOrbitState& state);

void WrapTrueAnomaly(TOrbitState& state);
// Returns whether Phase passed the end of the diagram sweep and was set back to 0.
bool WrapPhase(TOrbitState& state);

// The model half of the parameter handlers.
void RepositionBodies(TOrbitState& state, OrbitKind kind);
void RepositionAfterMassChange(TOrbitState& state, OrbitKind kind);
void RepositionAfterFrameToggle(TOrbitState& state, OrbitKind kind);

} // namespace orbit::inline STERNPENDEL_EXTENDED_ABI
