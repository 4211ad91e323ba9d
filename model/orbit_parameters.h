// SPDX-License-Identifier: GPL-3.0-or-later
// Derivation of the model parameters from the integer positions of the parameter controls,
// and the texts shown beside those controls.
#pragma once

#include "orbit_state.h"

#include <string>
#include <string_view>

namespace orbit::inline STERNPENDEL_EXTENDED_ABI {

void ApplyInclination(TOrbitState& state, int position);
void ApplyPlanetMass(TOrbitState& state, int position);
void UpdatePlanetRadius(TOrbitState& state);
void ApplyEllipseParameters(TOrbitState& state, int eccentricityPosition, int periastronPosition);
void ApplyDiagramScale(TOrbitState& state, int position);

// Texts are UTF-8. Each fits the short-string buffer, so building one does not allocate.
std::string InclinationText(int position);
std::string PlanetMassText(int position);
std::string EccentricityText(const TOrbitState& state, std::string_view decimalSeparator);
std::string PeriastronText(const TOrbitState& state);

// The model points of the orbital-plane frame, in drawing order.
void SetFrameCorners(TOrbitState& state);

} // namespace orbit::inline STERNPENDEL_EXTENDED_ABI
