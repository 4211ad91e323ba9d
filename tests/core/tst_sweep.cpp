// SPDX-License-Identifier: GPL-3.0-or-later
// Every position of every parameter control, with the other controls at each end of their
// ranges: after start-up, through a whole circular and a whole elliptical diagram sweep and
// the handlers' repositioning, every field of the state stays in its documented range, both
// bodies project where the oracle puts them and onto the scene, in the front and in the side
// view, and every text beside a control reads as it should.
#include "check.h"
#include "control_ranges.h"
#include "oracle.h"
#include "scene_draw.h"
#include "started_up.h"

#include <array>
#include <cmath>
#include <sstream>
#include <stdexcept>
#include <string>

using namespace orbit;

namespace {

constexpr long double PiL = 3.14159265358979323846264338327950288L;
constexpr double HalfPiDouble = 1.5707963267948966; // the double nearest pi/2
constexpr long double SweepEnd = 4 * PiL;
constexpr long double PhaseStepL = PiL / 200;
// The largest true-anomaly step, at the periastron of the most eccentric ellipse: 0.199.
constexpr double LargestAnomalyStep = 0.2;
// The scene panel's area; the projection of a body must land on it.
constexpr int SceneSize = 500;

enum Control { Inclination, Mass, Eccentricity, Periastron, Scale, ControlCount };

const auto& Controls = support::ControlRanges();
static_assert(ControlCount == 5);

using TPositions = std::array<int, ControlCount>;

template <class... T> std::string Text(const T&... parts) {
    std::ostringstream out;
    out.precision(17);
    (out << ... << parts);
    return out.str();
}

// The disc radius by planet mass: the upper mass of each radius from 3 to 15.
int ExpectedPlanetRadius(int mass) {
    constexpr std::array<int, 13> upperMass{1, 2, 4, 8, 12, 18, 25, 34, 45, 57, 72, 90, 100};
    int radius = 3;
    while (mass > upperMass[radius - 3]) {
        ++radius;
    }
    return radius;
}

// "0,45" for 45 with a comma: the hundredths written out, trailing zeros dropped.
std::string ExpectedEccentricityText(int position, const std::string& separator) {
    std::string digits = std::to_string(position / 10) + std::to_string(position % 10);
    while (!digits.empty() && digits.back() == '0') {
        digits.pop_back();
    }
    return "0" + separator + digits;
}

// The periastron direction in whole degrees from -pi, 0 to 360; no position lies near a tie.
int ExpectedPeriastronDegrees(int position) {
    const long double degrees = position * 1.8L / PiL + 180;
    const long double fraction = degrees - std::floor(degrees);
    if (std::fabs(fraction - 0.5L) < 1e-6L) {
        throw std::logic_error("periastron position " + std::to_string(position) +
                               " lies on a rounding tie");
    }
    return static_cast<int>(std::floor(degrees + 0.5L));
}

// Records the first failure only: one wrong field would otherwise repeat itself thousands of
// times.
class TSweepFailure {
public:
    explicit TSweepFailure(std::string* first) : First(first) {}
    void Record(const TPositions& at, const char* when, const std::string& what) {
        if (First->empty()) {
            *First = Text("inclination ", at[Inclination], ", mass ", at[Mass], ", eccentricity ",
                          at[Eccentricity], ", periastron ", at[Periastron], ", scale ", at[Scale],
                          ", ", when, ": ", what);
        }
    }

private:
    std::string* First;
};

bool Finite(long double value) {
    return std::isfinite(value);
}

class TSweep {
public:
    TSweep(const TPositions& positions, std::string* failure) : At(positions), Failure(failure) {}

