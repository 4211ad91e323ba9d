// SPDX-License-Identifier: GPL-3.0-or-later
// The model's published results without any toolkit, so that they can be checked wherever
// the model is built: natively with either extended type, and as WebAssembly under Node,
// where Extended is the software type. The 801-tick sweep, the 250-tick ellipse for every
// eccentricity, the disc radius table, the texts, and the sweeps' wraps for every position
// of every control.
#include "orbit_motion.h"
#include "orbit_parameters.h"

#include <cmath>
#include <cstdio>
#include <string>

using namespace orbit;

namespace {

int failures = 0;

#define CHECK(condition, ...)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            ++failures;                                                                            \
            std::printf("FAIL %s:%d: %s: ", __FILE__, __LINE__, #condition);                       \
            std::printf(__VA_ARGS__);                                                              \
            std::printf("\n");                                                                     \
        }                                                                                          \
    } while (false)

TOrbitState StartedUp(int inclination, int mass, int eccentricity, int periastron, int scale) {
    TOrbitState s;
    ApplyDiagramScale(s, scale);
    ApplyEllipseParameters(s, eccentricity, periastron);
    s.AngularRate = 0.004;
    ApplyPlanetMass(s, mass);
    UpdatePlanetRadius(s);
    ComputeCircularPositions(s);
    SetFrameCorners(s);
    ApplyInclination(s, inclination);
    ApplyPlanetMass(s, mass);
    return s;
}

TOrbitState StartedUp() {
    return StartedUp(90, 10, 40, -314, 3);
}

void PublishedValues() {
    TOrbitState s = StartedUp();
    CHECK(s.Inclination == 1.5707963267948966, "%.17g", s.Inclination);
    CHECK(s.StarOrbitRadius == -18.181818181818183, "%.17g", s.StarOrbitRadius);
    CHECK(s.PlanetOrbitRadius == 181.8181818181818, "%.17g", s.PlanetOrbitRadius);
    CHECK(s.PlanetRadius == 7, "%d", s.PlanetRadius);
    CHECK(s.DiagramScale == 1.0, "%.17g", s.DiagramScale);
    StepCircularOrbit(s);
    CHECK(s.RadialVelocity == 18.181818181818183, "%.17g", s.RadialVelocity);
    CHECK(double(s.Phase) == 0.015707963267948966, "%.17g", double(s.Phase));

    TOrbitState e = StartedUp();
    StepEllipticOrbit(e);
    CHECK(std::fabs(e.TrueAnomaly - 0.0639848272790774) < 1e-16, "%.17g", e.TrueAnomaly);

    TOrbitState f;
    ApplyEllipseParameters(f, 40, 0);
    UpdateRadiusFactor(f);
    CHECK(f.RadiusFactor == 0.42857142857142855, "%.17g", f.RadiusFactor);
    f.TrueAnomaly = 3.141592653589793;
    UpdateRadiusFactor(f);
    CHECK(f.RadiusFactor == 1.0, "%.17g", f.RadiusFactor);
}

// Extended precision leaves the sum a hair below 4 pi after 800 steps.
void SweepWrapsOn801stTick() {
    for (bool ellipse : {false, true}) {
        TOrbitState s = StartedUp();
        int ticks = 0;
        bool wrapped = false;
        while (!wrapped && ticks < 1000) {
            ellipse ? StepEllipticOrbit(s) : StepCircularOrbit(s);
            ++ticks;
            if (ticks == 800) {
                CHECK(s.Phase == Extended(12.5663706143591728942L) && s.Phase < PhaseLimit, "%.21g",
                      double(s.Phase));
            }
            wrapped = WrapPhase(s);
        }
        CHECK(ticks == 801, "%s: %d ticks", ellipse ? "ellipse" : "circle", ticks);
    }
}

