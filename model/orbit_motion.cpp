// SPDX-License-Identifier: GPL-3.0-or-later
#include "orbit_motion.h"

#include <cmath>

namespace orbit::inline STERNPENDEL_EXTENDED_ABI {

void ComputeCircularPositions(TOrbitState& state) {
    const auto [s, c] = SinCos(state.Phase);
    state.PlanetPos.x = c * Extended(state.PlanetOrbitRadius);
    state.PlanetPos.y = s * Extended(state.PlanetOrbitRadius);
    state.BodyZ = 0;
    // The negative radius puts the star opposite the planet.
    state.StarPos.x = c * Extended(state.StarOrbitRadius);
    state.StarPos.y = s * Extended(state.StarOrbitRadius);
}

void CircularVelocity(TOrbitState& state) {
    state.RadialVelocity = static_cast<double>(Sin(state.Inclination) * -state.StarPos.x);
}

namespace {

// What the steps of one tick on the ellipse take from the eccentricity, formed once a tick.
struct TEccentricityTerms {
    Extended E;
    Extended OneMinusSquare; // 1 - e^2
    Extended Root;           // sqrt(1 - e^2)
};

TEccentricityTerms EccentricityTerms(const TOrbitState& state) {
    const Extended e = state.Eccentricity;
    const Extended oneMinusSquare = 1 - e * e;
    return {e, oneMinusSquare, Sqrt(oneMinusSquare)};
}

void AdvanceTrueAnomaly(TOrbitState& state, const TEccentricityTerms& terms) {
    // One explicit Euler step of Kepler's second law,
    // dnu/dt = n (1 + e cos nu)^2 / (1 - e^2)^(3/2), with n = 2 pi AngularRate per tick.
    const Extended e = terms.E;
    const Extended nu = state.TrueAnomaly;
    const Extended s = terms.Root;
    const Extended p = s * (s * s);
    const Extended k = e * Cos(nu) + 1;
    const Extended step = ((k * k * TwoPi) * Extended(state.AngularRate)) / p;
    state.TrueAnomaly = static_cast<double>(nu + step);
}

void UpdateRadiusFactor(TOrbitState& state, const TEccentricityTerms& terms) {
    const Extended e = terms.E;
    const Extended d = e * Cos(state.TrueAnomaly) + 1;
    state.RadiusFactor = static_cast<double>(((1 / (1 + e)) * terms.OneMinusSquare) / d);
}

// Returns cos(nu + w), which the radial velocity takes too.
Extended PlaceOnEllipse(TOrbitState& state) {
    const Extended a = Extended(state.TrueAnomaly) + Extended(state.PeriastronAngle);
    const Extended rp = Extended(state.PlanetOrbitRadius) * Extended(state.RadiusFactor);
    const Extended rs = Extended(state.StarOrbitRadius) * Extended(state.RadiusFactor);
    const auto [s, c] = SinCos(a);
    state.PlanetPos.x = c * rp;
    state.PlanetPos.y = s * rp;
    state.BodyZ = 0;
    state.StarPos.x = c * rs;
    state.StarPos.y = s * rs;
    return c;
}

void EllipticVelocity(TOrbitState& state, const TEccentricityTerms& terms, Extended cosNuPlusW) {
    // K (cos(nu + w) + e cos w); K is formed from the planet mass percentage.
    const Extended e = terms.E;
    const Extended w = state.PeriastronAngle;
    const Extended A = Sin(state.Inclination) * Extended(state.PlanetMass);
    const Extended K = A / terms.Root;
    state.RadialVelocity = static_cast<double>((Cos(w) * e + cosNuPlusW) * K);
}

} // namespace

void AdvanceTrueAnomaly(TOrbitState& state) {
    AdvanceTrueAnomaly(state, EccentricityTerms(state));
}

void UpdateRadiusFactor(TOrbitState& state) {
    UpdateRadiusFactor(state, EccentricityTerms(state));
}

void ComputeEllipticPositions(TOrbitState& state) {
    PlaceOnEllipse(state);
}

void EllipticVelocity(TOrbitState& state) {
    const Extended nu = state.TrueAnomaly;
    const Extended w = state.PeriastronAngle;
    EllipticVelocity(state, EccentricityTerms(state), Cos(nu + w));
}

void StepCircularOrbit(TOrbitState& state) {
    ComputeCircularPositions(state);
    CircularVelocity(state);
    state.Phase = state.Phase + PhaseStep;
}

void StepEllipticOrbit(TOrbitState& state) {
    // The eccentricity and the angles stay as they are through the tick.
    const TEccentricityTerms terms = EccentricityTerms(state);
    AdvanceTrueAnomaly(state, terms);
    UpdateRadiusFactor(state, terms);
    const Extended cosNuPlusW = PlaceOnEllipse(state);
    EllipticVelocity(state, terms, cosNuPlusW);
    state.Phase = state.Phase + PhaseStep;
}

void WrapTrueAnomaly(TOrbitState& state) {
    // The excess beyond two pi is dropped, not carried into the next orbit.
    if (Extended(state.TrueAnomaly) > TwoPi) {
        state.TrueAnomaly = 0;
    }
}

bool WrapPhase(TOrbitState& state) {
    if (state.Phase > PhaseLimit) {
        state.Phase = 0;
        return true;
    }
    return false;
}

void RepositionBodies(TOrbitState& state, OrbitKind kind) {
    if (kind == OrbitKind::Circle) {
        ComputeCircularPositions(state);
    } else {
        UpdateRadiusFactor(state);
        ComputeEllipticPositions(state);
    }
}

void RepositionAfterMassChange(TOrbitState& state, OrbitKind kind) {
    if (kind == OrbitKind::Circle) {
        ComputeCircularPositions(state);
        state.Phase = state.Phase + MassChangePhaseStep;
    } else {
        // Keeps TrueAnomaly and RadiusFactor: only the distances change.
        ComputeEllipticPositions(state);
        state.Phase = state.Phase + PhaseStep;
    }
}

void RepositionAfterFrameToggle(TOrbitState& state, OrbitKind kind) {
    if (kind == OrbitKind::Circle) {
        ComputeCircularPositions(state);
    } else {
        AdvanceTrueAnomaly(state);
        UpdateRadiusFactor(state);
        ComputeEllipticPositions(state);
    }
}

} // namespace orbit::inline STERNPENDEL_EXTENDED_ABI