    void Run() {
        State = support::StartedUp({.Inclination = At[Inclination],
                                    .Mass = At[Mass],
                                    .Eccentricity = At[Eccentricity],
                                    .Periastron = At[Periastron],
                                    .Scale = At[Scale]});
        PrepareBounds();
        CheckParameters("after start-up");
        CheckTexts();
        CheckMotion("after start-up", OrbitKind::Circle);

        for (int tick = 1; tick <= 801; ++tick) {
            StepCircularOrbit(State);
            CheckMotion("circular tick before its wrap", OrbitKind::Circle);
            const bool wrapped = WrapPhase(State);
            Expect(wrapped == (tick == 801), "circular sweep",
                   [&] { return Text("tick ", tick, wrapped ? " wrapped" : " did not wrap"); });
            Expect(State.Phase >= 0 && State.Phase <= SweepEnd, "circular tick",
                   [&] { return std::string("Phase past the sweep"); });
        }
        RepositionAfterMassChange(State, OrbitKind::Circle);
        RepositionAfterFrameToggle(State, OrbitKind::Circle);
        CheckMotion("circular repositioning", OrbitKind::Circle);

        // "Ellipsenbahn": the parameters again, then the bodies at the current true anomaly.
        ApplyEllipseParameters(State, At[Eccentricity], At[Periastron]);
        RepositionBodies(State, OrbitKind::Ellipse);
        CheckMotion("ellipse selected", OrbitKind::Ellipse);
        // "Start" sets both angles back to 0.
        State.Phase = 0;
        State.TrueAnomaly = 0;
        int anomalyWraps = 0;
        for (int tick = 1; tick <= 801; ++tick) {
            StepEllipticOrbit(State);
            LastTick = OrbitKind::Ellipse;
            CheckMotion("elliptical tick before its wraps", OrbitKind::Ellipse);
            WrapTrueAnomaly(State);
            anomalyWraps += State.TrueAnomaly == 0 ? 1 : 0;
            WrapPhase(State);
            Expect(State.Phase >= 0 && State.Phase <= SweepEnd, "elliptical tick",
                   [&] { return std::string("Phase past the sweep"); });
            Expect(State.TrueAnomaly >= 0 && State.TrueAnomaly <= 2 * PiL, "elliptical tick",
                   [&] { return Text("TrueAnomaly ", State.TrueAnomaly, " after its wrap"); });
        }
        // 801 ticks of 250 per orbit pass the periastron three times.
        Expect(anomalyWraps == 3, "elliptical sweep",
               [&] { return Text(anomalyWraps, " orbits completed"); });
        RepositionAfterMassChange(State, OrbitKind::Ellipse);
        RepositionAfterFrameToggle(State, OrbitKind::Ellipse);
        CheckMotion("elliptical repositioning", OrbitKind::Ellipse);
        CheckParameters("after both sweeps");
    }

private:
    // The message is built only for a failure: building it every time would cost the sweep
    // most of its time.
    template <typename Message> void Expect(bool condition, const char* when, Message&& what) {
        if (!condition) {
            Failure.Record(At, when, what());
        }
    }

    void CheckParameters(const char* when) {
        const TOrbitState& s = State;
        const int mass = At[Mass];
        Expect(s.PlanetRadius == ExpectedPlanetRadius(mass), when,
               [&] { return Text("PlanetRadius ", s.PlanetRadius); });
        Expect(!s.SceneRotated, when, [&] { return std::string("SceneRotated"); });
        Expect(s.Inclination >= -HalfPiDouble && s.Inclination <= HalfPiDouble &&
                   s.Inclination == double(At[Inclination] * PiL / 180),
               when, [&] { return Text("Inclination ", s.Inclination); });
        Expect(s.StarMass == 100.0, when, [&] { return Text("StarMass ", s.StarMass); });
        Expect(s.PlanetMass == mass, when, [&] { return Text("PlanetMass ", s.PlanetMass); });
        // Evaluated in extended precision, rounded once to double.
        const long double planetMass = mass;
        Expect(s.StarOrbitRadius == double(-200 * planetMass / (planetMass + 100)) &&
                   s.PlanetOrbitRadius == double(200 * 100 / (planetMass + 100)),
               when, [&] { return std::string("the orbit radii are not the nearest doubles"); });
        Expect(s.StarOrbitRadius >= -100.0 && s.StarOrbitRadius <= -1.9801980198019802, when,
               [&] { return Text("StarOrbitRadius ", s.StarOrbitRadius); });
        Expect(s.PlanetOrbitRadius >= 100.0 && s.PlanetOrbitRadius <= 198.01980198019803, when,
               [&] { return Text("PlanetOrbitRadius ", s.PlanetOrbitRadius); });
        Expect(std::fabs(s.PlanetOrbitRadius - s.StarOrbitRadius - 200.0) <= 1.5e-14, when,
               [&] { return std::string("the bodies are not 200 pixels apart"); });
        Expect(std::fabs(s.PlanetMass * s.PlanetOrbitRadius + s.StarMass * s.StarOrbitRadius) <=
                   1e-11,
               when, [&] { return std::string("the barycentre left the origin"); });
        Expect(s.AngularRate == 0.004, when, [&] { return Text("AngularRate ", s.AngularRate); });
        Expect(s.Eccentricity == At[Eccentricity] / 100.0 && s.Eccentricity >= 0.2 &&
                   s.Eccentricity <= 0.7,
               when, [&] { return Text("Eccentricity ", s.Eccentricity); });
        Expect(s.PeriastronAngle == At[Periastron] / 100.0 && s.PeriastronAngle >= -3.14 &&
                   s.PeriastronAngle <= 3.14,
               when, [&] { return Text("PeriastronAngle ", s.PeriastronAngle); });
        Expect(s.DiagramScale == 3.0 / At[Scale] && s.DiagramScale >= 0.6 && s.DiagramScale <= 3.0,
               when, [&] { return Text("DiagramScale ", s.DiagramScale); });
        Expect(s.ViewAngle == 0, when, [&] { return Text("ViewAngle ", s.ViewAngle); });
        for (std::size_t i = 0; i < 4; ++i) {
            const TIntVector3& c = s.FrameCorners[i];
            const auto& corner = oracle::FrameModelCorners[i];
            Expect(c.x == corner[0] && c.y == corner[1] && c.z == corner[2], when,
                   [&] { return Text("frame corner ", i); });
        }
        Expect(s.SavedDiagram.Empty(), when,
               [&] { return std::string("the model made a bitmap"); });
    }

