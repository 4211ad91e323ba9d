// SPDX-License-Identifier: GPL-3.0-or-later
// The model half of one animation tick, circle and ellipse.
#include "orbit_motion.h"
#include "orbit_parameters.h"
#include "started_up.h"

#include <benchmark/benchmark.h>

using namespace orbit;

namespace {

void CircularTick(benchmark::State& bench) {
    TOrbitState s = support::StartedUp();
    for (auto _ : bench) {
        // The state carries over between iterations, so each timed tick continues the orbit
        // instead of repeating one position.
        StepCircularOrbit(s);
        WrapPhase(s);
        // Keeps the compiler from dropping steps whose result is otherwise unread.
        benchmark::DoNotOptimize(s.RadialVelocity);
    }
}
BENCHMARK(CircularTick);

void EllipticalTick(benchmark::State& bench) {
    TOrbitState s = support::StartedUp();
    // StartedUp() ends with circular positions; the bodies move onto the ellipse before timing
    // starts.
    RepositionBodies(s, OrbitKind::Ellipse);
    for (auto _ : bench) {
        StepEllipticOrbit(s);
        WrapTrueAnomaly(s);
        WrapPhase(s);
        benchmark::DoNotOptimize(s.RadialVelocity);
    }
}
BENCHMARK(EllipticalTick);

} // namespace

BENCHMARK_MAIN();