void EllipseWrapsOn250thTickForEveryEccentricity() {
    for (int eccentricity = 20; eccentricity <= 70; ++eccentricity) {
        TOrbitState s = StartedUp(90, 10, eccentricity, -314, 3);
        int ticks = 0;
        while (ticks < 400) {
            StepEllipticOrbit(s);
            ++ticks;
            const double before = s.TrueAnomaly;
            WrapTrueAnomaly(s);
            if (s.TrueAnomaly != before) {
                break;
            }
        }
        CHECK(ticks == 250, "e=%d: %d ticks", eccentricity, ticks);
    }
}

void DiscRadiusTable() {
    const int firstMassOfRadius[] = {1, 2, 3, 5, 9, 13, 19, 26, 35, 46, 58, 73, 91};
    for (int mass = 1; mass <= 100; ++mass) {
        TOrbitState s;
        ApplyPlanetMass(s, mass);
        UpdatePlanetRadius(s);
        int expected = 2;
        for (int first : firstMassOfRadius) {
            expected += mass >= first ? 1 : 0;
        }
        CHECK(s.PlanetRadius == expected, "mass %d: %d", mass, s.PlanetRadius);
    }
}

void Texts() {
    TOrbitState s;
    int previous = 0;
    for (int position = -314; position <= 314; ++position) {
        ApplyEllipseParameters(s, 45, position);
        const std::string text = PeriastronText(s);
        const int degrees = std::stoi(text);
        CHECK(degrees == previous || degrees == previous + 1, "%d: %s", position, text.c_str());
        previous = degrees;
    }
    CHECK(previous == 360, "%d", previous);
    ApplyEllipseParameters(s, 45, 0);
    CHECK(EccentricityText(s, ",") == "0,45", "%s", EccentricityText(s, ",").c_str());
    CHECK(PeriastronText(s) == "180\u00b0", "%s", PeriastronText(s).c_str());
}

// Every position of every control, the others all at their minimum or all at their
// maximum: the circular sweep wraps on its 801st tick, the elliptical one completes three
// orbits in 801 ticks.
void SweepsForEveryControlPosition() {
    const int minimum[] = {-90, 1, 20, -314, 1};
    const int maximum[] = {90, 100, 70, 314, 5};
    for (int swept = 0; swept < 5; ++swept) {
        for (int position = minimum[swept]; position <= maximum[swept]; ++position) {
            for (const int* ends : {minimum, maximum}) {
                int at[5];
                for (int control = 0; control < 5; ++control) {
                    at[control] = control == swept ? position : ends[control];
                }
                TOrbitState s = StartedUp(at[0], at[1], at[2], at[3], at[4]);
                int wrapTick = 0;
                for (int tick = 1; tick <= 801; ++tick) {
                    StepCircularOrbit(s);
                    wrapTick = WrapPhase(s) ? tick : wrapTick;
                }
                RepositionAfterMassChange(s, OrbitKind::Circle);
                ApplyEllipseParameters(s, at[2], at[3]);
                RepositionBodies(s, OrbitKind::Ellipse);
                s.Phase = 0;
                s.TrueAnomaly = 0;
                int orbits = 0;
                int ellipseWrapTick = 0;
                for (int tick = 1; tick <= 801; ++tick) {
                    StepEllipticOrbit(s);
                    WrapTrueAnomaly(s);
                    orbits += s.TrueAnomaly == 0 ? 1 : 0;
                    ellipseWrapTick = WrapPhase(s) ? tick : ellipseWrapTick;
                }
                CHECK(wrapTick == 801 && ellipseWrapTick == 801 && orbits == 3,
                      "controls %d %d %d %d %d: wraps on %d and %d, %d orbits", at[0], at[1], at[2],
                      at[3], at[4], wrapTick, ellipseWrapTick, orbits);
            }
        }
    }
}

} // namespace

int main() {
    PublishedValues();
    SweepWrapsOn801stTick();
    EllipseWrapsOn250thTickForEveryEccentricity();
    DiscRadiusTable();
    Texts();
    SweepsForEveryControlPosition();
    std::printf("%s extended type: %d failure%s\n",
                STERNPENDEL_EXTENDED_IN_SOFTWARE ? "software" : "hardware", failures,
                failures == 1 ? "" : "s");
    return failures == 0 ? 0 : 1;
}