    void CheckTexts() {
        const int inclination = At[Inclination];
        Expect(InclinationText(inclination) == std::to_string(inclination), "texts",
               [&] { return "InclinationText " + InclinationText(inclination); });
        Expect(PlanetMassText(At[Mass]) == std::to_string(At[Mass]), "texts",
               [&] { return "PlanetMassText " + PlanetMassText(At[Mass]); });
        for (const std::string separator : {",", "."}) {
            const std::string text = EccentricityText(State, separator);
            Expect(text == ExpectedEccentricityText(At[Eccentricity], separator), "texts",
                   [&] { return "EccentricityText " + text; });
        }
        const std::string degrees =
            std::to_string(ExpectedPeriastronDegrees(At[Periastron])) + "\u00b0";
        Expect(PeriastronText(State) == degrees, "texts",
               [&] { return "PeriastronText " + PeriastronText(State); });
    }

    void CheckMotion(const char* when, OrbitKind kind) {
        const TOrbitState& s = State;
        const bool finite = Finite(s.Phase) && Finite(s.PlanetPos.x) && Finite(s.PlanetPos.y) &&
                            Finite(s.StarPos.x) && Finite(s.StarPos.y) &&
                            Finite(s.RadialVelocity) && Finite(s.TrueAnomaly) &&
                            Finite(s.RadiusFactor);
        if (!finite) {
            Failure.Record(At, when, "a value is not finite");
            return;
        }
        Expect(s.Phase >= 0 && s.Phase <= SweepEnd + PhaseStepL * 2, when,
               [&] { return Text("Phase ", static_cast<double>(s.Phase)); });
        Expect(s.BodyZ == 0, when, [&] { return std::string("BodyZ"); });
        // Squared distances: a square root per check would cost the sweep much of its time.
        const long double planetDistance =
            s.PlanetPos.x * s.PlanetPos.x + s.PlanetPos.y * s.PlanetPos.y;
        const long double starDistance = s.StarPos.x * s.StarPos.x + s.StarPos.y * s.StarPos.y;
        Expect(planetDistance <= PlanetReach, when, [&] {
            return Text("the planet is ", std::sqrt(static_cast<double>(planetDistance)),
                        " from the barycentre");
        });
        Expect(starDistance <= StarReach, when, [&] {
            return Text("the star is ", std::sqrt(static_cast<double>(starDistance)),
                        " from the barycentre");
        });
        // The star lies on the planet's line through the barycentre, on the far side.
        Expect(std::fabs(s.StarPos.x - Ratio * s.PlanetPos.x) <= 1e-12L &&
                   std::fabs(s.StarPos.y - Ratio * s.PlanetPos.y) <= 1e-12L,
               when, [&] { return std::string("the star left the planet's line"); });
        // The velocity is the last tick's: selecting the ellipse keeps the circle's.
        const long double amplitude =
            LastTick == OrbitKind::Circle ? CircleAmplitude : EllipseAmplitude;
        Expect(std::fabs(s.RadialVelocity) <= amplitude && std::fabs(s.RadialVelocity) <= 238.1,
               when, [&] { return Text("RadialVelocity ", s.RadialVelocity); });
        Expect(s.TrueAnomaly >= 0 && s.TrueAnomaly <= 2 * PiL + LargestAnomalyStep, when,
               [&] { return Text("TrueAnomaly ", s.TrueAnomaly); });
        if (kind == OrbitKind::Ellipse) {
            const double e = s.Eccentricity;
            Expect(s.RadiusFactor >= (1 - e) / (1 + e) * (1 - 1e-15) && s.RadiusFactor <= 1 + 1e-15,
                   when, [&] { return Text("RadiusFactor ", s.RadiusFactor); });
        }
        // Both bodies project onto the scene where the oracle puts them, in the front view and
        // in the side view.
        for (const TView* view : {&FrontView, &SideView}) {
            for (const TExtendedPoint& p : {s.PlanetPos, s.StarPos}) {
                const double x = static_cast<double>(p.x);
                const double y = static_cast<double>(p.y);
                const double z = static_cast<double>(s.BodyZ);
                const core::TPoint point = view->Core.Project(x, y, z);
                const core::TPoint expected = oracle::Project(view->Oracle, x, y, z);
                Expect(point == expected, when, [&] {
                    return Text("a body projects to (", point.X, ", ", point.Y, "), not (",
                                expected.X, ", ", expected.Y, ")");
                });
                Expect(point.X >= 0 && point.X < SceneSize && point.Y >= 0 && point.Y < SceneSize,
                       when,
                       [&] { return Text("a body projects to (", point.X, ", ", point.Y, ")"); });
            }
        }
    }

