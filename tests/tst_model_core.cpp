// SPDX-License-Identifier: GPL-3.0-or-later
// The model's published results, checked wherever the model is built: natively with either
// extended type, and as WebAssembly under Node, where Extended is the software type. The
// start-up state and the first ticks, the 801-tick sweep, the 250-tick ellipse for every
// eccentricity, the disc radius for every mass, the texts, and the sweeps' wraps for every
// position of every control.
#include "orbit_motion.h"
#include "orbit_parameters.h"
// By their path from here, so that the suite builds with the model's include paths alone.
#include "support/check.h"
#include "support/published_values.h"
#include "support/started_up.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>

using namespace orbit;
using support::StartedUp;

namespace {

// The inputs to a state are compared before anything has ticked, so a failure here points at the
// start-up sequence rather than at the motion code. RadiusFactor is still 0 at this point because
// only the first elliptical tick gives it a value.
TEST_CASE(ValuesAfterStartUp) {
    const TOrbitState s = StartedUp();
    CHECK_EQ(s.Inclination, published::Inclination);
    CHECK_CLOSE(s.StarMass, published::StarMass);
    CHECK_CLOSE(s.PlanetMass, published::PlanetMass);
    CHECK_EQ(s.StarOrbitRadius, published::StarOrbitRadius);
    CHECK_EQ(s.PlanetOrbitRadius, published::PlanetOrbitRadius);
    CHECK_EQ(s.PlanetRadius, published::PlanetRadius);
    CHECK_CLOSE(s.PlanetPos.x, published::PlanetOrbitRadius);
    CHECK_CLOSE(s.PlanetPos.y, 0.0);
    CHECK_CLOSE(s.StarPos.x, published::StarOrbitRadius);
    CHECK_CLOSE(s.BodyZ, 0.0);
    CHECK_CLOSE(s.Phase, 0.0);
    CHECK_CLOSE(s.TrueAnomaly, 0.0);
    CHECK_CLOSE(s.RadiusFactor, 0.0);
    CHECK_CLOSE(s.AngularRate, published::AngularRate);
    CHECK_CLOSE(s.Eccentricity, published::Eccentricity);
    CHECK_CLOSE(s.PeriastronAngle, published::PeriastronAngle);
    CHECK_EQ(s.DiagramScale, published::DiagramScale);
    // The frame is centred on the origin. Corners 0 and 2 lie opposite each other, and corner 3
    // shares its y of -250 with corner 0, which pins the order of the corners as well as their
    // size.
    CHECK_EQ(s.FrameCorners[0].x, -210);
    CHECK_EQ(s.FrameCorners[0].y, -250);
    CHECK_EQ(s.FrameCorners[2].x, 210);
    CHECK_EQ(s.FrameCorners[2].y, 250);
    CHECK_EQ(s.FrameCorners[3].y, -250);

    // Before the activation step the inclination is still the loaded zero.
    TOrbitState created;
    // This state bypasses StartedUp on purpose: neither setting the mass nor placing the bodies
    // may touch the inclination.
    ApplyPlanetMass(created, 10);
    ComputeCircularPositions(created);
    CHECK_CLOSE(created.Inclination, 0.0);
}

// A circular tick places the bodies at the phase it finds and advances the phase afterwards. That
// is why the first tick leaves the planet at (PlanetOrbitRadius, 0) although Phase has already
// moved on; only the second tick shows a displacement.
TEST_CASE(FirstTwoCircularTicks) {
    TOrbitState s = StartedUp();
    StepCircularOrbit(s);
    CHECK_CLOSE(s.PlanetPos.x, published::PlanetOrbitRadius);
    CHECK_CLOSE(s.PlanetPos.y, 0.0);
    CHECK_CLOSE(s.StarPos.x, published::StarOrbitRadius);
    CHECK_EQ(s.RadialVelocity, published::FirstCircularVelocity);
    CHECK_EQ(double(s.Phase), published::PhaseAfterOneTick);
    StepCircularOrbit(s);
    const published::TSecondCircularTick& second = published::SecondCircularTick;
    CHECK_CLOSE(s.PlanetPos.x, second.PlanetX);
    CHECK_CLOSE(s.PlanetPos.y, second.PlanetY);
    CHECK_CLOSE(s.StarPos.x, second.StarX);
    CHECK_CLOSE(s.StarPos.y, second.StarY);
    CHECK_CLOSE(s.RadialVelocity, second.Velocity);
}

TEST_CASE(FirstTwoEllipticalTicks) {
    TOrbitState s = StartedUp();
    StepEllipticOrbit(s);
    // The anomaly has moved on the very first tick. It is held to an absolute bound of its own,
    // and the message shows the value reached.
    CHECK_MSG(std::fabs(s.TrueAnomaly - published::FirstEllipticalTrueAnomaly) < 1e-16,
              check::Show(s.TrueAnomaly));
    CHECK_CLOSE(s.RadiusFactor, published::FirstEllipticalRadiusFactor);
    CHECK_CLOSE(s.PlanetPos.x, published::FirstEllipticalPlanetX);
    CHECK_CLOSE(s.PlanetPos.y, published::FirstEllipticalPlanetY);
    CHECK_CLOSE(s.StarPos.x, published::FirstEllipticalStarX);
    CHECK_CLOSE(s.StarPos.y, published::FirstEllipticalStarY);
    CHECK_CLOSE(s.RadialVelocity, published::FirstEllipticalVelocity);
    CHECK_CLOSE(s.Phase, published::PhaseAfterOneTick);
    StepEllipticOrbit(s);
    CHECK_CLOSE(s.TrueAnomaly, published::SecondEllipticalTrueAnomaly);
    CHECK_CLOSE(s.RadialVelocity, published::SecondEllipticalVelocity);
}

// No tick is needed here: the factor follows from the eccentricity and TrueAnomaly alone, and a
// new state starts at anomaly 0, the periastron. The long run's lower bound for it, (1 - e) / (1 +
// e), gives 0.6 / 1.4 or about 0.4286 at position 40, and 0.3 / 1.7 or about 0.1765 at position
// 70.
TEST_CASE(RadiusFactorAtPeriastronAndApoastron) {
    TOrbitState s;
    ApplyEllipseParameters(s, 40, 0);
    UpdateRadiusFactor(s);
    CHECK_EQ(s.RadiusFactor, published::RadiusFactorAtPeriastron);
    s.TrueAnomaly = 3.141592653589793;
    UpdateRadiusFactor(s);
    CHECK_EQ(s.RadiusFactor, published::RadiusFactorAtApoastron);
    ApplyEllipseParameters(s, 70, 0);
    // The anomaly still holds the apoastron's angle from the check above, so it has to go back to
    // 0 before the factor is computed for the new eccentricity.
    s.TrueAnomaly = 0;
    UpdateRadiusFactor(s);
    CHECK_CLOSE(s.RadiusFactor, published::RadiusFactorAtPeriastronOf07);
}

TEST_CASE(SweepWrapsOn801stTick) {
    for (bool ellipse : {false, true}) {
        const check::TRowName row(ellipse ? "ellipse" : "circle");
        TOrbitState s = StartedUp();
        int ticks = 0;
        bool wrapped = false;
        // The limit of 1000 ends the loop if the phase never wraps; the count checked below then
        // fails instead of the test hanging.
        while (!wrapped && ticks < 1000) {
            ellipse ? StepEllipticOrbit(s) : StepCircularOrbit(s);
            ++ticks;
            // The sum of 800 steps stays just short of PhaseLimit, which is why a sweep takes 801
            // ticks and not 800. It is read before WrapPhase and compared exactly, so a change in
            // how the extended type rounds shows up here.
            if (ticks == 800) {
                CHECK_EQ(s.Phase, Extended(published::PhaseAfter800Ticks));
                CHECK(s.Phase < PhaseLimit);
            }
            wrapped = WrapPhase(s);
        }
        CHECK_EQ(ticks, 801);
        CHECK_EQ(s.Phase, Extended(0));
    }
}

TEST_CASE(EllipseWrapsOn250thTickForEveryEccentricity) {
    for (int eccentricity = 20; eccentricity <= 70; ++eccentricity) {
        const check::TRowName row("e " + std::to_string(eccentricity));
        TOrbitState s = StartedUp({.Eccentricity = eccentricity});
        int ticks = 0;
        while (ticks < 400) {
            StepEllipticOrbit(s);
            ++ticks;
            // The wrap is recognised by the value changing across the call. Phase is left
            // unwrapped, since 250 ticks end well before the 801st.
            const double before = s.TrueAnomaly;
            WrapTrueAnomaly(s);
            if (s.TrueAnomaly != before) {
                // A wrap may only happen beyond a whole turn; one that came early would fail here
                // as well as in the tick count.
                CHECK(before > 2 * 3.14159265358979323846);
                break;
            }
        }
        CHECK_EQ(ticks, 250);
        CHECK_EQ(s.TrueAnomaly, 0.0); // the excess is dropped, not carried over
    }
}

// The bodies stay 200 apart about the barycentre; the disc radius follows the table of steps.
TEST_CASE(SeparationBarycentreAndDiscForEveryMass) {
    for (int mass = 1; mass <= 100; ++mass) {
        const check::TRowName row("mass " + std::to_string(mass));
        TOrbitState s;
        ApplyPlanetMass(s, mass);
        UpdatePlanetRadius(s);
        // The two radii have opposite signs, so their difference is the distance between the
        // bodies. Neighbouring doubles near 200 are about 2.8e-14 apart, so the bound allows
        // roughly half of one such step.
        CHECK(std::fabs(s.PlanetOrbitRadius - s.StarOrbitRadius - 200) <= 1.5e-14);
        CHECK(std::fabs(s.PlanetMass * s.PlanetOrbitRadius + s.StarMass * s.StarOrbitRadius) <
              1e-11);
        // The smallest disc has radius 2, and each threshold the mass has reached adds 1. A mass
        // equal to a threshold already counts as having reached it.
        int expected = 2;
        for (int first : published::FirstMassOfRadius) {
            expected += mass >= first ? 1 : 0;
        }
        CHECK_EQ(s.PlanetRadius, expected);
    }
}

TEST_CASE(Texts) {
    struct TRow {
        const char* Name;
        int Eccentricity;
        int Periastron;
        const char* Separator;
        const char* EccentricityText;
        const char* PeriastronText;
    };
    // Periastron positions are hundredths of a radian, shown in degrees after adding 180. Position
    // 1 is 0.01 rad or 0.57°, so 180.57 is shown as 181°; -314 comes to 0.09 and is shown as 0°. A
    // trailing zero of the eccentricity is dropped: 40 reads 0,4 but 45 reads 0,45.
    const TRow rows[] = {
        {"0,4 0°", 40, -314, ",", "0,4", "0°"},    {"0.4 90°", 40, -157, ".", "0.4", "90°"},
        {"0,45 180°", 45, 0, ",", "0,45", "180°"}, {"0.7 270°", 70, 157, ".", "0.7", "270°"},
        {"0,2 360°", 20, 314, ",", "0,2", "360°"}, {"0,33 no separator", 33, 1, "", "0.33", "181°"},
    };
    check::ForEachRow(rows, [](const TRow& row) {
        TOrbitState s;
        ApplyEllipseParameters(s, row.Eccentricity, row.Periastron);
        CHECK_CLOSE(s.PeriastronAngle, row.Periastron / 100.0);
        CHECK_EQ(EccentricityText(s, row.Separator), std::string(row.EccentricityText));
        CHECK_EQ(PeriastronText(s), std::string(row.PeriastronText));
    });
    CHECK_EQ(InclinationText(-45), std::string("-45"));
    CHECK_EQ(InclinationText(0), std::string("0"));
    CHECK_EQ(PlanetMassText(100), std::string("100"));
}

// Through the periastron bar's whole range the text climbs by at most a degree a position.
TEST_CASE(PeriastronTextClimbsByDegrees) {
    TOrbitState s;
    int previous = 0;
    for (int position = -314; position <= 314; ++position) {
        ApplyEllipseParameters(s, 45, position);
        const std::string text = PeriastronText(s);
        // std::stoi stops at the degree sign, so only the number is compared.
        const int degrees = std::stoi(text);
        // One position is about 0.57°, so rounding either repeats a degree or moves to the next.
        // The 628 steps from -314 to 314 climb 360 degrees, and the other 268 repeat the text
        // before them.
        CHECK_MSG(degrees == previous || degrees == previous + 1, position << ": " << text);
        previous = degrees;
    }
    CHECK_EQ(previous, 360);
}

// Every position of every control, the others all at their minimum or all at their
// maximum: the circular sweep wraps on its 801st tick, the elliptical one completes three
// orbits in 801 ticks.
TEST_CASE(SweepsForEveryControlPosition) {
    // Both arrays, and at[] below, are indexed in the order inclination, mass, eccentricity,
    // periastron, scale. Sweeping one control at a time gives 181 + 100 + 51 + 629 + 5 = 966
    // positions, run twice each, where the full product would be far too many.
    const int minimum[] = {-90, 1, 20, -314, 1};
    const int maximum[] = {90, 100, 70, 314, 5};
    for (int swept = 0; swept < 5; ++swept) {
        for (int position = minimum[swept]; position <= maximum[swept]; ++position) {
            for (const int* ends : {minimum, maximum}) {
                int at[5];
                for (int control = 0; control < 5; ++control) {
                    at[control] = control == swept ? position : ends[control];
                }
                TOrbitState s = StartedUp({.Inclination = at[0],
                                           .Mass = at[1],
                                           .Eccentricity = at[2],
                                           .Periastron = at[3],
                                           .Scale = at[4]});
                int wrapTick = 0;
                for (int tick = 1; tick <= 801; ++tick) {
                    StepCircularOrbit(s);
                    // This keeps the last tick that wrapped, or 0 if none did.
                    wrapTick = WrapPhase(s) ? tick : wrapTick;
                }
                // The elliptical half goes on with the state the circular sweep left behind, as a
                // switch of kind would, instead of starting from a new one.
                RepositionAfterMassChange(s, OrbitKind::Circle);
                ApplyEllipseParameters(s, at[2], at[3]);
                RepositionBodies(s, OrbitKind::Ellipse);
                // The angles are zeroed after the repositioning calls, so that whatever those do
                // to them cannot shift the tick counts below.
                s.Phase = 0;
                s.TrueAnomaly = 0;
                int orbits = 0;
                int ellipseWrapTick = 0;
                for (int tick = 1; tick <= 801; ++tick) {
                    StepEllipticOrbit(s);
                    WrapTrueAnomaly(s);
                    // A wrap sets the anomaly to exactly 0 and a step moves it off again, so each
                    // 0 marks one finished orbit. With 250 ticks an orbit they fall on ticks 250,
                    // 500 and 750, and the last 51 ticks begin a fourth.
                    orbits += s.TrueAnomaly == 0 ? 1 : 0;
                    ellipseWrapTick = WrapPhase(s) ? tick : ellipseWrapTick;
                }
                CHECK_MSG(wrapTick == 801 && ellipseWrapTick == 801 && orbits == 3,
                          "controls " << at[0] << ' ' << at[1] << ' ' << at[2] << ' ' << at[3]
                                      << ' ' << at[4] << ": wraps on " << wrapTick << " and "
                                      << ellipseWrapTick << ", " << orbits << " orbits");
            }
        }
    }
}

} // namespace

// The extended type is printed first, so that a log shows which arithmetic its results belong to.
// The result of RunAll becomes the exit status.
int main(int argc, char** argv) {
    std::printf("%s extended type\n", STERNPENDEL_EXTENDED_IN_SOFTWARE ? "software" : "hardware");
    return check::RunAll(argc, argv);
}
