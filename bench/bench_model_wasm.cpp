// SPDX-License-Identifier: GPL-3.0-or-later
// The model half of one animation tick, circle and ellipse, where Google Benchmark is not
// at hand (WebAssembly under Node): each repetition times a batch of ticks, the median of
// the repetitions is reported.
#include "orbit_motion.h"
#include "orbit_parameters.h"
#include "started_up.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace orbit;

namespace {

volatile double sink = 0;

template <typename Tick> void Report(const char* name, Tick tick) {
    constexpr int Batch = 20000;
    constexpr int Repetitions = 15;
    TOrbitState s = support::StartedUp();
    RepositionBodies(s, OrbitKind::Ellipse);
    // The engine starts on its baseline compiler's code and swaps in optimized code compiled in
    // the background, on a busy machine late: the warm-up lasts well past the swap, or some
    // repetitions time the baseline code (nearly twice as slow).
    const auto warmUpEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(800);
    do {
        for (int i = 0; i < Batch; ++i) {
            tick(s);
        }
    } while (std::chrono::steady_clock::now() < warmUpEnd);
    std::vector<double> nanoseconds;
    for (int r = 0; r < Repetitions; ++r) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < Batch; ++i) {
            tick(s);
            sink = s.RadialVelocity;
        }
        const std::chrono::duration<double, std::nano> elapsed =
            std::chrono::steady_clock::now() - start;
        nanoseconds.push_back(elapsed.count() / Batch);
    }
    std::sort(nanoseconds.begin(), nanoseconds.end());
    std::printf("%-16s median %8.1f ns  (min %8.1f, max %8.1f, %d x %d ticks)\n", name,
                nanoseconds[Repetitions / 2], nanoseconds.front(), nanoseconds.back(), Repetitions,
                Batch);
}

} // namespace

int main() {
    std::printf("Extended: %s\n", STERNPENDEL_EXTENDED_IN_SOFTWARE ? "software" : "hardware");
    Report("CircularTick", [](TOrbitState& s) {
        StepCircularOrbit(s);
        WrapPhase(s);
    });
    Report("EllipticalTick", [](TOrbitState& s) {
        StepEllipticOrbit(s);
        WrapTrueAnomaly(s);
        WrapPhase(s);
    });
}
