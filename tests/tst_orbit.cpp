// SPDX-License-Identifier: GPL-3.0-or-later
// The orbit model's operations one by one, against the values of the physics they stand for:
// what the controls derive, where the sweep's wrap lies, the velocity's sign, where the bodies
// go when a parameter changes, sine and cosine against the run-time library's, and that none
// of it allocates. The published start-up values and ticks are tst_model_core's.
#include "orbit_motion.h"
#include "orbit_parameters.h"
#include "support/allocation_counter.h"
#include "support/check.h"
#include "support/published_values.h"
#include "support/started_up.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>

using namespace orbit;
using support::StartedUp;

namespace {

// The extended value next above a finite x. From the bits where Extended is the software
// type, so that no library function of another format takes part.
Extended NextUp(Extended x) {
#if STERNPENDEL_EXTENDED_IN_SOFTWARE
    std::uint16_t signExponent = x.SignExponentBits();
    std::uint64_t significand = x.SignificandBits();
    constexpr std::uint64_t Integer = std::uint64_t(1) << 63;
    if (x.IsZero()) {
        return TSoftExtended::FromBits(0, 1);
    }
    if ((signExponent & 0x8000) == 0) {
        if (++significand == 0) {
            significand = Integer;
            ++signExponent;
        }
    } else if (significand == Integer && (signExponent & 0x7fff) > 1) {
        significand = ~std::uint64_t(0);
        --signExponent;
    } else {
        --significand;
    }
    return TSoftExtended::FromBits(signExponent, significand);
#else
    return std::nextafter(x, HUGE_VALL);
#endif
}

// Extended values for the run-time library's long double functions, exactly: long double is the
// x87 format or wider. Where it is wider, built from the bits, so that the model's own
// conversion plays no part in the oracle.
long double Long(Extended x) {
#if STERNPENDEL_EXTENDED_IN_SOFTWARE && LDBL_MANT_DIG != 64
    if (!x.IsFinite()) {
        return static_cast<long double>(x);
    }
    // Significand times 2^(exponent - 63); subnormals have the exponent of the smallest normal.
    const int biased = std::max(x.SignExponentBits() & 0x7fff, 1);
    const long double magnitude =
        std::ldexp(static_cast<long double>(x.SignificandBits()), biased - 16383 - 63);
    return x.IsNegative() ? -magnitude : magnitude;
#else
    return static_cast<long double>(x);
#endif
}

// Wherever long double is a format of its own, every extended value converts to it exactly.
TEST_CASE(SoftExtendedToLongDouble) {
    struct TRow {
        const char* Name;
        std::uint16_t SignExponent;
        std::uint64_t Significand;
        long double Value;
    };
    constexpr std::uint64_t Integer = std::uint64_t(1) << 63;
    const TRow rows[] = {
        {"smallest subnormal", 0, 1, std::ldexp(1.0L, -16445)},
        {"largest subnormal", 0, Integer - 1,
         std::ldexp(static_cast<long double>(Integer - 1), -16445)},
        {"negative subnormal", 0x8000, 3, -std::ldexp(3.0L, -16445)},
        {"pseudo-denormal", 0, Integer, std::ldexp(1.0L, -16382)},
        {"smallest normal", 1, Integer, std::ldexp(1.0L, -16382)},
        {"one and a bit", 16383, Integer | 1, 1.0L + std::ldexp(1.0L, -63)},
    };
    check::ForEachRow(rows, [](const TRow& row) {
        CHECK_EQ(
            static_cast<long double>(TSoftExtended::FromBits(row.SignExponent, row.Significand)),
            row.Value);
    });
}

TEST_CASE(InclinationAndScale) {
    struct TRow {
        const char* Name;
        int Inclination;
        double Radians;
        int Track;
        double Scale;
    };
    const TRow rows[] = {
        {"90 / 1", 90, 1.5707963267948966, 1, 3.0},
        {"45 / 2", 45, 0.7853981633974483, 2, 1.5},
        {"1 / 3", 1, 0.017453292519943295, 3, 1.0},
        {"-90 / 4", -90, -1.5707963267948966, 4, 0.75},
        {"0 / 5", 0, 0.0, 5, 0.6},
    };
    check::ForEachRow(rows, [](const TRow& row) {
        TOrbitState s;
        ApplyInclination(s, row.Inclination);
        ApplyDiagramScale(s, row.Track);
        CHECK_CLOSE(s.Inclination, row.Radians);
        CHECK_CLOSE(s.DiagramScale, row.Scale);
    });
}

TEST_CASE(MassDerivation) {
    for (const published::TMassRow& row : published::MassRows) {
        const check::TRowName named("mass " + std::to_string(row.Mass));
        TOrbitState s;
        ApplyPlanetMass(s, row.Mass);
        UpdatePlanetRadius(s);
        CHECK_CLOSE(s.StarMass, published::StarMass);
        CHECK_CLOSE(s.PlanetMass, double(row.Mass));
        CHECK_CLOSE(s.StarOrbitRadius, row.StarOrbitRadius);
        CHECK_CLOSE(s.PlanetOrbitRadius, row.PlanetOrbitRadius);
        CHECK_EQ(s.PlanetRadius, row.PlanetRadius);
    }
}

TEST_CASE(PhaseEqualToLimitDoesNotWrap) {
    TOrbitState s;
    s.Phase = PhaseLimit;
    CHECK(!WrapPhase(s));
    CHECK_EQ(s.Phase, PhaseLimit);
    s.Phase = NextUp(PhaseLimit);
    CHECK(WrapPhase(s));
    CHECK_EQ(s.Phase, Extended(0));
}

TEST_CASE(VelocityVanishesAtInclinationZeroAndFlipsAtMinus90) {
    struct TRow {
        const char* Name;
        bool Ellipse;
    };
    const TRow rows[] = {{"circle", false}, {"ellipse", true}};
    check::ForEachRow(rows, [](const TRow& row) {
        TOrbitState up = StartedUp({.Inclination = 90});
        TOrbitState flat = StartedUp({.Inclination = 0});
        TOrbitState down = StartedUp({.Inclination = -90});
        for (int tick = 0; tick < 300; ++tick) {
            for (TOrbitState* s : {&up, &flat, &down}) {
                row.Ellipse ? StepEllipticOrbit(*s) : StepCircularOrbit(*s);
            }
            CHECK_CLOSE(flat.RadialVelocity, 0.0);
            CHECK_CLOSE(down.RadialVelocity, -up.RadialVelocity);
        }
    });
}

TEST_CASE(MassChangeRepositions) {
    // Circle: the bodies go to the old phase with the new radii, then the phase moves pi/600.
    constexpr const published::TMassRow& fifty = published::MassRows[6];
    static_assert(fifty.Mass == 50);
    TOrbitState circle = StartedUp();
    StepCircularOrbit(circle);
    StepCircularOrbit(circle);
    const Extended phase = circle.Phase;
    const double velocity = circle.RadialVelocity;
    ApplyPlanetMass(circle, 50);
    UpdatePlanetRadius(circle);
    RepositionAfterMassChange(circle, OrbitKind::Circle);
    CHECK_EQ(circle.Phase, phase + MassChangePhaseStep);
    CHECK_CLOSE(circle.PlanetPos.x, std::cos(Long(phase)) * fifty.PlanetOrbitRadius);
    CHECK_CLOSE(circle.StarPos.y, std::sin(Long(phase)) * fifty.StarOrbitRadius);
    CHECK_CLOSE(circle.RadialVelocity, velocity);

    // Ellipse: true anomaly and radius factor stay, the phase moves a whole step.
    TOrbitState ellipse = StartedUp();
    StepEllipticOrbit(ellipse);
    const double nu = ellipse.TrueAnomaly;
    const double factor = ellipse.RadiusFactor;
    const Extended ellipsePhase = ellipse.Phase;
    const double ellipseVelocity = ellipse.RadialVelocity;
    ApplyPlanetMass(ellipse, 100);
    UpdatePlanetRadius(ellipse);
    RepositionAfterMassChange(ellipse, OrbitKind::Ellipse);
    CHECK_CLOSE(ellipse.TrueAnomaly, nu);
    CHECK_CLOSE(ellipse.RadiusFactor, factor);
    CHECK_EQ(ellipse.Phase, ellipsePhase + PhaseStep);
    CHECK_CLOSE(ellipse.RadialVelocity, ellipseVelocity);
    const Extended a = Extended(nu) + Extended(-3.14);
    CHECK_CLOSE(ellipse.PlanetPos.x, std::cos(Long(a)) * Long(100 * Extended(factor)));
    CHECK_CLOSE(ellipse.StarPos.x, std::cos(Long(a)) * Long(-100 * Extended(factor)));
}

TEST_CASE(FrameToggleRepositions) {
    TOrbitState circle = StartedUp();
    StepCircularOrbit(circle);
    const TOrbitState before = circle;
    RepositionAfterFrameToggle(circle, OrbitKind::Circle);
    CHECK_EQ(circle.Phase, before.Phase);
    CHECK_CLOSE(circle.TrueAnomaly, before.TrueAnomaly);
    CHECK_CLOSE(circle.PlanetPos.x,
                std::cos(Long(before.Phase)) * (long double)published::PlanetOrbitRadius);

    // On the ellipse the planet moves on by one step of true anomaly, without a wrap.
    TOrbitState ellipse = StartedUp();
    ellipse.TrueAnomaly = 6.27;
    RepositionAfterFrameToggle(ellipse, OrbitKind::Ellipse);
    TOrbitState stepped = StartedUp();
    stepped.TrueAnomaly = 6.27;
    AdvanceTrueAnomaly(stepped);
    CHECK_CLOSE(ellipse.TrueAnomaly, stepped.TrueAnomaly);
    CHECK(ellipse.TrueAnomaly > 2 * 3.14159265358979323846);
    CHECK_EQ(ellipse.Phase, Extended(0));
    UpdateRadiusFactor(stepped);
    CHECK_CLOSE(ellipse.RadiusFactor, stepped.RadiusFactor);
}

TEST_CASE(OrbitKindRepositions) {
    TOrbitState s = StartedUp();
    RepositionBodies(s, OrbitKind::Ellipse);
    // The ellipse at true anomaly 0 puts the planet at its periastron, direction -3.14.
    CHECK_CLOSE(s.RadiusFactor, published::RadiusFactorAtPeriastron);
    CHECK_CLOSE(s.PlanetPos.x, std::cos(-3.14L) * ((long double)published::PlanetOrbitRadius *
                                                   published::RadiusFactorAtPeriastron));
    CHECK_EQ(s.Phase, Extended(0));
    RepositionBodies(s, OrbitKind::Circle);
    CHECK_CLOSE(s.PlanetPos.x, published::PlanetOrbitRadius);
}

TEST_CASE(OperationsAllocateNothing) {
    TOrbitState s = StartedUp();
    REQUIRE(support::CounterCounts());
    const long allocations = support::AllocationsOf([&] {
        for (int tick = 0; tick < 2000; ++tick) {
            StepCircularOrbit(s);
            WrapPhase(s);
            StepEllipticOrbit(s);
            WrapTrueAnomaly(s);
            RepositionAfterMassChange(s, OrbitKind::Ellipse);
            RepositionAfterFrameToggle(s, OrbitKind::Ellipse);
            ApplyPlanetMass(s, 1 + tick % 100);
            UpdatePlanetRadius(s);
            ApplyInclination(s, tick % 181 - 90);
            ApplyEllipseParameters(s, 20 + tick % 51, tick % 629 - 314);
            // The texts are short enough to stay inside the string's own buffer.
            volatile std::size_t length = EccentricityText(s, ",").size() +
                                          PeriastronText(s).size() +
                                          InclinationText(tick % 181 - 90).size();
            (void)length;
        }
    });
    CHECK_EQ(allocations, 0L);
}

TEST_CASE(SineAndCosineAgreeWithTheLibrary) {
    // Every angle the model and the scene meet lies within +-15 radians; quadrant edges and
    // multiples of pi are where a careless reduction loses digits. The angles are extended
    // values, so that the library sees the very argument the model does.
    long double worst = 0;
    for (int i = -150000; i <= 150000; ++i) {
        const Extended x = Extended(i) * Extended(1e-4L);
        for (Extended angle : {x, x * Pi / Extended(1.5L), NextUp(Pi * (i % 9) / 2)}) {
            const TSinCos sc = SinCos(angle);
            const long double ds = std::fabs(Long(sc.Sin) - std::sin(Long(angle)));
            const long double dc = std::fabs(Long(sc.Cos) - std::cos(Long(angle)));
            worst = std::max({worst, ds, dc});
        }
    }
    CHECK_MSG(worst < 4e-19L, double(worst));
}

} // namespace

CHECK_MAIN