    // What the checks compare with, for the parameters of this run; inclination, mass and
    // ellipse stay as start-up set them.
    void PrepareBounds() {
        const TOrbitState& s = State;
        const long double sine = std::fabs(std::sin(static_cast<long double>(s.Inclination)));
        const long double e = s.Eccentricity;
        constexpr long double Margin = 1 + 1e-15L;
        CircleAmplitude = sine * -s.StarOrbitRadius * Margin;
        EllipseAmplitude = sine * s.PlanetMass / std::sqrt(1 - e * e) * (1 + e) * Margin;
        PlanetReach = s.PlanetOrbitRadius * s.PlanetOrbitRadius * Margin;
        StarReach = s.StarOrbitRadius * s.StarOrbitRadius * Margin;
        Ratio = s.StarOrbitRadius / static_cast<long double>(s.PlanetOrbitRadius);
        FrontView = TView(State);
        State.ViewAngle = HalfPiDouble;
        SideView = TView(State);
        State.ViewAngle = 0;
    }

    // A view as the core projects it and as the oracle does.
    struct TView {
        explicit TView(const TOrbitState& s) : Core(s), Oracle(s.Inclination, s.ViewAngle) {}
        core::TProjection Core;
        oracle::TView Oracle;
    };

    TOrbitState State;
    OrbitKind LastTick = OrbitKind::Circle;
    TPositions At;
    TSweepFailure Failure;
    long double CircleAmplitude = 0;
    long double EllipseAmplitude = 0;
    long double PlanetReach = 0;
    long double StarReach = 0;
    long double Ratio = 0;
    TView FrontView{State};
    TView SideView{State};
};

// The swept control at each of its positions, each of the other four at its minimum or its
// maximum: sixteen combinations per position.
void SweepEveryPositionOf(Control swept) {
    std::string failure;
    for (int position = Controls[swept].Minimum; position <= Controls[swept].Maximum; ++position) {
        for (int ends = 0; ends < 16; ++ends) {
            TPositions at{};
            for (int control = 0, bit = 0; control < ControlCount; ++control) {
                if (control == swept) {
                    at[control] = position;
                    continue;
                }
                at[control] =
                    (ends >> bit++) & 1 ? Controls[control].Maximum : Controls[control].Minimum;
            }
            TSweep(at, &failure).Run();
            REQUIRE_MSG(failure.empty(), failure);
        }
    }
}

} // namespace

TEST_CASE(everyInclination) {
    SweepEveryPositionOf(Inclination);
}
TEST_CASE(everyMass) {
    SweepEveryPositionOf(Mass);
}
TEST_CASE(everyEccentricity) {
    SweepEveryPositionOf(Eccentricity);
}
TEST_CASE(everyPeriastron) {
    SweepEveryPositionOf(Periastron);
}
TEST_CASE(everyScale) {
    SweepEveryPositionOf(Scale);
}

// Over the periastron bar the texts climb from 0° to 360° without a gap or a step back.
TEST_CASE(periastronTextsCoverEveryDegree) {
    TOrbitState state;
    int previous = 0;
    for (int position = -314; position <= 314; ++position) {
        ApplyEllipseParameters(state, 40, position);
        const std::string text = PeriastronText(state);
        REQUIRE_MSG(text.size() > 2 && text.compare(text.size() - 2, 2, "\u00b0") == 0, text);
        const int degrees = std::stoi(text.substr(0, text.size() - 2));
        REQUIRE_MSG(degrees == previous || degrees == previous + 1, text);
        previous = degrees;
    }
    CHECK_EQ(previous, 360);
}

CHECK_MAIN
