// SPDX-License-Identifier: GPL-3.0-or-later
// The model built with the hardware's extended type and built with the software type, run
// side by side through every position of every control: every tick count, screen point,
// diagram point, frame corner and text must be the same, and so must the dotted orbit. Where
// sine or cosine differ in the last bit the velocities may differ in theirs; those are counted
// and shown, not failed.
#include "check.h"
#include "control_ranges.h"
#include "model_trace.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

using trace::ControlCount;
using trace::TModelTrace;
using trace::TPositions;

namespace {

const auto& Controls = support::ControlRanges();
static_assert(ControlCount == 5);

std::string Describe(const TPositions& at) {
    std::ostringstream out;
    out << "inclination " << at[0] << ", mass " << at[1] << ", eccentricity " << at[2]
        << ", periastron " << at[3] << ", scale " << at[4];
    return out.str();
}

// The swept control at `position`, each other one at its minimum or maximum by the bits of
// `ends`.
TPositions At(int swept, int position, int ends) {
    TPositions at{};
    for (int control = 0, bit = 0; control < ControlCount; ++control) {
        at[control] = control == swept      ? position
                      : (ends >> bit++) & 1 ? Controls[control].Maximum
                                            : Controls[control].Minimum;
    }
    return at;
}

// Every combination of the other controls' ends, or (STERNPENDEL_SIDE_BY_SIDE_ENDS=2) all at
// their minimum and all at their maximum.
bool TwoEndsOnly() {
    const char* ends = std::getenv("STERNPENDEL_SIDE_BY_SIDE_ENDS");
    return ends != nullptr && std::strcmp(ends, "2") == 0;
}

void SideBySide(int swept) {
    long velocities = 0;
    long velocityDifferences = 0;
    const int endStep = TwoEndsOnly() ? 15 : 1;
    for (int position = Controls[swept].Minimum; position <= Controls[swept].Maximum; ++position) {
        for (int ends = 0; ends < 16; ends += endStep) {
            const TPositions at = At(swept, position, ends);
            TModelTrace hardware;
            TModelTrace soft;
            trace::hardware_extended::Run(at, hardware);
            trace::soft_extended::Run(at, soft);
            REQUIRE_MSG(hardware.Texts == soft.Texts, Describe(at));
            REQUIRE_MSG(soft.Values.size() == hardware.Values.size(), Describe(at));
            const auto mismatch =
                std::mismatch(hardware.Values.begin(), hardware.Values.end(), soft.Values.begin());
            REQUIRE_MSG(mismatch.first == hardware.Values.end(),
                        Describe(at) << ": value " << (mismatch.first - hardware.Values.begin())
                                     << " is " << *mismatch.first << " with the hardware, "
                                     << *mismatch.second << " in software");
            REQUIRE_MSG(soft.Velocities.size() == hardware.Velocities.size(), Describe(at));
            for (std::size_t i = 0; i < hardware.Velocities.size(); ++i) {
                ++velocities;
                velocityDifferences += hardware.Velocities[i] != soft.Velocities[i] ? 1 : 0;
            }
        }
    }
    std::printf("%s: %ld of %ld radial velocities differ in their last bits\n",
                Controls[swept].Name, velocityDifferences, velocities);
}

// The path depends on neither the scale nor the ticks: each position with the other controls
// all at their minimum, then all at their maximum, in both views.
void OrbitPaths(int swept, bool ellipse) {
    for (int position = Controls[swept].Minimum; position <= Controls[swept].Maximum; ++position) {
        for (int ends : {0, 15}) {
            const TPositions at = At(swept, position, ends);
            for (bool side : {false, true}) {
                const core::TSurface hardware =
                    trace::hardware_extended::OrbitPath(at, ellipse, side);
                const core::TSurface soft = trace::soft_extended::OrbitPath(at, ellipse, side);
                REQUIRE_MSG(hardware == soft, Describe(at)
                                                  << (side ? ", side view" : ", front view"));
            }
        }
    }
}

} // namespace

TEST_CASE(everyInclination) {
    SideBySide(trace::Inclination);
}
TEST_CASE(everyMass) {
    SideBySide(trace::Mass);
}
TEST_CASE(everyEccentricity) {
    SideBySide(trace::Eccentricity);
}
TEST_CASE(everyPeriastron) {
    SideBySide(trace::Periastron);
}
TEST_CASE(everyScale) {
    SideBySide(trace::Scale);
}

// The circle does not depend on the ellipse's controls.
TEST_CASE(circlePaths) {
    OrbitPaths(trace::Inclination, false);
    OrbitPaths(trace::Mass, false);
}
TEST_CASE(ellipsePaths) {
    for (int control = 0; control < trace::Scale; ++control) {
        OrbitPaths(control, true);
    }
}

CHECK_MAIN
